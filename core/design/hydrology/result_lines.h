#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace kz {

class Editor;
struct Input;

// The calculator's result lines wait for ESCREVERESULTADO, which is run at once ("-" form, no
// prepared answers) to ask where to write them.
void handOverResultLines(Editor& editor, const std::vector<std::string>& lines);

// ESCREVERESULTADO's click: the waiting lines as texts on layer "TABELAS" (colour 7 when made),
// ByLayer, the drawing's label height H, line i at (x, y - 1.7 i H) from the clicked point; one
// undo step; the waiting lines are then forgotten. Anything but a point, or no waiting lines,
// writes nothing and takes no checkpoint. Returns the step machine's finish code.
int32_t writeResultLines(Editor& editor, const Input& input);

} // namespace kz
