#pragma once
#include <vector>

#include "core/document/records/norm_profile.h"
#include "core/norms/check_issue.h"

namespace kz {

struct Document;

// Cut and fill faces of one design surface against the profile's slope ratios, berm height and
// infinite-slope factor of safety; at most one finding per face and 40 per side, cut first.
std::vector<CheckIssue> checkSlopes(const Document& doc, int surfaceIndex, const NormProfile& profile);
// Consistency, edge steps, side slopes and falls of one platform (id >= 1) or of all (id < 1).
std::vector<CheckIssue> checkPlatforms(const Document& doc, const NormProfile& profile, int platformId);
// The natural terrain against the hillside and subdivision limits (appends to list).
void checkNaturalTerrain(const Document& doc, const NormProfile& profile, std::vector<CheckIssue>& list);
// The whole project, stably sorted by severity, highest first. Reads the document only.
std::vector<CheckIssue> verifyProject(const Document& doc, const NormProfile& profile);

} // namespace kz
