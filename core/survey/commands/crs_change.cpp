#include "core/survey/commands/crs_change.h"

#include <map>

#include "core/commands/coords/apply_crs.h"
#include "core/commands/coords/reprojection_mapping.h"
#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
#include "core/document/model/drawing_crs.h"
#include "core/tables/table_definition.h"

namespace kz::survey {

bool changeDrawingCrs(Editor& ed, const CrsDef& old, const CrsDef& next) {
    // Table definitions keep their top-left corner in the properties: carried the same way.
    std::map<std::string, std::string> tables;
    ReprojectionMapping mapping(old, next);
    for (auto it = ed.doc.meta.lower_bound("TABELA:"); it != ed.doc.meta.end() && it->first.rfind("TABELA:", 0) == 0;
         ++it) {
        TableSpec definition;
        Vec2 moved;
        if (!tableSpecFromText(it->second, definition) || !mapping.convert(definition.origin, moved)) continue;
        definition.origin = moved;
        tables[it->first] = tableSpecToText(definition);
    }
    const uint64_t revision = ed.revision;
    applyDrawingCrs(ed, old, next, true);
    // A refusal leaves the system as it was, an accepted change takes an undo checkpoint.
    if (ed.revision == revision || !drawingCrs(ed.doc).sameAs(next)) return false;
    for (const auto& [key, text] : tables) ed.doc.meta[key] = text;
    return true;
}

bool drawingUtm(const Editor& ed, CrsDef& utm, std::string& why) {
    utm = drawingCrs(ed.doc);
    if (utm.kind == 0) return true;
    why = "O desenho esta em " + crsText(utm) + ": converta antes para UTM (MAPCORD).";
    return false;
}

} // namespace kz::survey
