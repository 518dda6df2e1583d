/*
 * Puts process-wide state, such as the current editor, the clock source, user aliases and block
 * caches, back to fixed starting values.
 */
#include "core/document/process_state.h"

#include "core/commands/command_catalog.h"
#include "core/commands/draw_commands.h"
#include "core/document/accents.h"
#include "core/document/block_insert.h"
#include "core/document/clock.h"
#include "core/document/editor.h"
#include "core/document/settings_file.h"
#include "core/document/typed_values.h"

namespace kz {

void resetProcessState() {
    // Both pointers are only cleared; nothing they pointed to is freed here.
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
