#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/commands/api/command.h"
#include "core/geometry/base/vec.h"

// VERIFICARLOTES: lots below the minimums, outlines that cross themselves, lots that overlap and
// lots drawn one over the other, listed and marked with red circles on "VERIFICAR-LOTES".
namespace kz {

class Editor;

// The problems of the closed polylines among the ids, in this order: per lot its area and
// frontage against the minimums, then the self-crossings, then the pairs (each pair once, the
// earlier lot first). markers, when given, gets one point per problem. Reads the drawing only.
//
// Pairs are found through a grid of their boxes, never by trying every pair. Two lots overlap
// when their edges cross, a vertex of one lies inside the other clear of its outline, or, when
// they are not the same outline, an edge midpoint or the interior point of one does: so lots
// that overlap along collinear edges are found too. Two lots are the same outline drawn twice
// ("repetidos") when their interior points meet and their areas agree, whichever way each runs.
std::vector<std::string> checkLots(const Editor& editor, const std::vector<int32_t>& ids, std::vector<Vec2>* markers);

// Runs the check on the target lots, replaces the circles of the last run (one undo step when
// anything is removed or added) and prints the summary with at most 40 problems.
void verifyLots(Editor& editor);

std::unique_ptr<Command> cVerificarLotes();

} // namespace kz
