/*
 * Draws a block insert by walking its cached content and sending each visible entity back through
 * drawEntity, so nested inserts recurse into drawInsert. Content smaller than a pixel or so is
 * thinned through one shared occupancy grid, which lets a single dot claim each window pixel. The
 * grid belongs to a frame, a painter and a pass, and starts empty when any of these changes.
 */
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "core/document/model/aci_color.h"
#include "core/document/model/block_insert.h"
#include "core/document/view/draw_entity.h"
#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
#include "core/document/model/extents.h"
#include "core/paint/painter.h"

namespace kz {

namespace {

// One byte per pixel of the window; content smaller than a pixel sets its pixel once per
// frame, painter and pass, so a dense block costs at most one dot per pixel. UI thread only.
struct OccupancyGrid {
    std::vector<uint8_t> cells;
    int32_t width = 0, height = 0;
    uint64_t key = 0;
    bool used = false;

    void prepare(int32_t w, int32_t h, uint64_t k) {
        // The same size and key keep the pixels already taken, so inserts drawn one after another
        // in a pass share them.
        if (used && w == width && h == height && k == key) return;
        width = w;
        height = h;
        key = k;
        used = true;
        cells.assign(size_t(w) * size_t(h), 0);
    }
    // True when the pixel was free (and is now taken).
    bool take(double x, double y) {
        // The negated tests turn away NaN, and all bounds are checked before the casts. A point
        // outside the window reads as taken, so the caller skips it.
        if (!(x >= 0) || !(y >= 0) || x >= width || y >= height) return false;
        uint8_t& c = cells[size_t(int32_t(x)) + size_t(int32_t(y)) * size_t(width)];
        if (c) return false;
        c = 1;
        return true;
    }
};

// Scratch cells cleared at the start of every insert drawn; no value survives between calls.
OccupancyGrid& occupancy() {
    static OccupancyGrid grid;
    return grid;
}

int32_t windowCells(double v) {
    // Also catches NaN; at least one cell per side keeps the grid from being empty.
    if (!(v >= 1)) return 1;
    if (v > 65536) return 65536;
    return int32_t(v);
}

double span(const Box& b) { return std::max(b.xmax - b.xmin, b.ymax - b.ymin); }

} // namespace

bool insertDrawnAsDot(const Editor& ed, const Entity& insert, Vec2& corner) {
    const Box ext = entityExtents(insert);
    if (!ext.valid() || !(span(ext) * ed.viewScale < 1.5)) return false;
    const Vec2 c = ed.worldToScreen({(ext.xmin + ext.xmax) / 2, (ext.ymin + ext.ymax) / 2});
    corner = {c.x - 0.7, c.y - 0.7};
    return true;
}

void drawInsert(const Editor& ed, Painter& p, const Entity& insert, uint32_t color, double width) {
    double scale = ed.viewScale;
    Vec2 corner;
    if (insertDrawnAsDot(ed, insert, corner)) {
        p.fillRect(corner.x, corner.y, kInsertDotPx, kInsertDotPx, color);
        return;
    }
    Box ext = entityExtents(insert);
    bool highlight = width >= 3.0;
    // A 20 unit insert at scale 2 is 40 pixels and gets the annotation factor; at scale 4 it is 80
    // and keeps its true size. Culling and thinning are off while scaling, because the content's
    // boxes describe it unscaled.
    bool symbolScaling = ed.paperSpace.annotationFactor != 1.0 && ext.valid() && span(ext) * scale < 60;

    const std::vector<Box>* boxes = nullptr;
    const std::vector<Entity>& content = insertEntitiesCached(insert, &boxes);
    bool decimate = !symbolScaling && (!highlight || content.size() > 3000);
    // The highlight flag is already taken from the width passed in, so a thinner pen does not
    // change the colours chosen below.
    if (highlight && content.size() > 3000) width = std::min(2.5, width);

    Box view = ed.viewRect();
    // Boxes are looked up by the content's index, so they serve only when there is one per entity.
    bool haveBoxes = boxes && boxes->size() == content.size();
    // An insert wholly inside the view has nothing to cull, which saves a test per entity.
    bool cull = !symbolScaling && haveBoxes && view.valid() &&
        !(ext.valid() && ext.xmin >= view.xmin && ext.xmax <= view.xmax && ext.ymin >= view.ymin &&
          ext.ymax <= view.ymax);

    OccupancyGrid& grid = occupancy();
    if (decimate) {
        uint64_t painterId = uint64_t(reinterpret_cast<uintptr_t>(&p));
        // The lowest bit separates the passes, so a highlight is not held back by pixels normal
        // drawing took.
        uint64_t key = ((ed.frameState.counter * 1000003ull) ^ painterId) * 2 + (highlight ? 1 : 0);
        grid.prepare(windowCells(ed.windowWidth), windowCells(ed.windowHeight), key);
    }

    Vec2 origin = insert.vertices.empty() ? Vec2{} : insert.vertices[0].xy();
    for (size_t i = 0; i < content.size(); ++i) {
        const Entity& c = content[i];
        const Box* b = haveBoxes ? &(*boxes)[i] : nullptr;
        if (cull && b->valid() && !b->intersects(view)) continue;
        // Texts go on to drawEntity, which draws them as text or leaves them out.
        if (decimate && c.type != EntText) {
            Box own = b ? *b : entityExtents(c);
            if (own.valid() && span(own) * scale < 1.2) {
                Vec2 s = ed.worldToScreen({(own.xmin + own.xmax) / 2, (own.ymin + own.ymax) / 2});
                // Truncation goes towards zero, so a centre at -0.4 still counts in column 0,
                // while -1.2 is outside.
                double ix = std::trunc(s.x), iy = std::trunc(s.y);
                if (!grid.take(ix, iy)) continue;
                if (highlight) p.fillRect(s.x - 1, s.y - 1, 2.0, 2.0, color);
                else p.fillRect(s.x - 0.5, s.y - 0.5, 1.0, 1.0, aciColor(ed.doc.colorOf(c)));
                continue;
            }
        }
        uint32_t col = highlight ? color : aciColor(ed.doc.colorOf(c));
        double w = highlight ? width : ed.entityPenWidth(c);
        if (symbolScaling) {
            // The content comes from a cache, so the scaling about the insertion point is done on
            // a copy.
            Entity scaled = c;
            scaled.scale(origin, ed.paperSpace.annotationFactor);
            drawEntity(ed, p, scaled, col, w);
        } else {
            drawEntity(ed, p, c, col, w);
        }
    }
}

} // namespace kz
