#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/commands/api/command.h"
#include "core/host/process_state.h"

namespace kz {

// MOVER (false) and COPIAR (true): a base point and a second point; COPIAR places copies until
// Enter, each relative to the same base point.
std::unique_ptr<Command> cMoveCopy(bool copy);
// ROTACIONAR: about a base point by an angle, a point or a reference; the option Copiar rotates
// copies.
std::unique_ptr<Command> cRotate();
// ESCALA: about a base point by a typed factor or the distance of a point.
std::unique_ptr<Command> cScale();
// ESPELHAR: about a line of two points, keeping the sources or not.
std::unique_ptr<Command> cMirror();
// APAGAR.
std::unique_ptr<Command> cErase();
// ALINHAR: a least-squares fit of the selection onto pairs of points.
std::unique_ptr<Command> cAlign();
// APARAR (false) and ESTENDER (true).
std::unique_ptr<Command> cTrimExtend(bool extend);
// OFFSET: parallel copies at the remembered distance.
std::unique_ptr<Command> cOffset();
// EXPLODIR: dissolves the selection's groups, or breaks its objects into simple ones.
std::unique_ptr<Command> cExplode();
// JUNTAR: open lines and polylines whose ends meet become one polyline.
std::unique_ptr<Command> cJoin();
// DIVIDIR (true) and MEDIR (false): point entities along one curve.
std::unique_ptr<Command> cDivMeasure(bool divide);

// The one handler of EXPLODIR; returns the step machine's finish result.
int32_t explodeSelection(Editor& editor);

EditCommandValues& editCommandValues();

// Ends of JUNTAR meet within half a screen pixel, but never farther apart than this many
// drawing units (a centimetre in a drawing in metres), however far out the view is zoomed.
inline constexpr double kJoinToleranceCap = 0.01;
double joinTolerance(const Editor& editor);

// DIVIDIR and MEDIR refuse to place more points than this in one run.
inline constexpr size_t kMaxPlacedPoints = 100000;

// The Editor's selection as an ascending list.
std::vector<int32_t> selectionIds(const Editor& editor);

} // namespace kz
