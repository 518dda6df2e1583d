/*
 * Answers which boxes a surface draws within an area from a memo held by the editor, and collects
 * them anew only when no entry fits. A request first gets a hash of what the boxes depend on, kept
 * per surface until the document stamp moves. It then looks for an entry with that hash, the same
 * surface and piece, and an area that holds the one asked for. A miss collects boxes for a wider
 * area and stores them; either way the result is filtered to the requested area before old entries
 * are let go.
 */
#include "core/document/view/surface_box_memo.h"

#include <algorithm>
#include <cmath>

#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
#include "core/document/model/surface_style.h"
#include "core/document/view/elevation_map_cache.h"
#include "core/document/view/surface_boxes.h"
#include "core/geometry/base/fnv_hash.h"
#include "core/geometry/tin/surface.h"

namespace kz {

namespace {

// The mesh's content hash: the one the elevation map took of this record at this stamp, when it
// did (the sheet's view draws the surface just before its boxes are asked for), else read now.
uint64_t meshContent(const Editor& ed, const Surface& s) {
    // Counts and buffer addresses must match as well as the stamp, so a mesh whose vectors were
    // replaced or resized under the same stamp is hashed anew.
    if (ed.elevationMaps)
        for (const ElevationMap& m : ed.elevationMaps->maps)
            if (m.surface == &s && m.surfaceId == s.id && m.checked && m.checkedAtStamp == ed.documentStamp &&
                m.vertexCount == s.vertices.size() && m.indexCount == s.triangles.size() &&
                m.vertexData == s.vertices.data() && m.indexData == s.triangles.data())
                return m.contentHash;
    return surfaceContentHash(s);
}

// Shared edges count as held; a NaN coordinate in either box gives false.
bool holds(const Box& outer, const Box& inner) {
    return outer.xmin <= inner.xmin && outer.ymin <= inner.ymin && outer.xmax >= inner.xmax &&
        outer.ymax >= inner.ymax;
}

// The inputs of the surface, read again only when the drawing's stamp moved since they were.
uint64_t checkedInputs(Editor& ed, SurfaceBoxMemo& m, const Surface& s) {
    for (SurfaceBoxMemo::Checked& c : m.checked)
        if (c.surface == &s && c.surfaceId == s.id) {
            // Anything that goes into the hash must move documentStamp when it changes: within one
            // stamp the stored value is returned without looking at the surface.
            if (c.stamp != ed.documentStamp) {
                c.inputs = surfaceBoxInputs(ed, s);
                c.stamp = ed.documentStamp;
            }
            return c.inputs;
        }
    // The record added first goes, however recently it was used. That costs only another hashing:
    // the same content gives the same hash, so the surface's box entries still match.
    if (m.checked.size() >= 4 * kSurfaceBoxMemoEntries) m.checked.erase(m.checked.begin());
    m.checked.push_back({&s, s.id, ed.documentStamp, surfaceBoxInputs(ed, s)});
    return m.checked.back().inputs;
}

// Lets the least recently used entries go past the count and the boxes they may hold; `keep`
// stays.
void trim(SurfaceBoxMemo& m, size_t keep) {
    for (;;) {
        size_t total = 0;
        for (const SurfaceBoxMemo::Entry& e : m.entries) total += e.boxes.size();
        // A single entry stays even when its boxes alone exceed the limit.
        if (m.entries.size() <= 1 || (m.entries.size() <= kSurfaceBoxMemoEntries && total <= kSurfaceBoxMemoBoxes))
            return;
        size_t oldest = m.entries.size();
        for (size_t i = 0; i < m.entries.size(); ++i)
            if (i != keep && (oldest == m.entries.size() || m.entries[i].used < m.entries[oldest].used)) oldest = i;
        if (oldest == m.entries.size()) return;
        m.entries.erase(m.entries.begin() + std::ptrdiff_t(oldest));
        // Erasing moves later entries down by one: with keep 3 and oldest 1, the kept entry is now
        // at 2.
        if (oldest < keep) --keep;
    }
}

} // namespace

// Whatever the collected boxes depend on must be hashed here, or a change to it would leave old
// boxes in use.
uint64_t surfaceBoxInputs(Editor& ed, const Surface& s) {
    const Document& doc = ed.doc;
    const SurfaceStyle& st = doc.surfaceStyleOf(s);
    FnvWords h;
    h.i64(s.id);
    h.u64(s.vertices.size());
    h.u64(s.triangles.size());
    // The colours, the triangles' edges and the vertices' elevations read the whole mesh; the
    // rest reads only the lines hashed below.
    if (s.showElevationColours || s.showTriangles || st.showVertexElevations) h.u64(meshContent(ed, s));
    for (double v : {s.gridOriginX, s.gridOriginY, s.gridCell}) h.f64(v);
    h.i64(s.gridColumns);
    h.i64(s.gridRows);
    h.u64(s.gridCells.size());
    for (bool b : {s.showTriangles, s.showContours, s.showBorder, s.showElevationColours, surfaceShown(doc, s),
                   st.labelMajorContours, st.showVertexElevations})
        h.byte(b ? 1 : 0);
    h.f64(st.labelHeight);
    h.f64(doc.labelTextHeight());
    h.i64(st.labelDecimals());
    h.i64(st.vertexElevationDecimals);
    h.u64(s.borderEdges.size());
    const size_t nv = s.vertices.size();
    for (const auto& e : s.borderEdges) {
        // The casts to uint32_t stop a negative second index from spreading its sign over the
        // first: (1, -1) gives 0x00000001ffffffff.
        h.u64(uint64_t(uint32_t(e.first)) << 32 | uint32_t(e.second));
        for (int32_t v : {e.first, e.second})
            if (v >= 0 && size_t(v) < nv) {
                h.f64(s.vertices[size_t(v)].x);
                h.f64(s.vertices[size_t(v)].y);
            }
    }
    h.u64(s.contours.size());
    for (const Contour& c : s.contours) {
        h.f64(c.level);
        h.byte(c.major ? 1 : 0);
        static_assert(sizeof(Vec2) == 16);
        h.u64(c.points.size());
        // Points are hashed as raw 8-byte words, two per point, so 5 points make 10 words; this
        // relies on the size asserted above.
        h.u64(laneWordsHash(reinterpret_cast<const unsigned char*>(c.points.data()), 2 * c.points.size()));
    }
    h.u64(s.contourLabels.size());
    for (const ContourLabel& l : s.contourLabels)
        for (double v : {l.x, l.y, l.level, l.angle}) h.f64(v);
    return h.value;
}

// Appends to out without clearing it; an area that is not valid adds nothing.
void surfaceDrawnBoxes(Editor& ed, const Surface& s, const Box& area, double piece, std::vector<Box>& out) {
    if (!area.valid()) return;
    SurfaceBoxMemo& m = *ed.surfaceBoxes;
    const uint64_t inputs = checkedInputs(ed, m, s);
    ++m.uses;
    size_t at = m.entries.size();
    for (size_t i = 0; i < m.entries.size() && at == m.entries.size(); ++i) {
        const SurfaceBoxMemo::Entry& e = m.entries[i];
        if (e.surface == &s && e.surfaceId == s.id && e.inputs == inputs && e.piece == piece && holds(e.area, area))
            at = i;
    }
    if (at == m.entries.size()) {
        // A moved entry of this surface and piece gives its place to the new one.
        for (size_t i = 0; i < m.entries.size(); ++i)
            if (m.entries[i].surface == &s && m.entries[i].surfaceId == s.id && m.entries[i].piece == piece &&
                m.entries[i].inputs != inputs) {
                // Entries with the current inputs stay, since they may serve another area.
                m.entries.erase(m.entries.begin() + std::ptrdiff_t(i));
                break;
            }
        // A quarter of the size is added on each side: 0 to 100 becomes -25 to 125, so a view
        // moved by up to 25 still hits. If the margin is not finite, the area is taken as it is.
        const double gx = (area.xmax - area.xmin) / 4, gy = (area.ymax - area.ymin) / 4;
        SurfaceBoxMemo::Entry e;
        e.surface = &s;
        e.surfaceId = s.id;
        e.inputs = inputs;
        e.piece = piece;
        e.area = std::isfinite(gx) && std::isfinite(gy)
            ? Box{area.xmin - gx, area.ymin - gy, area.xmax + gx, area.ymax + gy}
            : area;
        surfaceDrawnBoxes(ed.doc, s, e.area, piece, e.boxes);
        ++m.builds;
        m.entries.push_back(std::move(e));
        at = m.entries.size() - 1;
    }
    m.entries[at].used = m.uses;
    for (const Box& b : m.entries[at].boxes)
        if (b.intersects(area)) out.push_back(b);
    // Trimming comes last because erasing shifts positions, and at is not used after it.
    trim(m, at);
}

} // namespace kz
