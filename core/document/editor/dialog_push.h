#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kz {

class Editor;
struct Dialog;

// Puts a form on top of the dialog stack for modules that lie below the interface: the first
// number, text or file field of the shown tab takes the keyboard, as every form does. A property
// value or layer name being typed is left for the interface to settle.
void pushModuleDialog(Editor& editor, std::unique_ptr<Dialog> dialog);

// A list popup at a screen point for those modules, with no item marked; the pick function gets
// the item's index. False, nothing opened, before the interface installed its popups.
bool openModuleListPopup(Editor& editor, double x, double y, double width, std::vector<std::string> items,
                         std::function<void(Editor&, int32_t)> onPick);

} // namespace kz
