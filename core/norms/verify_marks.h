#pragma once
#include <string>
#include <vector>

#include "core/geometry/base/free_place.h"
#include "core/norms/check_issue.h"

namespace kz {

struct Document;

inline const char* const kVerifyLayer = "VERIFICACAO";
inline const char* const kVerifyGroup = "Verificacao do projeto";

// "C", "A" or "N" of a severity followed by the finding's number (from 1).
std::string findingCode(int severity, size_t number);

// Sizes of the marks from the drawing's label height h.
struct MarkSizes {
    double symbol, text, grouping;
};
MarkSizes markSizes(double labelHeight);

// Findings near one another share one mark: the anchor is the first finding's position.
struct MarkGroup {
    Vec2 anchor;
    int severity = 0;
    std::vector<size_t> members; // indices into the list, in list order
};
// Groups the findings of at least `fromSeverity` that are placed and are no "Total:" summary.
std::vector<MarkGroup> groupFindings(const std::vector<CheckIssue>& list, int fromSeverity, double grouping);

// Removes this command's own earlier marks (its group on the layer) and draws the marks of the
// list in that group; the loose-end marks of other commands and user content stay.
void removeVerifyMarks(Document& doc);
// Each label keeps off everything drawn where it goes and the marks and labels before it
// (FreePlaces); those with no free place are returned.
std::vector<PlacedOver> drawVerifyMarks(Document& doc, const std::vector<CheckIssue>& list, int fromSeverity);

} // namespace kz
