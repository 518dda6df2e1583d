#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/geometry/base/vec.h"
#include "core/norms/check_issue.h"
#include "core/struct/struct_dialog.h"

// What the spreadsheet's tabs and actions need of the project checks and of the structural
// design forms.
namespace kz {

class Editor;

// The findings of the last verification, in the order it listed them.
std::vector<CheckIssue>& lastCheckIssues(Editor& editor);
// Verifies the project again; with show, the result in tab 9 of the spreadsheet window.
void verifyProject(Editor& editor, bool show);
// The norm profile dialog.
void openNorms(Editor& editor);

} // namespace kz
