#pragma once
#include "app/RunApp.h"

#include <optional>
#include <string>
#include <vector>

namespace ih {

struct RunOptions;

/// What the command line said before it is checked: the flags whose mere presence matters are
/// remembered, so that `--data-dir ""` differs from no `--data-dir` at all.
struct ParsedFlags {
    bool framesGiven = false, secondsGiven = false, dataDirGiven = false, scriptGiven = false;
    /// Every --capture as written, FRAME:FILE.
    std::vector<std::string> captures;
};

/// Checks the parsed options and fills the captures of `run`. Returns the one-line error (naming
/// the flag) of the first bad value, or nothing when the run may start.
std::optional<std::string> CheckCommandLine(const AppOptions& o, const ParsedFlags& flags, RunOptions& run);

} // namespace ih
