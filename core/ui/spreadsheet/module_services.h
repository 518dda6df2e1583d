#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/geometry/base/vec.h"
#include "core/struct/struct_dialog.h"

// What the spreadsheet's tabs and actions need of the project checks (kept to their least in
// spreadsheet_stand_ins.cpp until they are built) and of the structural design forms.
namespace kz {

class Editor;

// One non-conformity of the last project verification.
struct CheckIssue {
    int32_t level = 0; // 0 OK, 1 attention, 2 alert, 3 or more critical
    std::string category, object, problem, normReference;
    double value = 0, limit = 0;
    std::string unit;
    double east = 0, north = 0;
    double extent = 0; // half-size of the area shown around the position
};

// The issues of the last verification, in the order it found them.
std::vector<CheckIssue>& lastCheckIssues(Editor& editor);
// Verifies the project again; with show, the result in tab 9 of the spreadsheet window.
void verifyProject(Editor& editor, bool show);
// The norm profile dialog.
void openNorms(Editor& editor);

} // namespace kz
