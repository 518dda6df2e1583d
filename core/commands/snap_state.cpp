#include "core/commands/snap_state.h"

#include <memory>
#include <unordered_map>

#include "core/document/editor.h"

namespace kz {

namespace {

// The Editor has no member for this state, so it is kept beside it, one record per editor
// address, on the user-interface thread that owns every editor.
std::unordered_map<const Editor*, std::unique_ptr<SnapState>>& states() {
    static std::unordered_map<const Editor*, std::unique_ptr<SnapState>> table;
    return table;
}

} // namespace

SnapState& snapState(Editor& editor) {
    std::unique_ptr<SnapState>& s = states()[&editor];
    if (!s) s = std::make_unique<SnapState>();
    return *s;
}

const SnapState& snapState(const Editor& editor) { return snapState(const_cast<Editor&>(editor)); }

void setOneShotSnap(Editor& editor, uint32_t mode) {
    snapState(editor).oneShotMode = mode & kSnapAllModes;
    editor.updateSnap();
}

void clearSnapHover(Editor& editor) {
    editor.hoverPointCode = 0;
    editor.trackCandidatePending = false;
    snapState(editor).hoverSnapPoint = {1e300, 1e300};
}

} // namespace kz
