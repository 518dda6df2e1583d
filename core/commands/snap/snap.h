#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/commands/api/snap_state.h"
#include "core/geometry/base/vec.h"

namespace kz {

class Command;
class Editor;

// Display name of one snap mode bit ("Extremidade", "Meio", ...); "" for any other value.
std::string snapModeName(int mode);

// The polar chooser: the ray from the base point at `angle` (radians) becomes the best when it
// points to the cursor's side (positive dot product with offset, the cursor minus the base) and
// the cursor lies strictly nearer across it than across the best so far. True when it did.
bool nearestPolarRay(double angle, Vec2 offset, double& bestAngle, double& bestAcross);

// What one pass of the engine works with.
struct SnapPass {
    Vec2 raw;            // cursor in drawing units
    double aperture = 1; // A, drawing units
    double scale = 1;    // pixels per drawing unit
    uint32_t modes = 0;  // the mode set of this pass
    bool osnapOn = false;
    double now = 0; // ms
    const Command* command = nullptr;
    bool hasBase = false;
    Vec2 base;
};

// Keeps the best offers of one pass (and every offer while Tab cycling is on).
class SnapCollector {
public:
    SnapCollector(const SnapPass& pass, bool cycling, std::vector<SnapCandidate>* records);

    // One offer: bias in aperture units; realDistance false scores it at distance 0.
    void offer(uint32_t mode, Vec2 point, double bias, bool realDistance = true, Vec2 reference = {});

    // The chosen offer: a priority offer (end, intersection, node, insertion) within 0.8 A, else
    // the best score; while cycling, the offer cycleIndex places after it among the recorded ones.
    // False when nothing was offered.
    bool choose(int32_t cycleIndex, SnapCandidate& out);

private:
    const SnapPass& pass_;
    bool cycling_;
    std::vector<SnapCandidate>* records_;
    bool haveBest_ = false, havePriority_ = false;
    SnapCandidate best_, priority_;
    double priorityDistance_ = 0;
};

// The entity indices whose boxes meet the query box: the one place candidates are gathered from.
void gatherSnapEntities(Editor& editor, const Box& query, std::vector<int32_t>& out);

// Every object-snap offer around the cursor (entities, acquired ends, placed points, COGO points,
// alignments, surfaces), with end acquisition as the cursor passes over line and polyline ends.
void collectObjectSnaps(Editor& editor, const SnapPass& pass, SnapCollector& collector);

// Ortho, parallel, polar, object snap tracking and grid snap, when no object snap was found.
void trackWithoutSnap(Editor& editor, const SnapPass& pass);

// The snap state of an editor.
SnapState& snapState(Editor& editor);
const SnapState& snapState(const Editor& editor);

// The one-shot snap of the context menu: replaces the mode set until a point is clicked (a click
// that delivers a point sets it back to 0).
void setOneShotSnap(Editor& editor, uint32_t mode);

// What a point delivered to a command forgets besides the tracked points and acquired ends:
// the end-hover key and the hovered snap point, so that acquisition starts afresh.
void clearSnapHover(Editor& editor);

} // namespace kz
