#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/norms/check_issue.h"

namespace kz {

// The editor's norm-check state: neither saved with the drawing nor undone.
struct NormsState {
    // The current verification list; a finding's number is its position counted from 1.
    std::vector<CheckIssue> verifyIssues;
    std::string alertText; // the stability alert; empty: no alert shown
    int32_t alertLevel = 0; // highest severity behind the alert (2 or 3)
};

} // namespace kz
