#pragma once
#include <cstdint>
#include <vector>

#include "core/geometry/base/vec.h"

namespace kz {

class Editor;
struct DrnNetwork;
struct Input;

// The start check of the drainage drawing commands: false, after a message, without reaches.
bool drnRequireReaches(Editor& editor);

// The reach entity a click means: a picked reach itself, else the reach nearest to the point
// within 12 pixels (at least 1 drawing unit); 0 when none.
int32_t drnReachAtClick(const Editor& editor, const Input& answer);

// The reaches from start down to the outfall, each once (a loop ends the path); empty for start < 0.
std::vector<int32_t> drnDownstreamPath(const DrnNetwork& net, int32_t start);

// The head reach (its upstream node receives no reach) with the longest downstream path, the first
// of equal lengths; -1 when every reach has one upstream.
int32_t drnLongestPathHead(const DrnNetwork& net);

} // namespace kz
