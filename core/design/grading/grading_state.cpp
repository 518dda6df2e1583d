/*
 * Creates the editor's grading state on first request and returns that same object afterwards.
 */
#include "core/design/grading/grading_state.h"

#include <memory>

#include "core/document/editor/editor.h"

namespace kz {

GradingState& gradingState(Editor& editor) {
    if (!editor.grading) editor.grading = std::make_shared<GradingState>();
    return *editor.grading;
}

} // namespace kz
