#pragma once
#include <string_view>

namespace kz {

class Editor;

// The view cube's actions ("vc:", "vcrot:", "ring:", "view:"): presets, the plan-rotation ring
// and its steps. False for any other.
bool viewCubeAction(Editor& editor, std::string_view action);

// The floating 3D viewer's buttons ("v3:").
bool viewer3dAction(Editor& editor, std::string_view action);

} // namespace kz
