#pragma once
#include <string>

namespace kz {

class Editor;

// The Toolspace's actions: tree toggles ("tog:", "pros:tog:"), the layer switches ("lay-on:",
// "lay-cur:"), zooms to objects ("zsurf:", "zal:", "zpts", "zpt:"), the object tree's
// actions ("pros:...") and the choice lists the side panels open ("rp:layer", "rp:lw",
// "rp:color", "rp:dimstyle") and the property grid's in-place edit ("rp:prop:"). True when the action was one of them.
bool toolspaceAction(Editor& editor, const std::string& action);

// The choice lists; each opens a list or the colour picker whose pick changes the drawing.
bool pickListAction(Editor& editor, const std::string& action);

// A decimal index standing alone after a prefix; -1 for anything else, so that a malformed
// action never falls back to the first object.
int32_t actionIndex(const std::string& text);

// name + " (k)" for the first k from 2 that no name of the list has.
template <class List> std::string duplicateName(const List& list, const std::string& name) {
    for (int32_t k = 2;; ++k) {
        const std::string candidate = name + " (" + std::to_string(k) + ")";
        bool taken = false;
        for (const auto& s : list) taken = taken || s.name == candidate;
        if (!taken) return candidate;
    }
}

} // namespace kz
