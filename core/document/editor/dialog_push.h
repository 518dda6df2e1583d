#pragma once
#include <memory>

namespace kz {

class Editor;
struct Dialog;

// Puts a form on top of the dialog stack for modules that lie below the interface: the first
// number, text or file field of the shown tab takes the keyboard, as every form does. A property
// value or layer name being typed is left for the interface to settle.
void pushModuleDialog(Editor& editor, std::unique_ptr<Dialog> dialog);

} // namespace kz
