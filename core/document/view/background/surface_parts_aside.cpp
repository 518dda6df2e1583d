#include "core/document/view/background/surface_parts_aside.h"

#include <algorithm>

#include "core/document/editor/editor.h"
#include "core/document/editor/editor_hooks.h"
#include "core/document/editor/undo_snapshot.h"
#include "core/document/view/background/undo_baseline_source.h"
#include "core/geometry/base/split_ranges.h"
#include "core/geometry/tin/surface_build_steps.h"
#include "core/geometry/tin/tin_adjacency.h"
#include "core/host/clock.h"

namespace kz {

namespace {

// Keys of these jobs on the frame worker, apart from the view's.
constexpr uint64_t kSurfacePartsKey = uint64_t(0x5350) << 48;

// The border and the contours of the mesh for the settings' intervals, side by side; reads only
// the mesh's vertices and triangles and the settings, and writes the lists given (a surface's
// own, with the surface as settings and mesh, as Surface::buildBorderAndContours does less the
// grid index the reading made).
void makeParts(const Surface& settings, const SurfHeavy& mesh, std::vector<std::pair<int32_t, int32_t>>& borderEdges,
               std::vector<Contour>& contours, std::vector<ContourLabel>& contourLabels,
               int32_t& contourLevelsOverLimit) {
    splitRanges(2, 1, [&](size_t from, size_t to) {
        for (size_t k = from; k < to; ++k) {
            if (k == 0) borderEdgesOf(mesh, triangleNeighbours(mesh.triangles, mesh.vertices.size()), borderEdges);
            else contoursOf(settings, mesh, contours, contourLabels, contourLevelsOverLimit);
        }
    });
}

// A job's parts, from its block's mesh into its own lists.
void makeParts(SurfacePartsJob& job) {
    const double t0 = steadyMs();
    makeParts(job.settings, *job.block, job.borderEdges, job.contours, job.contourLabels, job.contourLevelsOverLimit);
    job.madeMs = steadyMs() - t0;
}

bool sameSettings(const Surface& a, const Surface& b) {
    return a.minorInterval == b.minorInterval && a.majorInterval == b.majorInterval &&
        a.smoothingPasses == b.smoothingPasses && a.labelSpacing == b.labelSpacing &&
        a.labelMinorContours == b.labelMinorContours;
}

// Gives a surface's parts to the block of its mesh that undo steps hold (the mesh as it was
// opened). The steps that hold the block hold the surface's record too: its count of levels over
// the limit goes with them. No job reads these lists of the block: the background's copies of a
// surface read its vertices, triangles and grid index only.
void giveToBlock(Editor& ed, const std::shared_ptr<SurfHeavy>& block, std::vector<std::pair<int32_t, int32_t>>&& border,
                 std::vector<Contour>&& contours, std::vector<ContourLabel>&& labels, int32_t overLimit) {
    for (std::vector<UndoSnapshot>* stack : {&ed.undoBaseline, &ed.undoStack, &ed.redoStack})
        for (UndoSnapshot& step : *stack)
            for (size_t k = 0; k < step.surfaceHeavy.size() && k < step.document.surfaces.size(); ++k)
                if (step.surfaceHeavy[k] == block) step.document.surfaces[k].contourLevelsOverLimit = overLimit;
    block->borderEdges = std::move(border);
    block->contours = std::move(contours);
    block->contourLabels = std::move(labels);
}

// The undo baseline's own block of the surface, when it holds the mesh the surface has now.
std::shared_ptr<SurfHeavy> baselineBlock(Editor& ed, const Surface& s) {
    const std::shared_ptr<const SurfHeavy> base = baselineSurface(ed, s);
    if (!base || base->vertices.size() != s.vertices.size() || base->triangles.size() != s.triangles.size())
        return nullptr;
    for (const std::shared_ptr<SurfHeavy>& b : ed.undoBaseline.back().surfaceHeavy)
        if (b.get() == base.get()) return b;
    return nullptr;
}

// Puts a finished job's parts in place: into the block they were made from (the mesh as it was
// opened, which the baseline or an undo step holds), and into the live surface while it is that
// mesh still (its changes counted the same, its lists as long, its settings as they were), so
// that an undo back to the block gives them too.
void putInPlace(Editor& ed, SurfacePartsJob& job) {
    SurfHeavy& block = *job.block;
    for (Surface& s : ed.doc.surfaces) {
        if (s.id != job.surfaceId || s.changeCount != job.changeCount || s.vertices.size() != block.vertices.size() ||
            s.triangles.size() != block.triangles.size() || !sameSettings(s, job.settings) || !s.borderEdges.empty() ||
            !s.contours.empty())
            continue;
        s.borderEdges = job.borderEdges;
        s.contours = job.contours;
        s.contourLabels = job.contourLabels;
        s.contourLevelsOverLimit = job.contourLevelsOverLimit;
    }
    giveToBlock(ed, job.block, std::move(job.borderEdges), std::move(job.contours), std::move(job.contourLabels),
                job.contourLevelsOverLimit);
    ed.surfaceParts->lastInPlaceMs = steadyMs();
}

// Puts a job's parts in place once the thread is done with it: made here when the thread did not
// start it (mine) or could not make them (out of memory there), else as the thread made them.
void takeJob(Editor& ed, SurfacePartsJob& job, bool mine) {
    if (mine || job.failed) {
        job.borderEdges.clear();
        job.contours.clear();
        job.contourLabels.clear();
        makeParts(job);
    } else {
        ++ed.surfaceParts->madeAside;
    }
    putInPlace(ed, job);
}

// The view shows the parts now; the drawing did not change, so its stamps stay.
void shown(Editor& ed) {
    ++ed.frameState.quickEnded;
    ed.markChanged(Change::Display);
}

void finishAll(Editor& ed) {
    SurfacePartsAside& aside = *ed.surfaceParts;
    if (aside.pending.empty()) return;
    for (const std::shared_ptr<SurfacePartsJob>& job : aside.pending) {
        bool mine = false;
        {
            std::unique_lock<std::mutex> held(job->lock);
            if (!job->started) job->claimed = mine = true;
            else job->came.wait(held, [&] { return job->finished; });
        }
        // A job the thread has not started is made here, from the same block.
        if (mine) ed.backgroundFrames->worker.cancel(kSurfacePartsKey + uint64_t(job->surfaceId));
        takeJob(ed, *job, mine);
    }
    aside.pending.clear();
    shown(ed);
}

const HookInstaller installed([](EditorHooks& h) { h.finishSurfaceParts.install(&finishAll); });

} // namespace

size_t makeSurfacePartsAside(Editor& ed) {
    finishAll(ed);
    SurfacePartsAside& aside = *ed.surfaceParts;
    size_t posted = 0;
    for (size_t j = 0; j < ed.doc.surfaces.size(); ++j) {
        Surface& s = ed.doc.surfaces[j];
        if (!s.borderEdges.empty() || !s.contours.empty() || s.triangles.empty()) continue;
        // The baseline's own block: the parts are given to it as well, so that the first step
        // after the open shares it rather than copying the whole surface.
        std::shared_ptr<SurfHeavy> block = baselineBlock(ed, s);
        if (!block || s.triangles.size() / 3 < aside.fromTriangles) {
            makeParts(s, s, s.borderEdges, s.contours, s.contourLabels, s.contourLevelsOverLimit);
            if (block) {
                giveToBlock(ed, block, std::vector<std::pair<int32_t, int32_t>>(s.borderEdges),
                            std::vector<Contour>(s.contours), std::vector<ContourLabel>(s.contourLabels),
                            s.contourLevelsOverLimit);
            }
            continue;
        }
        auto job = std::make_shared<SurfacePartsJob>();
        job->settings.definition() = s.definition();
        job->settings.options() = s.options();
        job->block = std::move(block);
        job->surfaceId = s.id;
        job->changeCount = s.changeCount;
        aside.pending.push_back(job);
        ++posted;
        ed.backgroundFrames->worker.post(kSurfacePartsKey + uint64_t(s.id), true, [job](const std::atomic<bool>&) {
            {
                std::lock_guard<std::mutex> locked(job->lock);
                if (job->claimed) return;
                job->started = true;
            }
            // Whatever ends the making ends the job: the
            // interface waits for nothing that never comes.
            bool failed = false;
            try {
                makeParts(*job);
            } catch (const std::exception&) {
                failed = true;
            }
            std::lock_guard<std::mutex> locked(job->lock);
            job->failed = failed;
            job->finished = true;
            job->came.notify_all();
        });
    }
    return posted;
}

bool takeSurfaceParts(Editor& ed) {
    SurfacePartsAside& aside = *ed.surfaceParts;
    bool took = false;
    for (auto it = aside.pending.begin(); it != aside.pending.end();) {
        {
            std::lock_guard<std::mutex> held((*it)->lock);
            if (!(*it)->finished) {
                ++it;
                continue;
            }
        }
        takeJob(ed, **it, false);
        it = aside.pending.erase(it);
        took = true;
    }
    return took;
}

void finishSurfaceParts(Editor& ed) { finishAll(ed); }

bool surfacePartsPending(const Editor& ed) { return !ed.surfaceParts->pending.empty(); }

} // namespace kz
