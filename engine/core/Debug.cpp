/*
 * Sends each logged line to up to three places, stderr, a file and an in-memory list, from one
 * shared state. All the logging calls meet in Write, which counts the line first, so the counts
 * stay complete even with every output switched off.
 */
#include "engine/core/Debug.h"

#include <cstdio>

namespace ih {
namespace {
struct LogState {
    std::vector<LogEntry> captured;
    bool capture = true;
    bool echo = true;
    uint64_t counts[3] = {0, 0, 0};
    std::FILE* file = nullptr;
};
// Built on first use, so logging already works while other static objects are being constructed.
LogState& State() {
    static LogState s;
    return s;
}
const char* Prefix(LogLevel l) {
    switch (l) {
    case LogLevel::Warning: return "[warning] ";
    case LogLevel::Error: return "[error] ";
    default: return "";
    }
}
} // namespace

void Debug::Log(std::string_view t) { Write(LogLevel::Info, t); }
void Debug::LogWarning(std::string_view t) { Write(LogLevel::Warning, t); }
void Debug::LogError(std::string_view t) { Write(LogLevel::Error, t); }

void Debug::Write(LogLevel level, std::string_view text) {
    LogState& s = State();
    s.counts[static_cast<int>(level)]++;
    // A string_view need not end in a zero byte, so the length is passed along.
    if (s.echo) std::fprintf(stderr, "%s%.*s\n", Prefix(level), int(text.size()), text.data());
    if (s.file) {
        std::fprintf(s.file, "%s%.*s\n", Prefix(level), int(text.size()), text.data());
        // Flushed per line so that a crash does not lose the last ones.
        std::fflush(s.file);
    }
    if (s.capture) s.captured.push_back({level, std::string(text)});
}

const std::vector<LogEntry>& Debug::captured() { return State().captured; }
void Debug::ClearCapture() { State().captured.clear(); }
void Debug::SetCaptureEnabled(bool on) { State().capture = on; }
uint64_t Debug::count(LogLevel level) { return State().counts[static_cast<int>(level)]; }
void Debug::SetEchoToStderr(bool on) { State().echo = on; }

bool Debug::SetLogFile(const std::string& path) {
    LogState& s = State();
    if (s.file) std::fclose(s.file);
    s.file = nullptr;
    if (path.empty()) return true;
    s.file = std::fopen(path.c_str(), "w");
    return s.file != nullptr;
}

} // namespace ih
