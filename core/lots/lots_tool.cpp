/*
 * Maps each typed command name of the land-lot module to the factory that builds its command,
 * through one constant table that makeLotsTool hands to buildFromTable.
 */
#include "core/lots/lots_tool.h"

#include <iterator>

#include "core/commands/api/make_command.h"
#include "core/lots/lot_check.h"
#include "core/lots/lot_dimensions.h"
#include "core/lots/lot_table.h"

namespace kz {

namespace {

// The table holds factories called without arguments, so these two wrappers fix cExport's flag.
std::unique_ptr<Command> cExportShapefile() { return cExport(true); }
std::unique_ptr<Command> cExportGeoJson() { return cExport(false); }

constexpr CommandRow kLotCommands[] = {
    {"LOTEAR", cLotear},
    {"COTARLOTES", cCotarLotes},
    {"TABELALOTES", cTabelaLotes},
    {"MEMORIALLOTES", cMemorialLotes},
    {"VERIFICARLOTES", cVerificarLotes},
    {"CONFIGLOTES", cConfigLotes},
    {"GEOREF", cGeoref},
    {"EXPSHP", cExportShapefile},
    {"EXPGEOJSON", cExportGeoJson},
};

} // namespace

std::unique_ptr<Command> makeLotsTool(const std::string& name) { return buildFromTable(kLotCommands, name); }

} // namespace kz
