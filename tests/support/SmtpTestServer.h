#pragma once
#include <nlohmann/json.hpp>
#include <string>
#include <sys/types.h>
#include <vector>

namespace ih::test {

/// A real mail server on a free loopback port for one test (tests/support/smtp_server.py on
/// Debian's aiosmtpd), with throw-away certificates made for it. Stopped and its folder removed
/// when the object goes.
class SmtpTestServer {
public:
    enum class Mode { StartTls, NoStartTls, Stall };
    static constexpr const char* kLogin = "feedback@ironhaul.test";
    static constexpr const char* kPassword = "Pa55-w0rd-for-tests";

    SmtpTestServer() = default;
    SmtpTestServer(const SmtpTestServer&) = delete;
    SmtpTestServer& operator=(const SmtpTestServer&) = delete;
    ~SmtpTestServer();

    /// Starts the server and waits until it listens; false with a reason when it cannot.
    bool Start(Mode mode, std::string& error);
    void Stop();
    int port() const { return m_port; }
    const std::string& folder() const { return m_dir; }
    /// The authority that signed the server's certificate, and one that did not.
    std::string caFile() const { return m_dir + "/ca.pem"; }
    std::string otherCaFile() const { return m_dir + "/other_ca.pem"; }
    /// Received messages in arrival order (envelope, tls, login, from, to, reply_to, subject, body).
    std::vector<nlohmann::json> Messages() const;
    /// Every AUTH attempt (mechanism, login, ok, tls).
    std::vector<nlohmann::json> AuthAttempts() const;

private:
    std::string m_dir;
    pid_t m_pid = -1;
    int m_stdin = -1;
    int m_port = 0;
};

} // namespace ih::test
