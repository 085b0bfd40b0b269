/*
 * Runs a Python mail server as a child process and reads back what it leaves in a temporary
 * folder. Start makes the folder, spawns the server and waits for its port file; Messages and
 * AuthAttempts parse files from that folder. Stop ends the process but keeps the folder, so
 * results can still be read until the object is destroyed.
 */
#include "tests/support/SmtpTestServer.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace ih::test {

namespace fs = std::filesystem;

SmtpTestServer::~SmtpTestServer() {
    Stop();
    if (!m_dir.empty()) {
        std::error_code ec;
        fs::remove_all(m_dir, ec);
    }
}

bool SmtpTestServer::Start(Mode mode, std::string& error) {
    std::string tmpl = (fs::temp_directory_path() / "ironhaul-smtp-XXXXXX").string();
    // mkdtemp writes the chosen name over the X's in place.
    if (!mkdtemp(tmpl.data())) {
        error = "cannot make a temporary folder";
        return false;
    }
    m_dir = tmpl;
    const char* modeName = mode == Mode::StartTls     ? "starttls"
                           : mode == Mode::NoStartTls ? "nostarttls"
                                                      : "stall";

    // The server reads its stdin only to notice when this process has gone.
    int pipeFds[2];
    if (pipe(pipeFds) != 0) {
        error = "cannot make a pipe";
        return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[0], 0);
    // The child must not keep the writing end, or its stdin would never reach end of file when
    // this process goes.
    posix_spawn_file_actions_addclose(&actions, pipeFds[1]);
    std::string script = "tests/support/smtp_server.py";
    std::vector<std::string> args = {"/usr/bin/python3", script, m_dir, modeName, kLogin, kPassword};
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    int rc = posix_spawn(&m_pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeFds[0]);
    m_stdin = pipeFds[1];
    if (rc != 0) {
        m_pid = -1;
        error = "cannot start /usr/bin/python3";
        return false;
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < deadline) {
        std::ifstream in(m_dir + "/port");
        // A missing or empty file fails to yield a number, and the loop tries again.
        if (in >> m_port && m_port > 0) return true;
        int status;
        // WNOHANG returns 0 while the child runs. Once it is reaped here, the id is cleared so
        // that Stop does not signal it.
        if (waitpid(m_pid, &status, WNOHANG) == m_pid) {
            m_pid = -1;
            error = "the test mail server ended at start (is python3-aiosmtpd installed? scripts/setup "
                    "installs it)";
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // The child may still be running; its id is kept so that Stop can end it.
    error = "the test mail server did not start listening within 20 s";
    return false;
}

void SmtpTestServer::Stop() {
    if (m_stdin >= 0) {
        close(m_stdin);
        m_stdin = -1;
    }
    if (m_pid > 0) {
        kill(m_pid, SIGTERM);
        int status;
        // Waiting reaps the child, so no zombie remains. With both fields reset, a second Stop
        // does nothing.
        waitpid(m_pid, &status, 0);
        m_pid = -1;
    }
}

namespace {
nlohmann::json ReadJson(const fs::path& p) {
    std::ifstream in(p);
    // With exceptions off, malformed text gives a discarded value instead of a throw.
    return nlohmann::json::parse(in, nullptr, false);
}
} // namespace

std::vector<nlohmann::json> SmtpTestServer::Messages() const {
    std::vector<nlohmann::json> out;
    // Files count up from 1, and the first missing number ends the list.
    for (int i = 1; fs::exists(fs::path(m_dir) / ("mail-" + std::to_string(i) + ".json")); ++i)
        out.push_back(ReadJson(fs::path(m_dir) / ("mail-" + std::to_string(i) + ".json")));
    return out;
}

std::vector<nlohmann::json> SmtpTestServer::AuthAttempts() const {
    std::vector<nlohmann::json> out;
    std::ifstream in(fs::path(m_dir) / "auth.jsonl");
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) out.push_back(nlohmann::json::parse(line, nullptr, false));
    return out;
}

} // namespace ih::test
