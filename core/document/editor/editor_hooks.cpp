/*
 * The record is built on first use, whatever order static initialisers run in.
 */
#include "core/document/editor/editor_hooks.h"

namespace kz {

EditorHooks& editorHooks() {
    static EditorHooks hooks;
    return hooks;
}

} // namespace kz
