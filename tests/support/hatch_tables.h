#pragma once
// The hatch and region peer tables (tests/data/hatch/make_tables.py, ezdxf and shapely): the
// committed ones, and once per test process a fresh set made by the installed tools.
#include <filesystem>
#include <memory>
#include <string>

#include "support/peer_table.h"
#include "support/temp_folder.h"

namespace kztest {

// The folder of a fresh set, made on first call; empty where the tools are missing (and under
// Wine). With KZ_WRITE_PEER_TABLES=1 the fresh tables replace the committed ones.
inline std::filesystem::path freshHatchTables() {
#ifdef _WIN32
    return {};
#else
    static std::unique_ptr<TempFolder> dir;
    static bool tried = false;
    if (tried) return dir ? dir->path() : std::filesystem::path();
    tried = true;
    if (runTool(std::string(debianPython()) + " -c 'import ezdxf, shapely'").status != 0) return {};
    auto made = std::make_unique<TempFolder>();
    const ToolRun run = runTool(std::string(debianPython()) + " " + quoted(dataPath("hatch/make_tables.py").string()) +
                                " " + quoted(made->path().string()));
    if (run.status != 0) return {};
    for (const char* t : {"patterns.ezdxf.txt", "segments.ezdxf.txt", "region.shapely.txt"})
        keepFreshTable(made->path() / t, std::string("hatch/") + t);
    dir = std::move(made);
    return dir->path();
#endif
}

} // namespace kztest
