#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/geometry/base/vec.h"

namespace kz {

struct Document;

// One finding of the project checks: what breaks which limit, and where to look at it.
struct CheckIssue {
    int32_t severity = 0; // 0 OK, 1 Atencao, 2 Alerta, 3 Critico
    std::string category;
    std::string object;
    std::string problem;
    std::string norm;
    double value = 0; // in `unit`; 0 when nothing was measured
    double limit = 0;
    std::string unit; // "m", "%", "K", "H:V", "FS", "m2" or empty
    Vec2 position;
    double viewRadius = 0;
    // False for the fallbacks (a platform without surface, alignment or axis line): the finding
    // is listed but never marked, since a mark at (0, 0) would stretch a UTM drawing's extents.
    bool placed = true;

    bool operator==(const CheckIssue&) const = default;
};

void addCheckIssue(std::vector<CheckIssue>& list, int severity, const std::string& category,
                   const std::string& object, const std::string& problem, const std::string& norm, Vec2 position,
                   double viewRadius, double value, double limit, const std::string& unit);

// Stable by severity, highest first: findings of equal severity keep their production order.
void sortBySeverity(std::vector<CheckIssue>& list);

// The terrain that designs are compared with: the first surface of kind 0 (by name) that has
// at least one triangle; -1 when there is none. The volume and profile modules use the same rule.
int terrainIndex(const Document& doc);

} // namespace kz
