/*
 * Turns the cursor position into the point a command receives, one pass per call of updateSnap. A
 * pass gives objects their ids, fills a SnapPass from the editor's settings and lets
 * collectObjectSnaps feed a SnapCollector, whose choose picks one offer. The winner becomes
 * cursorPoint and may start the delay that makes it a tracked point; without a winner
 * trackWithoutSnap takes over. The snap kind and hover id are reset before the search, so those of
 * the last pass do not linger.
 */
#include "core/commands/snap/snap.h"

#include <algorithm>
#include <cmath>

#include "core/commands/api/command.h"
#include "core/document/model/block_insert.h"
#include "core/host/clock.h"
#include "core/document/editor/editor.h"
#include "core/document/editor/editor_hooks.h"
#include "core/document/model/document.h"
#include "core/document/input/picking.h"
#include "core/document/text/typed_values.h"

namespace kz {

namespace {

// Modes that also compete by distance alone.
constexpr uint32_t kPriorityModes = kSnapEnd | kSnapIntersection | kSnapNode | kSnapInsertion;
// Modes whose snap points are never acquired for tracking.
constexpr uint32_t kUntrackedModes = kSnapPerpendicular | kSnapNearest | kSnapTangent;
constexpr size_t kMaxTrackedPoints = 7;

bool samePoint(Vec2 a, Vec2 b) { return std::fabs(a.x - b.x) <= 1e-9 && std::fabs(a.y - b.y) <= 1e-9; }

std::vector<SnapCandidate>& cycleRecords() {
    thread_local std::vector<SnapCandidate> records;
    return records;
}

// Every COGO point, surface and alignment gets an id; only checked again when the drawing
// changed, since a pass must not walk a million points on every mouse move.
void assignMissingIds(Editor& e, SnapState& s) {
    const Document& d = e.doc;
    // A cheap fingerprint for changes that leave documentStamp alone: one more surface shifts it
    // by 7, and a reallocated points array changes the address part. It is read again after
    // assignIds, because that call may move nextId.
    auto key = [&d] {
        return d.points.size() * 31 + d.surfaces.size() * 7 + d.alignments.size() + size_t(d.nextId) * 131 +
            size_t(reinterpret_cast<uintptr_t>(d.points.data()));
    };
    if (s.idsCheckedStamp == e.documentStamp && s.idsCheckedCounts == key()) return;
    e.doc.assignIds();
    s.idsCheckedStamp = e.documentStamp;
    s.idsCheckedCounts = key();
}

bool cursorInInnerDialog(const Editor& e) {
    if (e.dialogs.empty() || editorHooks().dialogInWindow(e)) return false;
    return editorHooks().pointInDialog(e, e.cursorScreen);
}

// Hover highlighting outside point steps: the object under the cursor at a selection step (or
// with no command), the nearest object at an object-pick step.
void hoverOutsidePointSteps(Editor& e, Vec2 raw) {
    if (!e.hover || !e.overCanvas(e.cursorScreen) || !e.dialogs.empty()) return;
    const Command* cmd = e.activeCommand.get();
    std::vector<int32_t> ids;
    if (!cmd || cmd->kind == kStepSelect) {
        if (e.mouseDrag.windowPending) return;
        ids = pickAt(e, raw, e.pickbox2);
    } else if (cmd->kind == kStepPick) {
        ids = pickNearest(e, raw, e.pickbox2);
    }
    if (!ids.empty()) e.hoverId = ids.front();
}

// Point acquisition for object snap tracking: holding the cursor on a snap point for the
// tracking delay adds it to the tracked points, or removes it when it is tracked already.
void acquireTrackedPoint(Editor& e, SnapState& s, const SnapPass& pass, Vec2 p) {
    // Moving to a different snap point restarts the delay. Staying on the same one keeps the start
    // time, and once candidatePending is cleared below, resting there longer does not toggle the
    // point again.
    if (!samePoint(p, s.hoverSnapPoint)) {
        e.snapEngine.candidatePending = true;
        s.hoverSnapPoint = p;
        e.snapEngine.candidateSinceMs = pass.now;
    }
    auto tracked =
        std::find_if(e.snapEngine.trackedPoints.begin(), e.snapEngine.trackedPoints.end(), [&](Vec2 t) { return samePoint(t, p); });
    bool isTracked = tracked != e.snapEngine.trackedPoints.end();
    // The base point and points already placed by the command are not acquired, though one that is
    // tracked already can still be removed.
    bool own = pass.hasBase && samePoint(p, pass.base);
    if (pass.command)
        for (Vec2 q : pass.command->placed) own = own || samePoint(p, q);
    if (own && !isTracked) {
        e.snapEngine.candidatePending = false;
        return;
    }
    if (e.snapEngine.candidatePending && pass.now - e.snapEngine.candidateSinceMs >= e.trackDelay) {
        if (isTracked) {
            e.snapEngine.trackedPoints.erase(tracked);
        } else {
            e.snapEngine.trackedPoints.push_back(p);
            if (e.snapEngine.trackedPoints.size() > kMaxTrackedPoints) e.snapEngine.trackedPoints.erase(e.snapEngine.trackedPoints.begin());
        }
        e.snapEngine.candidatePending = false;
    }
}

} // namespace

std::string snapModeName(int mode) {
    switch (mode) {
    case 1: return "Extremidade";
    case 2: return "Meio";
    case 4: return "Centro";
    case 8: return "Intersecao";
    case 16: return "Perpendicular";
    case 32: return "Mais proximo";
    case 64: return "Ponto";
    case 128: return "Quadrante";
    case 256: return "Centro geometrico";
    case 512: return "Extensao";
    case 1024: return "Insercao";
    case 2048: return "Tangente";
    case 4096: return "Intersecao aparente";
    case 8192: return "Paralela";
    default: return {};
    }
}

// With offset (10, 1), angle 0 passes 1 unit from the cursor and beats 90 degrees, which passes 10
// units away. The starting value of bestAcross is the limit a first ray must beat.
bool nearestPolarRay(double angle, Vec2 offset, double& bestAngle, double& bestAcross) {
    Vec2 dir{std::cos(angle), std::sin(angle)};
    if (!(dot(dir, offset) > 0)) return false;
    double across = std::fabs(cross(dir, offset));
    if (!(across < bestAcross)) return false;
    bestAngle = angle;
    bestAcross = across;
    return true;
}

SnapCollector::SnapCollector(const SnapPass& pass, bool cycling, std::vector<SnapCandidate>* records)
    : pass_(pass), cycling_(cycling && records != nullptr), records_(records) {
    if (records_) records_->clear();
}

// The lowest score wins. With an aperture of 2, a midpoint (bias 0.05) at distance 1 scores 0.1 +
// 1 = 1.1 and loses to an end (bias 0) at 1.05. With realDistance false the distance counts as 0,
// so an offer with bias 0.4 scores 0.8 however far away it lies.
void SnapCollector::offer(uint32_t mode, Vec2 point, double bias, bool realDistance, Vec2 reference) {
    if ((mode & pass_.modes) == 0) return;
    double f = realDistance ? distance(pass_.raw, point) : 0.0;
    if (!(f <= pass_.aperture)) return;
    double score = pass_.aperture * bias + f;
    if (cycling_) records_->push_back({score, mode, point, reference});
    // An end, intersection, node or insertion point is also ranked by bare distance. An offer
    // scored at distance 0 is kept out, since its f says nothing about where it lies.
    if (realDistance && (mode & kPriorityModes) && (!havePriority_ || f < priorityDistance_)) {
        havePriority_ = true;
        priorityDistance_ = f;
        priority_ = {score, mode, point, reference};
    }
    if (!haveBest_ || score < best_.score) {
        haveBest_ = true;
        best_ = {score, mode, point, reference};
    }
}

bool SnapCollector::choose(int32_t cycleIndex, SnapCandidate& out) {
    // With an aperture of 2 the limit is 1.6: an end at 1.5 is chosen over a midpoint at 0.2,
    // although the midpoint's score of 0.3 is lower.
    if (havePriority_ && priorityDistance_ <= 0.8 * pass_.aperture) out = priority_;
    else if (haveBest_) out = best_;
    else return false;
    if (cycleIndex == 0 || !cycling_ || records_->empty()) return true;

    std::vector<SnapCandidate>& list = *records_;
    // A stable sort keeps equal scores in the order offered, so the same offers are stepped
    // through in the same order on each pass.
    std::stable_sort(list.begin(), list.end(),
                     [](const SnapCandidate& a, const SnapCandidate& b) { return a.score < b.score; });
    size_t kept = 0;
    for (size_t i = 0; i < list.size(); ++i) {
        bool repeated = false;
        for (size_t j = 0; j < kept && !repeated; ++j)
            repeated = list[j].mode == list[i].mode && samePoint(list[j].point, list[i].point);
        // Compacts in place: kept trails i, and an entry sharing mode and point with a kept one is
        // dropped, as happens where two lines meet in one end. Otherwise a cycling step would
        // appear to do nothing.
        if (!repeated) list[kept++] = list[i];
    }
    list.resize(kept);
    size_t k = 0;
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].mode == out.mode && samePoint(list[i].point, out.point)) {
            k = i;
            break;
        }
    // Counts on from the chosen offer and wraps: with 3 distinct offers, the chosen one at place 1
    // and cycleIndex 2, place (2 + 1) % 3 = 0 is returned.
    out = list[(size_t(cycleIndex) + k) % list.size()];
    return true;
}

void Editor::updateSnap() {
    SnapState& s = snapState(*this);
    makeCurrent();
    assignMissingIds(*this, s);

    if (paperSpace.currentSheet >= 0) {
        snapEngine.kind = 0;
        s.polar = false;
        hoverId = 0;
        snapEngine.trackingKind = 0;
        return;
    }

    SnapPass pass;
    pass.modes = uint32_t(osmode) & kSnapAllModes;
    pass.osnapOn = osnap;
    // A one-shot mode replaces the whole set and works even while object snap is off.
    if (s.oneShotMode != 0) {
        pass.modes = s.oneShotMode;
        pass.osnapOn = true;
    }
    s.parallel = false;
    snapEngine.trackingKind = 0;
    if (view3dActive) {
        snapEngine.kind = 0;
        s.polar = false;
        hoverId = 0;
        return;
    }
    pass.scale = viewScale;
    pass.raw = screenToWorld(cursorScreen);
    s.rawCursor = pass.raw;
    cursorPoint = pass.raw;
    snapEngine.kind = 0;
    snapEngine.reference = {};
    s.polar = false;
    hoverId = 0;

    const Command* cmd = activeCommand.get();
    if (cursorInInnerDialog(*this)) {
        // nothing snaps under a dialog
    } else if (!cmd || cmd->kind != kStepPoint) {
        hoverOutsidePointSteps(*this, pass.raw);
    } else {
        double aperturePx = std::clamp(aperture, 3.0, 40.0);
        // Pixels to drawing units: a 10 pixel aperture at 4 pixels per unit is 2.5 units, so the
        // catch range looks the same at any zoom.
        pass.aperture = aperturePx / viewScale;
        pass.now = steadyMs();
        pass.command = cmd;
        pass.hasBase = cmd->hasBase;
        pass.base = cmd->base;

        bool snapped = false;
        if (pass.osnapOn && pass.modes != 0) {
            if (snapEngine.cycleIndex != 0 && distance(cursorScreen, snapEngine.cycleAnchor) > aperturePx) snapEngine.cycleIndex = 0;
            SnapCollector collector(pass, snapEngine.cycleIndex != 0, &cycleRecords());
            collectObjectSnaps(*this, pass, collector);
            SnapCandidate chosen;
            if (collector.choose(snapEngine.cycleIndex, chosen)) {
                snapped = true;
                snapEngine.kind = int32_t(chosen.mode);
                s.snapPoint = chosen.point;
                cursorPoint = chosen.point;
                snapEngine.reference = chosen.reference;
                if (otrack2 && (chosen.mode & kUntrackedModes) == 0) acquireTrackedPoint(*this, s, pass, chosen.point);
            }
        }
        if (!snapped) trackWithoutSnap(*this, pass);
    }

    updateHoverPick(*this);
}

} // namespace kz
