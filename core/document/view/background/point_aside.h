#pragma once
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
class FrameWorker;
class Painter;
struct PointSnapshot;

// Drawings of this many COGO points and more, with this many under the view, have the main view's
// point marks made off the interface thread: the interface shows at once what it keeps and the
// background thread makes the marks as a frame drawn afresh makes them, where every point draws a
// dot or a marker of lines alone (no label, for want of size or of room to be read). Fewer points
// under the view are drawn at once.
inline constexpr size_t kBackgroundPoints = 1000000;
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
};

// One view's marks as asked of the background thread: where the view lies, whether its points
// are denser than the screen (one mark a pixel), and what each style's points draw.
struct PointLayerAsk {
    PointViewKey key;
    ScreenPlacement place;
    Box view;
    double annotation = 0, labelSize = 0;
    bool dense = false;
    bool declutter = false;         // labels only where the points leave room for them (label_room.h)
    std::vector<PointDraws> styles; // one per slot of the snapshot
    bool operator==(const PointLayerAsk& o) const {
        return key == o.key && place.centre == o.place.centre && place.scale == o.place.scale &&
            place.rotation == o.place.rotation && place.anchor == o.place.anchor && view == o.view &&
            annotation == o.annotation && labelSize == o.labelSize && dense == o.dense && declutter == o.declutter;
    }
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
    std::mutex lock;
    std::vector<Made> made;
};

// The main view's point marks made off the interface thread, held by PickIndex as pointsAside:
// the copy of the points the background thread works on (made again when the drawing, the groups
// shown or the index change), the exact image of the view last taken over and a few of earlier
// views (moved by a pan of whole pixels into the quick image of a view asked for), the view asked
// for and not yet come, and the views found to draw more than one image (drawn on the interface
// thread).
struct PointsAside {
    size_t fromPoints = kBackgroundPoints; // the tests lower it
    std::shared_ptr<const PointSnapshot> source;
    uint64_t serial = 0;
    struct Image {
        PointLayerAsk ask;
        std::vector<uint32_t> pixels;
    };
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

// Takes over what the background thread made; true when the view is to be drawn again.
bool takePointWork(Editor& ed);
// True while the main view waits for its point marks.
bool pointsPending(const Editor& ed);

} // namespace kz
