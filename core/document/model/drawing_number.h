#pragma once
#include <cstdint>

namespace kz {

struct Document;

// The drawing's number in this run (Document::recoveryNumber), given on first use from the
// process's counter: it tells drawings apart whatever tab or file they are in, names the
// drawing's recovery copy and ties the last dimension made to the drawing that holds it. Undo
// keeps it; never 0 once given.
int32_t drawingRunNumber(Document& drawing);

} // namespace kz
