#include "core/host/process_state.h"

#include "core/commands/api/command_catalog.h"
#include "core/commands/draw/draw_commands.h"
#include "core/document/text/accents.h"
#include "core/document/model/block_insert.h"
#include "core/host/clock.h"
#include "core/document/editor/editor.h"
#include "core/document/editor/settings_file.h"
#include "core/document/text/typed_values.h"

namespace kz {

void resetProcessState() {
    currentEditor = nullptr;
    currentBlocks = nullptr;
    stationInterval = kDefaultStationInterval;
    accentsEnabled = true;
    accentSuppressDepth = 0;
    show2dIn3d = false;
    setClockSource(nullptr);
    setUserAliases({});
    resetBlockCaches();
    textCommandValues() = {};
}

} // namespace kz
