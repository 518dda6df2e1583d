#include "core/norms/check_issue.h"

#include <algorithm>

#include "core/document/editor/surface_rebuild.h"
#include "core/document/model/document.h"
#include "core/document/text/accents.h"

namespace kz {

void addCheckIssue(std::vector<CheckIssue>& list, int severity, const std::string& category,
                   const std::string& object, const std::string& problem, const std::string& norm, Vec2 position,
                   double viewRadius, double value, double limit, const std::string& unit) {
    CheckIssue c;
    c.severity = severity;
    // The program's words in correct Portuguese wherever a finding is shown: the command line, the
    // spreadsheet's Verificação tab (whose cells are drawn as held) and its CSV; the object is a
    // name of the drawing, as stored.
    c.category = accentuate(category);
    c.object = object;
    c.problem = accentuate(problem);
    c.norm = accentuate(norm);
    c.value = value;
    c.limit = limit;
    c.unit = unit;
    c.position = position;
    c.viewRadius = viewRadius;
    list.push_back(std::move(c));
}

void sortBySeverity(std::vector<CheckIssue>& list) {
    std::stable_sort(list.begin(), list.end(),
                     [](const CheckIssue& a, const CheckIssue& b) { return a.severity > b.severity; });
}

int terrainIndex(const Document& doc) { return terrainSurfaceIndex(doc); }

} // namespace kz
