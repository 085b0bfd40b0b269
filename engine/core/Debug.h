#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ih {

enum class LogLevel : uint8_t { Info, Warning, Error };

/// One logged line as a test or the run report sees it.
struct LogEntry {
    LogLevel level;
    std::string text;
};

/// The developer log. Text is kept exactly as given (colour mark-up included); every line goes to
/// stderr, to the optional log file and to the capture sink.
class Debug {
public:
    static void Log(std::string_view text);
    static void LogWarning(std::string_view text);
    static void LogError(std::string_view text);
    static void Write(LogLevel level, std::string_view text);

    /// Lines logged since the last ClearCapture(), oldest first. Capture is on by default.
    static const std::vector<LogEntry>& captured();
    static void ClearCapture();
    static void SetCaptureEnabled(bool on);
    /// Counts by level since start-up (never cleared; the run report uses them).
    static uint64_t count(LogLevel level);
    /// Also append every line to this file (empty path closes it).
    static bool SetLogFile(const std::string& path);
    /// Silence stderr (tests that expect many lines).
    static void SetEchoToStderr(bool on);
};

} // namespace ih
