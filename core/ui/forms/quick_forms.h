#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace kz {

// The answers of TORRES from the form's list ("T1,0 | T2,20+0": pieces between bars, blanks
// around them removed, empty pieces left out) and its optional file ("ARQ " + path), ending
// with an empty answer.
std::vector<std::string> towerAnswers(const std::string& list, const std::string& file);

// Editor::openFormDialog has a form of that name.
bool hasQuickForm(std::string_view name);

} // namespace kz
