/*
 * Runs one design-time command per call. Each registered command becomes a subcommand whose setup
 * adds its options and returns the function to run. Parsing merely records the chosen function;
 * the assets folder is set next, and the command runs last. That order matters, because the value
 * of --assets is not known until parsing is over and the commands read their content from that
 * folder.
 */
#include "tools/ToolRegistry.h"

#include "engine/core/Application.h"
#include "engine/core/AssetDatabase.h"
#include "engine/core/Layers.h"

#include <filesystem>

namespace fs = std::filesystem;

namespace ih::tools {

void PrepareAssets(const std::string& assetsDir) {
    std::string dir = assetsDir;
    if (dir.empty()) {
        std::error_code ec;
        // Each start is walked up towards the filesystem root in search of assets/project.json, so
        // the tools also work from a subfolder or a build folder.
        for (fs::path start : {fs::current_path(ec), fs::read_symlink("/proc/self/exe", ec).parent_path(),
                                fs::path(IH_SOURCE_ROOT)})
            for (fs::path p = start; !p.empty(); p = p.parent_path()) {
                if (fs::exists(p / "assets" / "project.json", ec)) {
                    dir = (p / "assets").string();
                    break;
                }
                // The parent of the root folder is the root itself, so without this test the walk
                // would never end.
                if (p == p.parent_path()) break;
            }
        if (dir.empty()) dir = "assets";
    }
    Application::SetAssetsPath(dir);
    AssetDatabase::SetRoot(dir);
    LayerMask::LoadNames(dir + "/project.json");
}

} // namespace ih::tools

int main(int argc, char** argv) {
    CLI::App app{"Ironhaul design-time tools: edit and check the authored content"};
    app.require_subcommand(1);
    std::string assets;
    app.add_option("--assets", assets, "content folder (default: the repository's assets/)");
    std::function<int()> run;
    for (auto& c : ih::tools::Commands()) {
        CLI::App* sub = app.add_subcommand(c.name, c.description);
        auto fn = c.setup(*sub);
        // Runs during parsing, before PrepareAssets, so it must store the function and not call
        // it.
        sub->callback([&run, fn] { run = fn; });
    }
    CLI11_PARSE(app, argc, argv);
    ih::tools::PrepareAssets(assets);
    return run ? run() : 1;
}
