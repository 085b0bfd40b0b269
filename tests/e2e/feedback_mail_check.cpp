// Headless runs of the menu with the mail settings pointing at a real mail server on loopback: the
// script opens the feedback form, fills it and presses Send. With the server up it must hold one
// mail with the expected subject, Reply-To and body, received over TLS and authenticated with the
// configured account, and the message window must thank the player; with the server stopped the
// message window must show the mail client's error. The password must never appear in the game's
// log, output or report.
#include "tests/support/SmtpTestServer.h"

#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

extern char** environ;

namespace {

using ih::test::SmtpTestServer;

int Fail(const std::string& why) {
    std::fprintf(stderr, "feedback_mail_check: FAIL: %s\n", why.c_str());
    return 1;
}

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Runs the game with its output in `output`, in English whatever the machine's language.
int Run(std::vector<std::string> args, const std::string& output) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        std::string v = *e;
        if (v.rfind("LC_", 0) == 0 || v.rfind("LANG", 0) == 0 || v.rfind("IRONHAUL_", 0) == 0) continue;
        env.push_back(v);
    }
    env.push_back("LC_ALL=en_US.UTF-8");
    std::vector<char*> argv, envp;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    for (std::string& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t pid = 0;
    int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) < 0 || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        out.push_back(line);
    }
    return out;
}

// The text the message window shows at the end of the run, as the report lists the shown labels.
std::string MessageWindowText(const nlohmann::json& report) {
    if (report.contains("ui") && report["ui"].contains("texts"))
        for (const auto& t : report["ui"]["texts"])
            if (t.value("path", "") == "WarningWindow/Message") return t.value("text", "");
    return "";
}

struct Outcome {
    nlohmann::json report;
    std::string everything; // log file, output and report together
};

// One run against the server's settings; false with the reason in `error`.
bool Play(const std::string& game, const std::string& script, const std::string& dir, const std::string& tag,
          const SmtpTestServer& server, int port, Outcome& out, std::string& error) {
    const std::string settings = dir + "/settings-" + tag + ".json";
    nlohmann::json s = {{"mail",
                         {{"host", "127.0.0.1"},
                          {"port", port},
                          {"mailbox", SmtpTestServer::kLogin},
                          {"password", SmtpTestServer::kPassword},
                          {"caFile", server.caFile()},
                          {"timeoutMs", 10000}}}};
    std::ofstream(settings) << s.dump(2);
    const std::string report = dir + "/report-" + tag + ".json", log = dir + "/log-" + tag + ".txt",
                      output = dir + "/out-" + tag + ".txt", data = dir + "/data-" + tag;
    int rc = Run({game, "--headless", "--seed", "7", "--settings", settings, "--data-dir", data, "--script",
                  script, "--frames", "400", "--report", report, "--log", log},
                 output);
    if (rc != 0) {
        error = tag + ": the game exited with " + std::to_string(rc) + ": " + ReadAll(output);
        return false;
    }
    std::ifstream in(report);
    out.report = nlohmann::json::parse(in, nullptr, false);
    out.everything = ReadAll(log) + ReadAll(output) + ReadAll(report);
    if (out.report.is_discarded()) {
        error = tag + ": no report";
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 4) return Fail("usage: feedback_mail_check GAME SCRIPT WORKDIR");
    const std::string game = argv[1], script = argv[2], dir = argv[3];
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    std::filesystem::create_directories(dir, ec);
    SmtpTestServer server;
    std::string error;
    if (!server.Start(SmtpTestServer::Mode::StartTls, error)) return Fail(error);

    Outcome sent;
    if (!Play(game, script, dir, "sent", server, server.port(), sent, error)) return Fail(error);
    auto mails = server.Messages();
    if (mails.size() != 1) return Fail("the server holds " + std::to_string(mails.size()) + " mails, not 1");
    const auto& m = mails[0];
    if (!m["tls"].get<bool>()) return Fail("the mail did not come over TLS");
    if (m["login"] != SmtpTestServer::kLogin) return Fail("the mail was not sent by the configured account");
    if (m["reply_to"] != "e2e.player@example.com") return Fail("Reply-To is " + m["reply_to"].dump());
    if (m["subject"] != "e2e.player@example.com's Review")
        return Fail("the subject is " + m["subject"].dump());
    const std::vector<std::string> body = {
        "",
        " Do you like the game? : Yes",
        " Is the truck easy to drive? : No",
        " Would you recommend the game to a friend? : No",
        " Device : Headless Pixel",
        std::string(59, '-') + " ",
        "Scripted review",
        "Вторая строка",
    };
    if (Lines(m["body"].get<std::string>()) != body) return Fail("the body differs: " + m["body"].dump());
    if (MessageWindowText(sent.report).rfind("Feedback sent successfully!", 0) != 0)
        return Fail("the message window shows \"" + MessageWindowText(sent.report) + "\"");
    if (sent.report["feedback"].value("sent", 0) != 1) return Fail("the report's feedback: " + sent.report["feedback"].dump());
    if (sent.everything.find(SmtpTestServer::kPassword) != std::string::npos)
        return Fail("the password shows in the log, output or report of the run");

    // The same run with nobody listening: the client's own error is what the player reads.
    const int port = server.port();
    server.Stop();
    Outcome failed;
    if (!Play(game, script, dir, "failed", server, port, failed, error)) return Fail(error);
    const std::string shown = failed.report["feedback"].value("messageWindow", "");
    if (shown.find("Couldn't connect to server") == std::string::npos &&
        shown.find("connect") == std::string::npos)
        return Fail("with the server stopped the message window shows \"" + shown + "\"");
    if (failed.everything.find(SmtpTestServer::kPassword) != std::string::npos)
        return Fail("the password shows in the log, output or report of the failed run");
    std::printf("feedback mail: one mail over TLS, authenticated, thanked; stopped server: \"%s\"\n",
                shown.c_str());
    return 0;
}
