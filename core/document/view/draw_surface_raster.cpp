// The plan elevation map of a surface: one hill-shaded image when the painter takes images (the
// model view over its drawing area, a sheet view on the screen over its part of the drawing
// area), else slightly enlarged flat triangles (output of sheet views).
#include <algorithm>
#include <cmath>

#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
#include "core/document/model/surface_style.h"
#include "core/document/view/elevation_ramp.h"
#include "core/document/view/background/background_frames.h"
#include "core/document/view/background/elevation_aside.h"
#include "core/document/view/background/undo_baseline_source.h"
#include "core/document/view/elevation_map_cache.h"
#include "core/geometry/tin/surface.h"
#include "core/paint/painter.h"

namespace kz {

namespace {

constexpr double kMaxRasterPixels = 39999999;

bool outside(const Box& view, Vec3 a, Vec3 b, Vec3 c) {
    return std::max({a.x, b.x, c.x}) < view.xmin || std::min({a.x, b.x, c.x}) > view.xmax ||
        std::max({a.y, b.y, c.y}) < view.ymin || std::min({a.y, b.y, c.y}) > view.ymax;
}

bool validTriangle(const Surface& s, size_t t) {
    const size_t n = s.vertices.size();
    for (size_t k = 0; k < 3; ++k)
        if (s.triangles[t + k] < 0 || static_cast<size_t>(s.triangles[t + k]) >= n) return false;
    return true;
}

} // namespace

void Editor::drawSurfaceRaster(Painter& painter, const Surface& surface, int32_t /*mode*/) {
    if (surface.vertices.empty() || surface.triangles.size() < 3) return;
    const SurfaceStyle& style = doc.surfaceStyleOf(surface);
    // Hillshade stretches the normals by three times the 3D view's exaggeration.
    const double zfactor = std::max(3 * cam3dExaggeration, 1.0);
    const double opacity = std::isnan(style.elevationMapOpacity) ? 1.0 : style.elevationMapOpacity;

    if (!viewAnchored || paperSpace.viewImages) {
        const Box area = viewAnchored ? paperSpace.viewImageArea : drawingArea();
        // A sheet view wholly outside the drawing area shows nothing of it.
        if (viewAnchored && !(area.xmax > area.xmin && area.ymax > area.ymin)) return;
        const double b = std::clamp(painter.scale(), 1.0, 4.0);
        const double w = std::ceil((area.xmax - area.xmin) * b), h = std::ceil((area.ymax - area.ymin) * b);
        if (w > 0 && h > 0 && w * h <= kMaxRasterPixels) {
            ElevationMapView v;
            v.transform.centre = viewCenter;
            v.transform.scale = viewScale;
            v.transform.rotation = planRotation;
            v.transform.anchor = projAnchored ? projAnchor
                : viewAnchored               ? viewAnchor
                                             : Vec2{(area.xmin + area.xmax) / 2, (area.ymin + area.ymax) / 2};
            v.transform.origin = {area.xmin, area.ymin};
            v.transform.deviceScale = b;
            v.width = static_cast<int32_t>(w);
            v.height = static_cast<int32_t>(h);
            v.scheme = style.colorScheme;
            v.bands = style.elevationBands;
            v.shading = std::isnan(style.reliefShading) ? 0.0 : style.reliefShading;
            v.zfactor = zfactor;
            v.alpha = static_cast<uint32_t>(std::clamp(std::trunc(255 * opacity + 0.5), 25.0, 255.0));
            if (!elevationMaps) elevationMaps = std::make_shared<ElevationMapCache>();
            ElevationMapCache& cache = *elevationMaps;
            // While the main view moves (the quick image asked for), a scale it keeps no image
            // of shows the nearest kept one until the view rests.
            ElevationMap& map = cache.mapOf(surface);
            const uint64_t builds = cache.imageBuilds;
            // A large surface in the main view is drawn off the interface thread, unless the
            // user asked never to see a quick image.
            const bool aside = !viewAnchored && heavyMode != 2 && surface.triangles.size() / 3 >= cache.backgroundTriangles;
            map.aside = false;
            const std::vector<uint32_t>& pixels = aside
                ? updateElevationAside(cache, map, surface, v, documentStamp, backgroundFrames->worker,
                                       baselineSurface(*this, surface))
                : updateElevationMap(cache, map, surface, v, documentStamp, !viewAnchored && frameState.fastDraw);
            if (map.quickShown) frameState.quickShown = true;
            if (!viewAnchored && cache.imageBuilds != builds) frameState.madeAnew = true;
            if (painter.image(pixels.data(), v.width, v.height, area.xmin, area.ymin, w / b, h / b)) return;
        }
    }

    double zmin = 1e300, zmax = -1e300;
    for (const Vec3& vx : surface.vertices) {
        zmin = std::min(zmin, vx.z);
        zmax = std::max(zmax, vx.z);
    }
    const double zrange = std::max(zmax - zmin, 1e-9);
    const Box view = viewRect();
    const uint32_t alpha = static_cast<uint32_t>(std::clamp(std::trunc(255 * opacity), 25.0, 255.0));
    std::vector<Vec2> poly(3);
    for (size_t t = 0; t + 2 < surface.triangles.size(); t += 3) {
        if (!validTriangle(surface, t)) continue;
        const Vec3 a = surface.vertices[static_cast<size_t>(surface.triangles[t])];
        const Vec3 b = surface.vertices[static_cast<size_t>(surface.triangles[t + 1])];
        const Vec3 c = surface.vertices[static_cast<size_t>(surface.triangles[t + 2])];
        if (outside(view, a, b, c)) continue;
        poly[0] = worldToScreen(a.xy());
        poly[1] = worldToScreen(b.xy());
        poly[2] = worldToScreen(c.xy());
        const Vec2 mid = (poly[0] + poly[1] + poly[2]) / 3;
        // Each corner moves 0.6 pixels outwards so that neighbours overlap and no seams show.
        for (Vec2& p : poly) {
            const Vec2 d = p - mid;
            const double len = std::hypot(d.x, d.y);
            if (len > 1e-9) p += d * (0.6 / len);
        }
        painter.fillPolygon(poly, shadeTriangleColor(style, a, b, c, zmin, zrange, zfactor, alpha));
    }
}

} // namespace kz
