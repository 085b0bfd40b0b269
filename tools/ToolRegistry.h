#pragma once
#include <CLI/CLI.hpp>
#include <functional>
#include <string>
#include <vector>

namespace ih::tools {

/// A design-time subcommand of ironhaul-tools. `setup` adds the subcommand's options and returns
/// the function that runs it (its result is the exit status).
struct ToolCommand {
    std::string name, description;
    std::function<std::function<int()>(CLI::App&)> setup;
};

inline std::vector<ToolCommand>& Commands() {
    static std::vector<ToolCommand> c;
    return c;
}

inline bool RegisterTool(ToolCommand c) {
    Commands().push_back(std::move(c));
    return true;
}

/// Points the engine at the repository's assets (or --assets) before a command runs.
void PrepareAssets(const std::string& assetsDir);

} // namespace ih::tools
