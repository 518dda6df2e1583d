// Stands in for control-point georeferencing (GEOREF) until it is built: it says so.
#include <string>

#include "core/commands/api/make_command.h"
#include "core/document/editor/editor.h"
#include "core/lots/lots_tool.h"

namespace kz {

std::unique_ptr<Command> cGeoref() {
    return cOneShot([](Editor& ed) { ed.print("GEOREF: ainda nao disponivel nesta versao."); });
}

} // namespace kz
