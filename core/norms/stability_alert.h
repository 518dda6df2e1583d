#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/norms/check_issue.h"

namespace kz {

struct Surface;

// A change detector of a design surface: FNV-1a style over its id, point and index counts, its
// change counter (advanced by every build and rebuild of the mesh, restored by undo), every
// (n / 16)-th point at centimetres and its name. Every edit of the mesh ends with a rebuild, so
// every edit changes the counter even where no sampled point moved.
uint64_t designSurfaceFingerprint(const Surface& surface);

// The platform a levelling surface "NIV-EIXO-<digits>..." names; 0 for any other name, also for
// "NIV-EIXO-" followed by no digit (which names no platform, not every platform).
int32_t alertPlatformId(const std::string& surfaceName);

// Appends to list the findings of found that it does not hold yet (same object and problem, a
// position less than 1e-6 away), the appended ones in severity order, highest first; what was
// listed (and so numbered and marked) keeps its place and number. Returns how many were added.
size_t mergeAlertFindings(std::vector<CheckIssue>& list, const std::vector<CheckIssue>& found);

} // namespace kz
