// A command's tooltip in its least form until the command set writes its own: the name and the
// catalog's description.
#include "core/commands/api/command_catalog.h"
#include "core/ui/panels/command_tooltip.h"

namespace kz {

std::string commandTooltip(const std::string& name) {
    const CatalogRow* row = findCatalogRow(name);
    if (!row || row->description.empty()) return name;
    return name + " - " + std::string(row->description);
}

} // namespace kz
