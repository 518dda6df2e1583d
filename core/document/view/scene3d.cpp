// The drawing in 3D: background, ground grid, the surfaces shaded into one depth-tested raster
// (or, where no raster can be made, filled back to front), their borders and contours, the 3D
// linework, COGO points and alignments.
#include <algorithm>
#include <cmath>
#include <numeric>
#include <string>
#include <utility>
#include <vector>

#include "core/document/editor/editor.h"
#include "core/document/model/aci_color.h"
#include "core/document/model/block_insert.h"
#include "core/document/model/document.h"
#include "core/document/model/entity_flat.h"
#include "core/document/model/entity_segments.h"
#include "core/document/view/draw_entity.h"
#include "core/document/view/elevation_map_cache.h"
#include "core/document/view/elevation_ramp.h"
#include "core/document/view/raster_occlusion.h"
#include "core/document/view/scene_raster.h"
#include "core/geometry/alignment/alignment.h"
#include "core/geometry/base/fnv_hash.h"
#include "core/geometry/base/split_ranges.h"
#include "core/geometry/tin/surface.h"
#include "core/host/process_state.h"
#include "core/paint/painter.h"
#include "core/geometry/base/geom2d.h"

namespace kz {

namespace {
// Rasters of this many pixels or more are not made; the surfaces are filled as polygons.
constexpr double kRasterLimit = 40000000.0;

// Per-vertex ramp parameters and light factors of one surface, with the key of what they were
// worked out from: they are reused while the mesh, its style's shading and the height scale stay.
struct Shading {
    // A fresh entry has key 0 and empty lists, so fillSurface also compares the list length with
    // the vertex count before reusing anything.
    uint64_t key = 0;
    std::vector<float> parameters, shades;
};

// Kept from frame to frame; every list shrinks again when its content has become much smaller.
struct SceneBuffers {
    DepthRaster raster;
    std::vector<Shading> shading;                    // per surface
    std::vector<std::vector<RasterVertex>> vertices; // per surface
};

// Content key of a surface's shading: its vertices and triangles, the style's ramp and relief and
// the height scale.
uint64_t shadingKey(const Surface& s, const SurfaceStyle& style, double zmin, double zrange, double zfactor) {
    // Every input that changes the shading has to go in here, or a changed surface would keep its
    // old shading. The number of colour bands is left out because it is applied pixel by pixel
    // during the fill.
    Fnv64 h;
    h.u64(surfaceContentHash(s));
    h.i64(style.colorScheme);
    h.f64(style.reliefShading);
    h.f64(zmin);
    h.f64(zrange);
    h.f64(zfactor);
    return h.value;
}

// Resizing downwards keeps the memory, so an oversized list is swapped for an empty one first. For
// n = 10000 that happens above a capacity of 85536. The swap loses the old contents, so callers
// must write every element afterwards.
template <class V> void fitTo(V& v, size_t n) {
    if (v.capacity() > 2 * n + 65536) V().swap(v);
    v.resize(n);
}

// Searching backwards from position 0 can only match at the start, which makes each test a prefix
// test. entityShown keeps entities on such layers out of the 3D scene.
bool placedInPlan(const std::string& layer) {
    return layer.rfind("PRF-", 0) == 0 || layer.rfind("SEC-", 0) == 0 || layer.rfind("VOL-", 0) == 0;
}

uint32_t rgbColor(int r, int g, int b) { return 0xff000000u | uint32_t(b) << 16 | uint32_t(g) << 8 | uint32_t(r); }

// One filled disc as a 16-gon.
void fillDisc(Painter& p, Vec2 c, double radius, uint32_t color) {
    std::vector<Vec2> ring(16);
    for (size_t k = 0; k < ring.size(); ++k) {
        const double a = kTwoPi * double(k) / double(ring.size());
        ring[k] = {c.x + radius * std::cos(a), c.y + radius * std::sin(a)};
    }
    p.fillPolygon(ring, color);
}

// Draws one frame and is then thrown away. World points are projected to raster positions with a
// depth, the surfaces are painted from these, and later linework is tested against the depths they
// left. The drawing steps pass results on through the fields below, so a step moved forward could
// read values not set yet.
class Scene {
public:
    // The editor, painter and isolation set are only referred to and must outlive the scene. A
    // null set means that nothing is isolated. buffers_ refers to a cache held by the process
    // state, so its memory and shading carry over to the next frame.
    Scene(Editor& ed, Painter& p, double x, double y, double w, double h, const std::set<int32_t>* isolation)
        : ed_(ed), doc_(ed.doc), p_(p), x_(x), y_(y), w_(w), h_(h), iso_(isolation), project_(ed.camera3d()),
          buffers_(processCache<SceneBuffers>(processState().sceneBuffers)) {}

    // The grid, drape and the alignments need the box from extents(); projecting the vertices
    // needs the scale from rasterSetUp(). Linework comes after the image because the image would
    // cover it, and because its hidden stretches are found from the finished depths.
    void draw() {
        p_.pushClip(x_, y_, w_, h_);
        background();
        extents();
        grid();
        rasterSetUp();
        f_ = std::max(3 * ed_.cam3dExaggeration, 1.0);
        firstPass();
        // The raster size was rounded up, so the image may reach slightly past the view, where the
        // clip cuts it: a width of 100.3 at scale 2 gives 201 pixels, drawn 100.5 wide.
        if (rasterOn_ && rasterised_)
            p_.image(buffers_.raster.colors.data(), buffers_.raster.width, buffers_.raster.height, x_, y_,
                     buffers_.raster.width / s_, buffers_.raster.height / s_);
        secondPass();
        entities();
        points();
        alignments();
        p_.popClip();
    }

private:
    bool passes(int32_t id) const { return !iso_ || (id != 0 && iso_->count(id)); }

    bool surfaceShown(const Surface& s) const {
        if (!passes(s.id)) return false;
        const Layer* l = doc_.findLayer(s.layer);
        return !l || l->on;
    }

    Vec2 screen(Vec3 p, double* depth = nullptr) const {
        const ScreenDepth d = project_(p);
        if (depth) *depth = d.depth;
        return d.at;
    }

    // A world point on the raster: position in raster pixels and depth.
    RasterVertex onRaster(Vec3 p) const {
        // back() undoes this mapping. With x_ = 10 and s_ = 2, a painter x of 35 becomes raster x
        // 50, and 50 / 2 + 10 is 35 again.
        const ScreenDepth d = project_(p);
        return {(d.at.x - x_) * s_, (d.at.y - y_) * s_, d.depth};
    }

    // The terrain hides linework only where it was painted into the raster.
    bool occluding() const { return rasterOn_ && rasterised_; }

    // Depth slack for linework lying on the terrain: two screen pixels' worth.
    double slack() const { return 2 / std::max(ed_.cam3dScale, 1e-9); }

    bool hidden(Vec3 p) const { return occluding() && rasterHides(buffers_.raster, onRaster(p), slack()); }

    // One line given on the raster, with the stretches behind the terrain left out.
    void segment(const RasterVertex& a, const RasterVertex& b) {
        if (!occluding()) {
            runs_.assign(1, {0.0, 1.0});
        } else {
            visibleRuns(buffers_.raster, a, b, slack(), runs_);
        }
        for (const auto& [t0, t1] : runs_) {
            // Raster and painter coordinates differ only by a scale and an offset, so a parameter
            // found on the raster marks the same place on the painter's line.
            const Vec2 p = back(a), q = back(b);
            p_.line(p.x + (q.x - p.x) * t0, p.y + (q.y - p.y) * t0, p.x + (q.x - p.x) * t1, p.y + (q.y - p.y) * t1);
        }
    }

    // A polyline given on the raster, with the stretches behind the terrain left out.
    void stroke(const std::vector<RasterVertex>& pts, bool closed) {
        if (pts.size() < 2) return;
        if (!occluding()) {
            std::vector<Vec2> out;
            out.reserve(pts.size());
            for (const RasterVertex& v : pts) out.push_back(back(v));
            p_.polyline(out, closed && out.size() >= 3);
            return;
        }
        std::vector<Vec2> piece;
        // Pieces run on across segments while nothing interrupts them. If one segment has runs
        // 0..0.4 and 0.7..1 and the next is fully visible, the first run is flushed alone and the
        // second grows to three points, so the line is not broken at the shared corner.
        auto flush = [&] {
            if (piece.size() >= 2) p_.polyline(piece, false);
            piece.clear();
        };
        auto at = [](const RasterVertex& a, const RasterVertex& b, double t) {
            return RasterVertex{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.depth + (b.depth - a.depth) * t};
        };
        // A closed line gets one more segment, from the last point back to the first through the
        // modulo below. Its pieces are still drawn open, since any of them may end at a hidden
        // stretch.
        const size_t n = pts.size(), segments = closed && n >= 3 ? n : n - 1;
        for (size_t k = 0; k < segments; ++k) {
            const RasterVertex &a = pts[k], &b = pts[(k + 1) % n];
            visibleRuns(buffers_.raster, a, b, slack(), runs_);
            for (const auto& [t0, t1] : runs_) {
                if (t0 > 0) flush();
                if (piece.empty()) piece.push_back(back(at(a, b, t0)));
                piece.push_back(back(at(a, b, t1)));
                if (t1 < 1) flush();
            }
            if (runs_.empty()) flush();
        }
        flush();
    }

    // A point at z = 0 takes the first surface's height there, or the scene's lowest height
    // outside it.
    Vec3 drape(Vec3 p) const {
        // A height of 0 is taken as none given, so a point really at 0 is moved too. The negated
        // comparison returns a NaN height unchanged.
        if (!(std::fabs(p.z) < 1e-12) || doc_.surfaces.empty()) return p;
        double z = 0;
        p.z = doc_.surfaces.front().elevationAt(p.xy(), z) ? z : box_.lo.z;
        return p;
    }

    void background() {
        for (int j = 0; j < 32; ++j) {
            const double t = j / 31.0;
            const uint32_t c = rgbColor(int(24 + (62 - 24) * t), int(30 + (72 - 30) * t), int(40 + (86 - 40) * t));
            // The extra unit of height overlaps the next band, which is painted over it, so
            // fractional band edges leave no gap.
            p_.fillRect(x_, y_ + j * h_ / 32, w_, h_ / 32 + 1, c);
        }
    }

    void extents() {
        box_ = ed_.extents3d();
        if (iso_) ed_.isolatedExtents3d(*iso_, box_);
        span_ = std::max(box_.hi.x - box_.lo.x, box_.hi.y - box_.lo.y);
    }

    void grid() {
        // The step is a power of ten, enlarged to 2 or 5 times that until the span holds at most
        // 16 steps: 700 starts at 10, passes 20 and ends at 50, which gives 14. The lower bound
        // keeps the logarithm finite for a scene without width.
        double step = std::pow(10.0, std::floor(std::log10(std::max(span_ / 8, 1e-6))));
        if (span_ / step > 16) step *= 2;
        if (span_ / step > 16) step *= 2.5;
        const double x0 = std::floor(box_.lo.x / step) * step - step, x1 = std::ceil(box_.hi.x / step) * step + step;
        const double y0 = std::floor(box_.lo.y / step) * step - step, y1 = std::ceil(box_.hi.y / step) * step + step;
        // Five percent of the height range below the lowest point keeps the grid clear of the
        // terrain.
        const double zg = box_.lo.z - 0.05 * (box_.hi.z - box_.lo.z);
        // A span that is not finite, or one of millions of steps, has no grid worth drawing.
        if (!std::isfinite(x0) || !std::isfinite(x1) || !std::isfinite(y0) || !std::isfinite(y1) ||
            (x1 - x0) / step > 10000 || (y1 - y0) / step > 10000)
            return;
        p_.setPen(0x5a8e7c6eu, 1, false);
        for (double gx = x0; gx <= x1 + 1e-9; gx += step) {
            const Vec2 a = screen({gx, y0, zg}), b = screen({gx, y1, zg});
            p_.line(a.x, a.y, b.x, b.y);
        }
        for (double gy = y0; gy <= y1 + 1e-9; gy += step) {
            const Vec2 a = screen({x0, gy, zg}), b = screen({x1, gy, zg});
            p_.line(a.x, a.y, b.x, b.y);
        }
    }

    void rasterSetUp() {
        s_ = std::clamp(p_.scale(), 1.0, 4.0);
        // clamp lets a NaN through, and this comparison turns it into 1.
        if (!(s_ >= 1)) s_ = 1;
        const double W = std::ceil(w_ * s_), H = std::ceil(h_ * s_);
        // A NaN or empty size fails these comparisons and leaves the raster off. So does 8000 by
        // 5000, which reaches the limit exactly. Resetting to 0 by 0 then empties the shared
        // raster, so no picture of an earlier frame remains.
        rasterOn_ = !ed_.viewAnchored && W > 0 && H > 0 && W * H < kRasterLimit;
        buffers_.raster.reset(rasterOn_ ? int32_t(W) : 0, rasterOn_ ? int32_t(H) : 0);
    }

    void firstPass() {
        size_t shown = 0;
        for (const Surface& s : doc_.surfaces) shown += surfaceShown(s);
        if (buffers_.vertices.size() > 2 * shown + 4) std::vector<std::vector<RasterVertex>>().swap(buffers_.vertices);
        buffers_.vertices.resize(doc_.surfaces.size());
        buffers_.shading.resize(doc_.surfaces.size());
        for (size_t i = 0; i < doc_.surfaces.size(); ++i) {
            const Surface& s = doc_.surfaces[i];
            std::vector<RasterVertex>& at = buffers_.vertices[i];
            Shading& shading = buffers_.shading[i];
            if (!surfaceShown(s)) {
                // A hidden surface keeps its place, so that indices still match the document, but
                // gives up its data.
                fitTo(at, 0);
                shading = Shading();
                continue;
            }
            // Projected even when nothing is filled, since the second pass draws the border from
            // these positions.
            projectVertices(s, at);
            if (s.showTriangles || s.showElevationColours) fillSurface(s, at, shading);
            else shading = Shading();
        }
    }

    void projectVertices(const Surface& s, std::vector<RasterVertex>& at) const {
        fitTo(at, s.vertices.size());
        const double x = x_, y = y_, sc = s_;
        // Each range writes only its own elements of a list sized beforehand, so the ranges may
        // run at the same time.
        splitRanges(s.vertices.size(), 65536, [&](size_t from, size_t to) {
            for (size_t i = from; i < to; ++i) {
                const ScreenDepth d = project_(s.vertices[i]);
                at[i] = {(d.at.x - x) * sc, (d.at.y - y) * sc, d.depth};
            }
        });
    }

    void fillSurface(const Surface& s, const std::vector<RasterVertex>& at, Shading& shading) {
        double zmin = 1e300, zmax = -1e300;
        for (const Vec3& v : s.vertices) {
            zmin = std::min(zmin, v.z);
            zmax = std::max(zmax, v.z);
        }
        const double zrange = s.vertices.empty() ? 1e-9 : std::max(zmax - zmin, 1e-9);
        const SurfaceStyle& style = doc_.surfaceStyleOf(s);
        // Per-vertex shading only serves the smooth fill, which the triangle lines rule out.
        const bool smooth = s.showElevationColours && !s.showTriangles;
        if (smooth) {
            const uint64_t key = shadingKey(s, style, zmin, zrange, f_);
            if (key != shading.key || shading.parameters.size() != s.vertices.size()) {
                vertexShading(s, style, zmin, zrange, f_, shading.parameters, shading.shades);
                shading.key = key;
            }
        } else {
            shading = Shading();
        }
        if (!rasterOn_) {
            polygons(s, at, style, zmin, zrange);
            return;
        }
        RasterMesh m;
        m.world = &s.vertices;
        m.at = &at;
        m.triangles = &s.triangles;
        m.parameters = smooth ? &shading.parameters : nullptr;
        m.shades = smooth ? &shading.shades : nullptr;
        m.style = &style;
        m.triangleLines = s.showTriangles;
        m.elevationMap = s.showElevationColours;
        m.zmin = zmin;
        m.zrange = zrange;
        m.zfactor = f_;
        // The call must stay first in the ||: the other way round, the first painted surface would
        // stop the rest from being painted. All surfaces share one raster, so its depths settle
        // which of them is in front.
        rasterised_ = rasterizeMesh(buffers_.raster, m) || rasterised_;
    }

    // Back to front by the sum of the corner depths.
    void polygons(const Surface& s, const std::vector<RasterVertex>& at, const SurfaceStyle& style, double zmin,
                  double zrange) {
        const size_t n = at.size(), count = s.triangles.size() / 3;
        std::vector<double> key(count, 0);
        std::vector<int32_t> order;
        order.reserve(count);
        for (size_t t = 0; t < count; ++t) {
            const int32_t* i = &s.triangles[3 * t];
            if (i[0] < 0 || i[1] < 0 || i[2] < 0 || size_t(i[0]) >= n || size_t(i[1]) >= n || size_t(i[2]) >= n)
                continue;
            key[t] = at[size_t(i[0])].depth + at[size_t(i[1])].depth + at[size_t(i[2])].depth;
            order.push_back(int32_t(t));
        }
        // Greater depth is nearer, so ascending sums paint the far triangles first: corner depths
        // 1, 2, 3 sum to 6 and go before 2, 3, 4 with 9. Equal sums keep the mesh order. The sort
        // covers one surface; several surfaces are painted in document order.
        std::stable_sort(order.begin(), order.end(),
                         [&](int32_t a, int32_t b) { return key[size_t(a)] < key[size_t(b)]; });
        std::vector<Vec2> tri(3);
        for (int32_t t : order) {
            const int32_t* i = &s.triangles[3 * size_t(t)];
            for (int k = 0; k < 3; ++k) tri[size_t(k)] = back(at[size_t(i[k])]);
            const uint32_t c = s.showElevationColours
                ? shadeTriangleColor(style, s.vertices[size_t(i[0])], s.vertices[size_t(i[1])],
                                     s.vertices[size_t(i[2])], zmin, zrange, f_, 255)
                : 0xff251f1bu;
            p_.fillPolygon(tri, c);
            if (s.showTriangles) {
                p_.setPen(0xff5e5046u, 0.7, false);
                p_.polyline(tri, true);
            }
        }
    }

    // A raster position back in the painter's coordinates.
    Vec2 back(const RasterVertex& v) const { return {v.x / s_ + x_, v.y / s_ + y_}; }

    void secondPass() {
        const bool dragging = ed_.mouseDrag.orbit || ed_.mouseDrag.panning;
        for (size_t i = 0; i < doc_.surfaces.size(); ++i) {
            const Surface& s = doc_.surfaces[i];
            if (!surfaceShown(s)) continue;
            const std::vector<RasterVertex>& at = buffers_.vertices[i];
            if (s.showBorder) {
                p_.setPen(0xc8f0ebebu, 1.4, false);
                for (const auto& [a, b] : s.borderEdges) {
                    if (a < 0 || b < 0 || size_t(a) >= at.size() || size_t(b) >= at.size()) continue;
                    segment(at[size_t(a)], at[size_t(b)]);
                }
            }
            if (s.showContours) contours(s, dragging);
        }
    }

    void contours(const Surface& s, bool dragging) {
        const SurfaceStyle& style = doc_.surfaceStyleOf(s);
        const bool map = s.showElevationColours;
        const uint32_t major = style.majorColor > 0 ? aciColor(style.majorColor) : map ? 0xeb142846u : 0xff3f85cdu;
        const uint32_t minor = style.minorColor > 0 ? aciColor(style.minorColor) : map ? 0x96223446u : 0xff465f78u;
        // From 4000 contours on, the minor ones are left out while the view is being dragged.
        const bool skipMinor = s.contours.size() > 3999 && dragging;
        std::vector<RasterVertex> kept;
        for (const Contour& c : s.contours) {
            if (!c.major && skipMinor) continue;
            kept.clear();
            for (size_t k = 0; k < c.points.size(); ++k) {
                const RasterVertex q = onRaster({c.points[k].x, c.points[k].y, c.level});
                // Points no more than 0.7 screen pixels from the last kept one, summed over x and
                // y, are dropped; at s_ = 2 that is 1.4 raster pixels. The first and last point
                // always stay, so the line keeps its ends.
                if (kept.empty() || k + 1 == c.points.size() ||
                    std::fabs(q.x - kept.back().x) + std::fabs(q.y - kept.back().y) > 0.7 * s_)
                    kept.push_back(q);
            }
            if (kept.size() < 2) continue;
            p_.setPen(c.major ? major : minor, c.major ? 1.4 : 0.9, false);
            stroke(kept, false);
        }
    }

    bool entityShown(const Entity& e, bool solidSet) const {
        if (!doc_.isVisible(e) || placedInPlan(e.layer)) return false;
        // Under isolation the setting for 2D entities is not consulted: flat ones show unless the
        // set also holds something solid.
        if (iso_) {
            if (!passes(e.id)) return false;
            return !(solidSet && isFlat(e));
        }
        return !isFlat(e) || processState().show2dIn3d || doc_.surfaces.empty();
    }

    // Whether the isolation set holds a surface or a non-flat entity (flat ones then stay out).
    bool solidIsolation() const {
        if (!iso_) return false;
        // Only the id is tested, so a surface on a switched-off layer still counts as solid.
        for (const Surface& s : doc_.surfaces)
            if (passes(s.id)) return true;
        for (const Entity& e : doc_.entities)
            if (passes(e.id) && !isFlat(e)) return true;
        return false;
    }

    void polyline3d(const std::vector<Vec3>& pts, bool closed) {
        std::vector<RasterVertex> out;
        out.reserve(pts.size());
        // Only the vertices are draped; between them the line runs straight, and stroke leaves out
        // what then falls behind the terrain.
        for (const Vec3& v : pts) out.push_back(onRaster(drape(v)));
        stroke(out, closed);
    }

    void curve(const Entity& e) {
        if (e.vertices.empty()) return;
        const Vec3 c = e.vertices[0];
        double a0 = 0, sweep = kTwoPi;
        if (e.type == EntArc) {
            a0 = e.angle1;
            sweep = arcSweep(e);
        }
        std::vector<RasterVertex> out;
        // 48 steps need 49 points. A full circle therefore ends on its starting angle and looks
        // closed even when e.closed is not set.
        for (int n = 0; n <= 48; ++n) {
            const double a = a0 + n * sweep / 48;
            Vec3 q{c.x + e.radius * std::cos(a), c.y + e.radius * std::sin(a), c.z};
            out.push_back(onRaster(drape(q)));
        }
        stroke(out, e.closed);
    }

    void insert(const Entity& e) {
        // All parts take the height of the insert's first vertex; a height of 0 lets drape set
        // each segment end on the terrain by itself.
        const double z = e.vertices.empty() ? 0 : e.vertices[0].z;
        for (const Entity& part : explodeInsert(e))
            for (const Segment& sg : entitySegments(part)) {
                segment(onRaster(drape({sg.a.x, sg.a.y, z})), onRaster(drape({sg.b.x, sg.b.y, z})));
            }
    }

    // Needs at least one vertex, which the caller checks; with none the mean would divide by zero.
    void tower(const Entity& e) {
        double sx = 0, sy = 0;
        for (const Vec3& v : e.vertices) {
            sx += v.x;
            sy += v.y;
        }
        const double n = double(e.vertices.size());
        const Vec3 base = drape({sx / n, sy / n, e.vertices[0].z});
        // For a span of 1000 and an exaggeration of 2 this is 60 / 2 = 30. The bounds give a small
        // scene at least 25 before the division and stop an exaggeration near 0 from blowing the
        // height up.
        const double rise = std::max(0.06 * span_, 25.0) / std::max(ed_.cam3dExaggeration, 0.2);
        const Vec2 a = screen(base), b = screen({base.x, base.y, base.z + rise});
        p_.setPen(0xffff78dcu, 2.4, false);
        p_.line(a.x, a.y, b.x, b.y);
    }

    void entities() {
        const bool solidSet = solidIsolation();
        const uint32_t selected = processState().uiPalette.grip; // the selection colour
        for (const Entity& e : doc_.entities) {
            if (!entityShown(e, solidSet)) continue;
            const uint32_t color = !iso_ && ed_.selection.count(e.id) ? selected : aciColor(doc_.colorOf(e));
            p_.setPen(color, 1.4, false);
            switch (e.type) {
            case EntText: {
                const double size = e.height * ed_.cam3dScale;
                // Text under 5 units high is skipped, and so is a NaN size, which a plain size < 5
                // would let through.
                if (!(size >= 5) || e.vertices.empty()) break;
                const Vec2 at = screen(drape(e.vertices[0]));
                p_.text(at.x, at.y, e.text, std::min(size, 60.0), 0, color);
                break;
            }
            case EntPoint:
                if (!e.vertices.empty()) fillDisc(p_, screen(drape(e.vertices[0])), 2.5, color);
                break;
            case EntDimension: break;
            case EntHatch:
                for (const std::vector<Vec2>& loop : e.loops) {
                    std::vector<Vec3> ring;
                    ring.reserve(loop.size());
                    // Loops carry no height, so 0 is given and drape finds one.
                    for (Vec2 q : loop) ring.push_back({q.x, q.y, 0});
                    polyline3d(ring, true);
                }
                break;
            case EntInsert: insert(e); break;
            case EntCircle:
            case EntArc: curve(e); break;
            default:
                polyline3d(e.vertices, e.closed);
                if (e.type == EntPolyline && e.closed && !e.vertices.empty() && e.layer == "LT-TORRES") tower(e);
                break;
            }
        }
    }

    void points() {
        const bool styled = doc_.points.size() <= 400;
        for (const CogoPoint& pt : doc_.points) {
            if (!passes(pt.id)) continue;
            // Tests the same position that is drawn; with no painted terrain no point is dropped.
            if (hidden({pt.easting, pt.northing, pt.elevation})) continue;
            const Vec2 q = screen({pt.easting, pt.northing, pt.elevation});
            if (styled) {
                const PointStyle& st = doc_.pointStyleOf(pt);
                drawPointSymbol(p_, st.marker, q.x, q.y, std::max(0.75 * st.size, 4.0),
                                st.markerColor != 0 ? aciColor(st.markerColor) : 0xff00dcffu);
            } else {
                p_.fillRect(q.x - 0.8, q.y - 0.8, 1.6, 1.6, 0x825ae6ffu);
            }
        }
    }

    void alignments() {
        const double lift = 0.05 * (box_.hi.z - box_.lo.z);
        for (const Alignment& al : doc_.alignments) {
            if (!passes(al.id)) continue;
            const double from = al.startStation, to = al.endStation(), length = to - from;
            // A length of 3000 is sampled every 10, one of 60 every 0.5, the smallest step. The
            // lower bound also keeps the loop advancing when the length is 0.
            const double step = std::max(length / 300, 0.5);
            if (!std::isfinite(length) || length / step > 1e6) continue;
            std::vector<RasterVertex> line;
            for (double st = from; st <= to + 1e-9; st += step) {
                Vec2 q;
                // A station without a position is skipped, and the line joins its neighbours
                // directly.
                if (!al.pointAtStation(st, 0, q)) continue;
                double z = 0;
                if (!al.gradeElevationAt(st, z) && !(!doc_.surfaces.empty() && doc_.surfaces.front().elevationAt(q, z)))
                    z = box_.lo.z;
                line.push_back(onRaster({q.x, q.y, z + lift}));
            }
            if (line.size() < 2) continue;
            // The wide dark line must come first: the narrow bright one on top leaves it showing
            // as an outline.
            p_.setPen(0xff1e3c14u, 4.5, false);
            stroke(line, false);
            p_.setPen(0xff96ff5au, 2.2, false);
            stroke(line, false);
        }
    }

    Editor& ed_;
    const Document& doc_;
    Painter& p_;
    double x_, y_, w_, h_;
    const std::set<int32_t>* iso_;
    OrbitProjector project_;
    SceneBuffers& buffers_;
    Box3 box_;
    // s_ is raster pixels per painter unit, f_ the height scale used for shading; both hold 1
    // until draw() sets them.
    double span_ = 0, s_ = 1, f_ = 1;
    // rasterOn_ says that a raster exists, rasterised_ that a surface was painted into it. Both
    // are needed before linework can be hidden.
    bool rasterOn_ = false, rasterised_ = false;
    std::vector<std::pair<double, double>> runs_; // visible stretches of one segment, reused
};

} // namespace

void Editor::build3dScene(Painter& painter, double x, double y, double w, double h,
                          const std::set<int32_t>* isolation) {
    Scene(*this, painter, x, y, w, h, isolation).draw();
}

void Editor::draw3dMainView(Painter& painter) {
    const Box a = drawingArea();
    // An area turned inside out becomes size 0, for which no raster is made.
    build3dScene(painter, a.xmin, a.ymin, std::max(0.0, a.xmax - a.xmin), std::max(0.0, a.ymax - a.ymin), nullptr);
}

} // namespace kz
