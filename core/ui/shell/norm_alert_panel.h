#pragma once
#include <string>
#include <string_view>

namespace kz {

class Editor;
class Painter;

// The alert text as the bar shows it within `room` pixels (bold, size 12): whole when it fits,
// else the longest head of at least 10 bytes (found by bisection) that fits with "..." after it,
// cut at a UTF-8 character boundary, never inside a character.
std::string alertDisplayText(Painter& painter, const std::string& text, double room);

// The bar's buttons: "alert:fix" (CORRIGIRTALUDES), "alert:view" (VERIFICARPROJETO) and
// "alert:close" clear the alert, "alert:norms" opens NORMAS and leaves it. False for any other.
bool normAlertAction(Editor& editor, std::string_view action);

} // namespace kz
