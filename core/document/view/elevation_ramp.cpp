/*
 * Turns heights and surface normals into colours and brightness for elevation images. A height or
 * slope becomes a parameter from 0 to 1, a fixed table of colour stops turns that into a colour,
 * and the normal gives a factor that brightens or darkens it. The flat path does all this at once
 * for one triangle, while the vertex path stores parameter and factor per vertex, so that the
 * colour can be looked up later for each pixel. The vertex path runs as parallel passes, each
 * reading what the one before it wrote, so their order is fixed. Nothing is kept between calls.
 */
#include "core/document/view/elevation_ramp.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/document/model/surface_style.h"
#include "core/document/view/elevation_raster.h"
#include "core/geometry/base/split_ranges.h"
#include "core/geometry/tin/surface.h"

namespace kz {

namespace {

struct Rgb {
    int r, g, b;
};

// Seven stops make six equal spans over 0..1; the constants 6 and 5 in rampColor rest on that
// number.
struct RampRow {
    const char* name;
    Rgb stops[7];
};

// The position of a row is its scheme number, so reordering rows changes what a stored scheme
// shows, and the slope ramp has to stay at index kSlopeRamp.
constexpr RampRow kRamps[kRampCount] = {
    {"Hipsometrico",
     {{38, 104, 82}, {70, 148, 84}, {148, 180, 92}, {222, 206, 120}, {196, 148, 92}, {150, 104, 78}, {236, 232, 226}}},
    {"Azul-vermelho",
     {{40, 60, 170}, {40, 130, 230}, {60, 200, 220}, {90, 200, 90}, {240, 220, 70}, {240, 140, 40}, {200, 40, 40}}},
    {"Terra",
     {{70, 50, 30}, {110, 80, 45}, {150, 115, 70}, {185, 150, 100}, {210, 185, 140}, {232, 214, 180}, {250, 244, 230}}},
    {"Cinza",
     {{40, 40, 40}, {75, 75, 75}, {110, 110, 110}, {145, 145, 145}, {180, 180, 180}, {210, 210, 210}, {240, 240, 240}}},
    {"Relevo natural",
     {{52, 96, 62}, {86, 132, 70}, {140, 160, 88}, {176, 160, 112}, {150, 122, 96}, {156, 150, 146}, {244, 244, 246}}},
    {"Satelite",
     {{34, 58, 40}, {48, 78, 46}, {74, 96, 54}, {104, 108, 66}, {128, 112, 80}, {150, 134, 108}, {188, 180, 164}}},
    {"Arido",
     {{120, 92, 60},
      {158, 118, 74},
      {190, 146, 92},
      {212, 174, 116},
      {226, 196, 146},
      {236, 216, 178},
      {246, 236, 214}}},
    {"Atlas (carta)",
     {{172, 208, 165},
      {148, 191, 139},
      {189, 204, 150},
      {225, 228, 181},
      {222, 198, 152},
      {202, 170, 132},
      {236, 228, 220}}},
    {"Declividade",
     {{56, 142, 72}, {124, 180, 76}, {198, 210, 80}, {246, 206, 70}, {244, 152, 56}, {226, 92, 50}, {176, 40, 44}}},
};

const RampRow& rampOf(int32_t scheme) { return kRamps[scheme >= 0 && scheme < kRampCount ? scheme : 0]; }

// Each channel must already lie in 0..255, as a larger value would spill into the next one.
uint32_t packRgb(int r, int g, int b) {
    return 0xff000000u | static_cast<uint32_t>(b) << 16 | static_cast<uint32_t>(g) << 8 | static_cast<uint32_t>(r);
}

// A shade above 1 can push a channel out of its byte: 200 at 1.35 gives 270, held at 255.
int scaled(uint32_t channel, double shade) { return std::min(255, static_cast<int>(channel * shade)); }

} // namespace

const char* rampName(int32_t scheme) { return rampOf(scheme).name; }

uint32_t rampColor(int32_t scheme, int32_t bands, double t) {
    const RampRow& ramp = rampOf(scheme);
    // NaN is replaced first because clamp would let it through, and converting it to an integer
    // below would be undefined.
    t = std::clamp(std::isnan(t) ? 0.0 : t, 0.0, 1.0);
    if (bands > 0) {
        // Moves t to the centre of its class: with 5 bands, 0.35 lies in class 1 and becomes 0.3.
        // A t of exactly 1 lands in a sixth class at 1.1, which is why the top takes the last stop
        // directly.
        t = (std::floor(t * bands) + 0.5) / bands;
        if (t >= 1) return packRgb(ramp.stops[6].r, ramp.stops[6].g, ramp.stops[6].b);
    }
    const double s = t * 6;
    // The limit of 5 keeps k + 1 inside the table: t = 1 gives s = 6, k = 5 and f = 1, exactly the
    // last stop. In between, t = 0.25 gives k = 1 and f = 0.5, so the grey ramp's 75 and 110 mix
    // to 92.
    const int k = std::min(static_cast<int>(s), 5);
    const double f = s - k;
    const Rgb a = ramp.stops[k], b = ramp.stops[k + 1];
    auto mix = [f](int p, int q) { return static_cast<int>(p + (q - p) * f); };
    return packRgb(mix(a.r, b.r), mix(a.g, b.g), mix(a.b, b.b));
}

// The cross product is left unnormalised: its length is twice the triangle's area, which is what
// weights the sums in vertexShading by area.
Vec3 upNormal(Vec3 a, Vec3 b, Vec3 c) {
    const Vec3 e1 = b - a, e2 = c - a;
    Vec3 n{e1.y * e2.z - e2.y * e1.z, e1.z * e2.x - e2.z * e1.x, e1.x * e2.y - e1.y * e2.x};
    return n.z < 0 ? n * -1 : n;
}

// shade = 1 + k (0.68 max(L, 0) - 0.58), L the cosine to the light (-0.5, 0.5, 0.7071) of the
// normal with its horizontal part stretched by the height factor.
double hillShade(Vec3 n, double shading, double zfactor) {
    double k = shading > 0 ? shading : 0;
    // The stretch uses the shading before it is capped at 3 on the next line, so a shading of 5
    // still steepens the relief fivefold while its contrast stays at 3.
    const double h = k > 1 ? zfactor * k : zfactor;
    k = std::min(k, 3.0);
    const Vec3 m{n.x * h, n.y * h, n.z};
    const double len = std::sqrt(m.x * m.x + m.y * m.y + m.z * m.z);
    // A zero normal, as of a vertex without triangles, has no direction and stays unshaded; the
    // negated test catches a NaN length too.
    if (!(len >= 1e-18)) return 1;
    const double l = (-0.5 * m.x + 0.5 * m.y + 0.7071 * m.z) / len;
    // Level ground at shading 1 has l = 0.7071 and comes out at about 0.90, slightly darker than
    // the plain ramp colour.
    return std::clamp(1 + k * (0.68 * std::max(l, 0.0) - 0.58), 0.25, 1.35);
}

double slopeParameter(Vec3 n) {
    // Vertical faces would divide by zero, so they count as steepest; a zero normal ends here as
    // well.
    if (std::fabs(n.z) <= 1e-12) return 1;
    return std::min(std::sqrt(n.x * n.x + n.y * n.y) / std::fabs(n.z) / 0.6, 1.0);
}

uint32_t shadeTriangleColor(const SurfaceStyle& style, Vec3 a, Vec3 b, Vec3 c, double zmin, double zrange,
                            double zfactor, uint32_t alpha) {
    const Vec3 n = upNormal(a, b, c);
    // The height parameter may leave 0..1 or be NaN when zrange is 0; rampColor takes care of
    // both.
    const double t = style.colorScheme == kSlopeRamp ? slopeParameter(n) : ((a.z + b.z + c.z) / 3 - zmin) / zrange;
    const uint32_t rgb = rampColor(style.colorScheme, style.elevationBands, t);
    const double shade = hillShade(n, style.reliefShading, zfactor);
    const int r = scaled(rgb & 0xff, shade), g = scaled(rgb >> 8 & 0xff, shade), bl = scaled(rgb >> 16 & 0xff, shade);
    return (std::min(alpha, 255u) << 24) | static_cast<uint32_t>(bl) << 16 | static_cast<uint32_t>(g) << 8 |
        static_cast<uint32_t>(r);
}

void vertexShading(const SurfHeavy& s, const SurfaceStyle& style, double zmin, double zrange, double zfactor,
                   std::vector<float>& parameters, std::vector<float>& shades) {
    const size_t nv = s.vertices.size(), nt = s.triangles.size() / 3;
    sizeBuffer(parameters, nv);
    sizeBuffer(shades, nv);
    if (nv == 0) return;
    const bool bySlope = style.colorScheme == kSlopeRamp;
    const int32_t* tri = s.triangles.data();
    const Vec3* vert = s.vertices.data();
    // All three passes over the triangles must use this same test: the counts size the list that
    // the second pass fills, and runsOf and the normals index with these corners unchecked.
    auto valid = [&](size_t t) {
        const int32_t i0 = tri[3 * t], i1 = tri[3 * t + 1], i2 = tri[3 * t + 2];
        return i0 >= 0 && i1 >= 0 && i2 >= 0 && static_cast<size_t>(std::max({i0, i1, i2})) < nv;
    };
    // The vertices in runs; each triangle is listed, in triangle order, under every run one of
    // its corners lies in (listed by blocks of triangles side by side, each block's entries at
    // a place counted first). Each run then adds the normals of its own list, so every sum comes
    // out in triangle order as a single thread would have made it, and no thread reads the
    // triangles of another's vertices.
    constexpr size_t kRunVertices = 65536, kBlockTriangles = 65536;
    // With 200000 vertices there are 3 runs of 66667, the last one vertex short. Rounding the size
    // up keeps every vertex index below runs * runSize.
    const size_t runs = std::clamp<size_t>(nv / kRunVertices, 1, 256), runSize = (nv + runs - 1) / runs;
    const size_t blocks = (nt + kBlockTriangles - 1) / kBlockTriangles;
    // Gives the distinct runs of a valid triangle's corners, one to three. With runs of 66667,
    // corners 10, 70000 and 70001 give runs 0 and 1. A run listed twice would add the normal
    // twice, since the summing checks all three corners per entry.
    auto runsOf = [&](size_t t, size_t* out) {
        size_t n = 0;
        for (size_t k = 0; k < 3; ++k) {
            const size_t r = static_cast<size_t>(tri[3 * t + k]) / runSize;
            if (std::find(out, out + n, r) == out + n) out[n++] = r;
        }
        return n;
    };
    std::vector<uint32_t> counts(blocks * runs, 0);
    // Each block writes only its own row of counts, so the threads need no lock.
    splitRanges(blocks, 1, [&](size_t from, size_t to) {
        size_t r[3];
        for (size_t b = from; b < to; ++b, giveWayToFrames())
            for (size_t t = b * kBlockTriangles, end = std::min(nt, t + kBlockTriangles); t < end; ++t) {
                if (!valid(t)) continue;
                for (size_t k = 0, n = runsOf(t, r); k < n; ++k) ++counts[b * runs + r[k]];
            }
    });
    // Where each block's entries of each run begin: runs one after another, blocks in order.
    std::vector<size_t> runStart(runs + 1, 0), at(blocks * runs);
    size_t total = 0;
    for (size_t r = 0; r < runs; ++r) {
        runStart[r] = total;
        for (size_t b = 0; b < blocks; ++b) {
            // With 2 runs and block counts {3, 1} and {2, 4}, run 0 starts at 0 and 3 for the two
            // blocks, run 1 at 5 and 6, and the total is 10.
            at[b * runs + r] = total;
            total += counts[b * runs + r];
        }
    }
    runStart[runs] = total;
    std::vector<int32_t> listed(total);
    splitRanges(blocks, 1, [&](size_t from, size_t to) {
        size_t r[3];
        for (size_t b = from; b < to; ++b, giveWayToFrames())
            for (size_t t = b * kBlockTriangles, end = std::min(nt, t + kBlockTriangles); t < end; ++t) {
                if (!valid(t)) continue;
                // The places counted for each block and run do not overlap, so blocks can write
                // side by side. This uses up the starts in at; runStart keeps the limits of the
                // runs for the summing.
                for (size_t k = 0, n = runsOf(t, r); k < n; ++k) listed[at[b * runs + r[k]]++] = static_cast<int32_t>(t);
            }
    });
    // Each triangle's normal once, in triangle order (its corners lie scattered; a run would read
    // them again for every run the triangle is listed under). Left unset where a triangle is not
    // valid: no run lists it.
    const auto normals = std::make_unique_for_overwrite<double[]>(3 * nt);
    splitRanges(blocks, 1, [&](size_t from, size_t to) {
        for (size_t t = from * kBlockTriangles, end = std::min(nt, to * kBlockTriangles); t < end; ++t) {
            if (!valid(t)) continue;
            const Vec3 n = upNormal(vert[tri[3 * t]], vert[tri[3 * t + 1]], vert[tri[3 * t + 2]]);
            normals[3 * t] = n.x;
            normals[3 * t + 1] = n.y;
            normals[3 * t + 2] = n.z;
        }
    });
    splitRanges(runs, 1, [&](size_t fromRun, size_t toRun) {
        std::vector<Vec3> sums;
        for (size_t run = fromRun; run < toRun; ++run) {
            const size_t from = run * runSize, to = std::min(nv, from + runSize);
            if (from >= to) continue;
            sums.assign(to - from, Vec3{});
            // Corners in another run are skipped here, as that run has the triangle in its own
            // list; thus each vertex is written by one run only.
            auto mine = [&](int32_t i) { return static_cast<size_t>(i) >= from && static_cast<size_t>(i) < to; };
            for (size_t k = runStart[run]; k < runStart[run + 1]; ++k) {
                const size_t t = static_cast<size_t>(listed[k]);
                const int32_t i0 = tri[3 * t], i1 = tri[3 * t + 1], i2 = tri[3 * t + 2];
                const Vec3 n{normals[3 * t], normals[3 * t + 1], normals[3 * t + 2]};
                for (int32_t i : {i0, i1, i2})
                    if (mine(i)) sums[static_cast<size_t>(i) - from] = sums[static_cast<size_t>(i) - from] + n;
            }
            for (size_t i = from; i < to; ++i) {
                const Vec3& sum = sums[i - from];
                const double t = bySlope ? slopeParameter(sum) : std::clamp((vert[i].z - zmin) / zrange, 0.0, 1.0);
                // When zrange is 0, a vertex at zmin gives 0 / 0, and the NaN is stored as 0, the
                // low end of the ramp.
                parameters[i] = static_cast<float>(std::isnan(t) ? 0.0 : t);
                shades[i] = static_cast<float>(hillShade(sum, style.reliefShading, zfactor));
            }
        }
    });
}

} // namespace kz
