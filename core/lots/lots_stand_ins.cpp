// Stands in for the lot memorials (MEMORIALLOTES), control-point georeferencing (GEOREF) and the
// shapefile and GeoJSON exports (EXPSHP, EXPGEOJSON) until they are built: each says so.
#include <string>

#include "core/commands/api/make_command.h"
#include "core/document/editor/editor.h"
#include "core/lots/lots_tool.h"

namespace kz {

namespace {

std::unique_ptr<Command> notYet(const std::string& name) {
    return cOneShot([name](Editor& ed) { ed.print(name + ": ainda nao disponivel nesta versao."); });
}

} // namespace

std::unique_ptr<Command> cMemorialLotes() { return notYet("MEMORIALLOTES"); }
std::unique_ptr<Command> cGeoref() { return notYet("GEOREF"); }
std::unique_ptr<Command> cExport(bool shapefile) { return notYet(shapefile ? "EXPSHP" : "EXPGEOJSON"); }

} // namespace kz
