#pragma once
#include <string>

namespace kz {

class Editor;

// What the grading and earthwork module keeps on the Editor for the whole run (never saved).
// The Editor holds it through its one `grading` member; gradingState makes it on first use.
struct GradingState {
    std::string lastVolumesCsv; // the volumes CSV last written, proposed by the next export
};

GradingState& gradingState(Editor& editor);

} // namespace kz
