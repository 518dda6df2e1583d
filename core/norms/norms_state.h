#pragma once
#include <cstdint>
#include <map>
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
    // The design surfaces as the stability alert last saw them: surface id -> fingerprint.
    std::map<int32_t, uint64_t> surfaceFingerprints;
    // The next check only records the fingerprints (after opening, undo, redo, a tab switch).
    bool fingerprintBaseline = true;
    // The surfaces the alert shown is about, as they were when it was raised: once one of them
    // is another (an undo took the change back) or gone, the alert goes.
    std::map<int32_t, uint64_t> alertFingerprints;

    // Another drawing is shown (opened, or another tab made current): its findings and alert
    // start empty and its surfaces are taken as they are.
    void drawingReplaced() {
        verifyIssues.clear();
        alertText.clear();
        alertLevel = 0;
        alertFingerprints.clear();
        fingerprintBaseline = true;
    }
};

} // namespace kz
