#pragma once
#include <cstdint>

namespace kz {

class Editor;
struct Dialog;

// The sheet the plot dialog previews: the one its "Folhas" option names, or for "Todas as
// folhas" the shown sheet (in model space the last one shown), within the sheets; -1 none.
int32_t previewedSheet(const Editor& editor, const Dialog& dialog);

} // namespace kz
