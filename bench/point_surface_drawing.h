#pragma once
// The drawing of a field point file of `lines` shots and its surface, as IMPPONTOS and SUPERFICIE
// make it, saved once into the temporary folder and reused by later runs: the drawing the
// benchmarks that open and pan a large surface drawing share.
#include <filesystem>
#include <string>

#include "bench/field_points.h"
#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
#include "core/io/native/kzd_disk.h"

namespace kzbench {

// The drawing IMPPONTOS makes of a field point file of `lines` shots, and SUPERFICIE of them when
// `surface`, saved once as `name` in the benchmark folder `folder`; empty when it could not be made.
inline std::string importedPointDrawing(const std::string& folder, const std::string& name, int lines, bool surface) {
    namespace fs = std::filesystem;
    const fs::path p = benchFolder(folder) / name;
    if (fs::exists(p)) return utf8(p);
    kz::Editor ed;
    auto type = [&ed](const std::string& text) {
        ed.commandText = text;
        ed.enterLine();
    };
    type("-IMPPONTOS");
    type(fieldPointFile(lines));
    type("PNEZD");
    if (surface) {
        type("SUPERFICIE");
        type("");
        type("");
        type("");
    }
    std::string error;
    if (ed.doc.points.size() != size_t(lines) || (surface && ed.doc.surfaces.empty()) ||
        !kz::saveKZD(ed.doc, utf8(p), error))
        return {};
    return utf8(p);
}

// The saved drawing's path, empty when it could not be made.
inline std::string pointSurfaceDrawing(int lines) {
    return importedPointDrawing("open_drawing", "pontos_" + std::to_string(lines) + ".kzd", lines, true);
}

} // namespace kzbench
