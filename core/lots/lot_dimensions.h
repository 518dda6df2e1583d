#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/commands/api/command.h"

// COTARLOTES: each side of a lot long enough for it labelled inside the lot, parallel to the
// side, with its length, its azimuth or both, on "LOTES-COTAS" in one group per run.
namespace kz {

class Editor;

enum LotDimMode : int32_t { kDimDistances = 0, kDimAzimuths = 1, kDimBoth = 2 };

// The mode of a typed answer: empty or D distances, AM... both, another A azimuths, anything
// else both.
int32_t lotDimMode(const std::string& answer);

// Labels the sides of the lots (one undo step); the number of labels added.
int32_t labelLotSides(Editor& editor, const std::vector<int32_t>& ids, int32_t mode);

std::unique_ptr<Command> cCotarLotes();

} // namespace kz
