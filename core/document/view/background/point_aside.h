#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "core/document/view/point_marks_find.h"
#include "core/document/view/point_view_key.h"
#include "core/geometry/base/vec.h"

namespace kz {

class Editor;
class Painter;
struct Document;
struct PointSnapshot;
struct SpatialIndex;

// Drawings of this many COGO points and more, with this many under the view, have the main view's
// point marks made off the interface thread: the interface shows at once what it keeps and the
// background thread makes the marks as a frame drawn afresh makes them, where every point draws a
// dot or a marker of lines alone (no label, for want of size or of room to be read). Fewer points
// under the view are drawn at once.
inline constexpr size_t kBackgroundPoints = 2000000;
inline constexpr size_t kBackgroundPointsInView = 100000;

// What a point of one style draws in a view: a dot, its marker of lines (marker, size and colour),
// or something else (a symbol that is not lines), which only the interface thread draws; and the
// size its label would have (labels of 6 pixels and more are drawn where there is room for them).
struct PointDraws {
    enum Kind : uint8_t { Dot, Lines, Other } kind = Other;
    int32_t marker = 0;
    double size = 0;
    uint32_t color = 0;
    double label = 0;
    bool operator==(const PointDraws&) const = default;
};

// One view's marks as asked of the background thread: where the view lies, whether its points
// are denser than the screen (one mark a pixel), what each style's points draw and which groups
// are shown and show labels.
struct PointLayerAsk {
    PointViewKey key;
    ScreenPlacement place;
    Box view;
    double annotation = 0, labelSize = 0;
    bool dense = false;
    bool declutter = false;         // labels only where the points leave room for them (label_room.h)
    std::vector<PointDraws> styles; // one per style slot of the snapshot
    static constexpr uint8_t kGroupShown = 1, kGroupLabels = 2;
    std::vector<uint8_t> groups; // one per group of the drawing
    bool operator==(const PointLayerAsk& o) const;
    // Everything but the key's pointers, change stamp and hash of the groups shown (their flags are
    // compared): the same view of the same points, when the points are known to be the same.
    bool sameViewAs(const PointLayerAsk& o) const;
};

// The marks of a view, made as the frame drawn afresh on the interface thread makes them: one
// image of the window (`image` false when the view's points draw more than one image can hold).
struct PointLayerMade {
    bool image = false;
    std::vector<uint32_t> pixels; // key.width x key.height, 0xAARRGGBB
    size_t marks = 0;             // dots or lines in it
};
PointLayerMade makePointLayer(const PointSnapshot& points, const PointLayerAsk& ask, const std::atomic<bool>* cancel);

// What the background thread hands back for the point marks, until the tick takes it over.
struct PointInbox {
    struct Made {
        uint64_t serial = 0;
        PointLayerAsk ask;
        PointLayerMade layer;
    };
    // The point index and the copy of the points made from the drawing as the undo baseline holds
    // it, for the drawing just opened, with the marks of the view asked then (its density) and the
    // tables the points' groups and styles were found by.
    struct Baseline {
        std::shared_ptr<SpatialIndex> index;
        std::shared_ptr<PointSnapshot> points;
        std::shared_ptr<Document> tables;
        PointLayerAsk ask;
        PointLayerMade layer;
    };
    std::mutex lock;
    std::vector<Made> made;
    std::vector<Baseline> baseline;
    // Before the index, where the points of the drawing just opened fall on the view asked: a
    // pixel taken by any point, in one pass over them (their density, shown until their marks come).
    std::vector<Made> density;
};

// The main view's point marks made off the interface thread, held by PickIndex as pointsAside:
// the copy of the points the background thread works on (made again when the drawing or the
// index change), the exact image of the view last taken over and a few of earlier views (moved by
// a pan of whole pixels into the quick image of a view asked for), the view asked for and not yet
// come, and the views found to draw more than one image (drawn on the interface thread).
struct PointsAside {
    size_t fromPoints = kBackgroundPoints; // the tests lower it
    std::shared_ptr<const PointSnapshot> source;
    PointViewKey sourceKind; // the key (no scale, turn or groups shown) the copy is of
    bool kindToTake = false; // the copy came from the baseline: the next frame's key is its own
    uint64_t serial = 0;
    bool indexComing = false; // the point index is being made off the interface thread
    struct Image {
        PointLayerAsk ask;
        std::vector<uint32_t> pixels;
    };
    bool densityValid = false;
    Image density; // where the points fall, while the index is coming
    bool shownValid = false;
    Image shown;
    std::vector<Image> earlier; // the oldest first
    bool asked = false;
    PointLayerAsk askedFor;
    std::vector<PointLayerAsk> notImages;
    std::vector<uint32_t> quick;
    std::shared_ptr<PointInbox> inbox;
    bool lastAside = false;                   // the last frame drew the points this way
    uint64_t asks = 0, taken = 0, quicks = 0; // the tests and the benchmark read them
};

// Draws the main view's points from what pointsAside holds when the drawing is large and every
// style draws a dot or a marker of lines alone at this scale: the exact image of the very view,
// else a quick one (an exact image moved by whole pixels, its strips left empty, or the nearest
// in scale taken to the view), asking the background thread for the exact one. False, nothing
// drawn, when the view is to be drawn on the interface thread.
bool drawPointsAside(Editor& ed, Painter& p, const Box& view, const PointViewKey& key, double annotation,
                     double labelSize, bool dense);

// For the first frame of a large drawing just opened: asks the background thread for its point
// index and marks, made from the drawing as the undo baseline holds it (which no one changes),
// instead of building the index on the interface thread; the view shows the points once they
// come. True while asked and not yet come.
bool pointIndexComing(Editor& ed);
// Waits for the point index asked for by pointIndexComing and takes it over (a pick needs it).
void waitForPointIndex(Editor& ed);

// Takes over what the background thread made; true when the view is to be drawn again.
bool takePointWork(Editor& ed);
// True while the main view waits for its point marks.
bool pointsPending(const Editor& ed);

} // namespace kz
