#include "core/document/editor/surface_rebuild.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
#include "core/geometry/base/fnv_hash.h"
#include "core/geometry/base/split_ranges.h"
#include "core/document/text/text.h"
#include "core/geometry/tin/delaunay.h"

namespace kz {

namespace {

bool inSource(const PointGroup* group, const CogoPoint& p) { return !group || group->contains(p); }

// The drawing's points are passed through a surface's filters side by side in pieces of at
// least this many.
constexpr size_t kSourcePointsPerThread = size_t(1) << 18;

enum class SourceUse { Outside, NoHeight, Filtered, Kept };

// What a build of s makes of a COGO point: outside its group, left out for having no height (0,
// the program's "no height", unless the user asked for those points), dropped by its other
// filters, or kept.
SourceUse sourceUse(const Surface& s, const PointGroup* group, const CogoPoint& p) {
    if (!inSource(group, p)) return SourceUse::Outside;
    const double z = p.elevation;
    if (s.ignoreZeroElevation && !isGivenHeight(z)) return SourceUse::NoHeight;
    if (z < s.minAcceptedZ || z > s.maxAcceptedZ ||
        (!s.excludeDescriptions.empty() && matchPatterns(s.excludeDescriptions, p.description)))
        return SourceUse::Filtered;
    return SourceUse::Kept;
}

// Element count/2 of the sorted values: the upper middle for an even count.
double upperMedian(std::vector<double>& v) {
    auto mid = v.begin() + std::ptrdiff_t(v.size() / 2);
    std::nth_element(v.begin(), mid, v.end());
    return *mid;
}

bool startsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

// The fresh record a rebuild starts from: the old one's identity, display settings, definition,
// build options and filters; statistics and derived data empty.
Surface freshRecord(const Surface& old) {
    Surface s;
    s.definition() = old.definition();
    s.options() = old.options();
    s.fromPoints = true;
    return s;
}

void dropDerived(Surface& s) { s.heavy() = SurfHeavy{}; }

} // namespace

const PointGroup* surfaceSourceGroup(const Document& doc, const std::string& groupName) {
    if (groupName.empty()) return nullptr;
    for (auto it = doc.pointGroups.rbegin(); it != doc.pointGroups.rend(); ++it)
        if (it->name == groupName) return &*it;
    return nullptr;
}

std::vector<int32_t> elevationOutliers(const std::vector<Vec3>& points, double k, double minDiff) {
    std::vector<Vec2> plan(points.size());
    for (size_t i = 0; i < points.size(); ++i) plan[i] = points[i].xy();
    const std::vector<int32_t> tris = triangulate(plan);

    // Each undirected edge once, keyed min * 4000000007 + max, then grouped per vertex.
    std::vector<uint64_t> keys;
    keys.reserve(tris.size());
    for (size_t t = 0; t + 2 < tris.size(); t += 3)
        for (int e = 0; e < 3; ++e) {
            uint64_t a = uint64_t(tris[t + e]), b = uint64_t(tris[t + (e + 1) % 3]);
            keys.push_back(std::min(a, b) * 4000000007ull + std::max(a, b));
        }
    std::sort(keys.begin(), keys.end());
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
    const size_t n = points.size();
    std::vector<int32_t> start(n + 1, 0), neighbours(2 * keys.size());
    for (uint64_t key : keys) {
        ++start[key / 4000000007ull + 1];
        ++start[key % 4000000007ull + 1];
    }
    for (size_t i = 0; i < n; ++i) start[i + 1] += start[i];
    std::vector<int32_t> fill(start.begin(), start.end() - 1);
    for (uint64_t key : keys) {
        int32_t a = int32_t(key / 4000000007ull), b = int32_t(key % 4000000007ull);
        neighbours[size_t(fill[size_t(a)]++)] = b;
        neighbours[size_t(fill[size_t(b)]++)] = a;
    }

    std::vector<int32_t> out;
    std::vector<double> heights, spread;
    for (size_t i = 0; i < n; ++i) {
        const int32_t from = start[i], to = start[i + 1];
        if (to - from < 3) continue;
        heights.clear();
        for (int32_t j = from; j < to; ++j) heights.push_back(points[size_t(neighbours[size_t(j)])].z);
        const double m = upperMedian(heights);
        spread.clear();
        for (double z : heights) spread.push_back(std::fabs(z - m));
        const double mad = upperMedian(spread);
        const double dev = std::fabs(points[i].z - m);
        if (dev > std::max(0.01, 1.4826 * mad) * k && dev > minDiff) out.push_back(int32_t(i));
    }
    return out;
}

uint64_t Editor::surfaceSourceStamp(const Surface& s) const {
    Fnv64 h; // texts go in without length prefixes in this stamp
    const PointGroup* group = surfaceSourceGroup(doc, s.pointGroup);
    // The points in blocks side by side, each block's value joined in order (the same on any
    // number of threads): a drawing of ten million points is read on every frame after a change.
    constexpr size_t kBlock = 65536;
    const size_t blocks = (doc.points.size() + kBlock - 1) / kBlock;
    std::vector<uint64_t> parts(blocks);
    splitRanges(blocks, 1, [&](size_t from, size_t to) {
        for (size_t b = from; b < to; ++b) {
            Fnv64 part;
            for (size_t i = b * kBlock, end = std::min(doc.points.size(), i + kBlock); i < end; ++i) {
                const CogoPoint& p = doc.points[i];
                if (!inSource(group, p)) continue;
                part.f64(p.easting);
                part.f64(p.northing);
                part.f64(p.elevation);
            }
            parts[b] = part.value;
        }
    });
    for (uint64_t v : parts) h.u64(v);
    for (const auto& line : s.breaklines)
        for (const Vec3& v : line) {
            h.f64(v.x);
            h.f64(v.y);
            h.f64(v.z);
        }
    if (!s.sourceLines.empty()) h.i32(int32_t(s.sourceLines.size()));
    for (const auto& line : s.sourceLines)
        for (const Vec3& v : line) {
            h.f64(v.x);
            h.f64(v.y);
            h.f64(v.z);
        }
    for (const auto& ring : s.boundaries)
        for (const Vec2& v : ring) {
            h.f64(v.x);
            h.f64(v.y);
        }
    for (int32_t kind : s.boundaryKinds) h.i32(kind);
    h.f64(s.maxEdge);
    h.bytes(s.pointGroup);
    for (double d : {s.minAngle, s.dupTolerance, double(s.dupElevationMode), s.constrainedBreaklines ? 1.0 : 0.0,
                     s.outlierK, s.outlierMinDiff, s.minAcceptedZ, s.maxAcceptedZ})
        h.f64(d);
    h.i32(s.ignoreZeroElevation ? 1 : 0);
    h.i32(s.trimFromBorderOnly ? 1 : 0);
    h.bytes(s.excludeDescriptions);
    return h.value;
}

bool Editor::rebuildSurface(Surface& old, const std::function<bool(double)>& poll) {
    if (!old.fromPoints) return false;
    Surface s = freshRecord(old);

    // Source points through the filters; positions in the drawing's point list kept beside them
    // when outliers are looked for (they name the points discarded). Fixed pieces side by side:
    // each counts what it keeps, then writes it at its place, so the list is in point order
    // whatever the thread count, and sized once.
    const PointGroup* group = surfaceSourceGroup(doc, s.pointGroup);
    const bool lookForOutliers = s.outlierK > 0;
    const std::vector<CogoPoint>& points = doc.points;
    const size_t pieces = std::max<size_t>(1, rangeCount(points.size(), kSourcePointsPerThread));
    std::vector<size_t> keptBefore(pieces + 1, 0), filtered(pieces, 0), withoutHeight(pieces, 0);
    const auto eachPiece = [&](const auto& visit) {
        splitRanges(pieces, 1, [&](size_t from, size_t to) {
            for (size_t c = from; c < to; ++c)
                for (size_t i = points.size() * c / pieces, end = points.size() * (c + 1) / pieces; i < end; ++i)
                    if (const SourceUse use = sourceUse(s, group, points[i]); use != SourceUse::Outside)
                        visit(c, i, use);
        });
    };
    eachPiece([&](size_t c, size_t, SourceUse use) {
        if (use == SourceUse::Kept) ++keptBefore[c + 1];
        else ++filtered[c];
        if (use == SourceUse::NoHeight) ++withoutHeight[c];
    });
    for (size_t c = 0; c < pieces; ++c) {
        keptBefore[c + 1] += keptBefore[c];
        s.excludedByFilters += int32_t(filtered[c]);
        s.withoutHeight += int32_t(withoutHeight[c]);
    }
    size_t lineVertices = 0;
    for (const auto& line : s.sourceLines) lineVertices += line.size();
    s.vertices.reserve(keptBefore[pieces] + lineVertices);
    s.vertices.resize(keptBefore[pieces]);
    std::vector<int32_t> position(lookForOutliers ? keptBefore[pieces] : 0);
    std::vector<size_t> next(keptBefore.begin(), keptBefore.end() - 1);
    eachPiece([&](size_t c, size_t i, SourceUse use) {
        if (use != SourceUse::Kept) return;
        const CogoPoint& p = points[i];
        if (lookForOutliers) position[next[c]] = int32_t(i);
        s.vertices[next[c]++] = {p.easting, p.northing, p.elevation};
    });

    if (lookForOutliers && s.vertices.size() >= 8) {
        std::vector<int32_t> outliers = elevationOutliers(s.vertices, s.outlierK, s.outlierMinDiff);
        if (!outliers.empty()) {
            std::vector<uint8_t> drop(s.vertices.size(), 0);
            for (int32_t i : outliers) {
                drop[size_t(i)] = 1;
                ++s.outliersDiscarded;
                s.discardedPointNumbers.push_back(position[size_t(i)]);
            }
            size_t kept = 0;
            for (size_t i = 0; i < s.vertices.size(); ++i)
                if (!drop[i]) s.vertices[kept++] = s.vertices[i];
            s.vertices.resize(kept);
        }
    }

    // Vertices of the extra source objects are points like the COGO ones, but never outliers
    // and never filtered by description: the user picked them one by one.
    for (const auto& line : s.sourceLines)
        for (const Vec3& v : line)
            if (std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z)) s.vertices.push_back(v);

    size_t breaklineVertices = 0;
    Box all;
    for (const Vec3& v : s.vertices) all.add(v.xy());
    for (const auto& line : s.breaklines) {
        breaklineVertices += line.size();
        for (const Vec3& v : line) all.add(v.xy());
    }
    double step = 0;
    if (!s.breaklines.empty()) {
        // Half the mean point spacing over the box of the points and breaklines.
        const double area = all.valid() ? (all.xmax - all.xmin) * (all.ymax - all.ymin) : 0.0;
        step = 0.5 * std::sqrt(std::max(area, 1.0) / double(std::max<size_t>(s.vertices.size(), 10)));
    }

    if (s.vertices.size() + breaklineVertices < 3) {
        dropDerived(old);
        ++old.changeCount;
        old.sourceStamp = surfaceSourceStamp(old);
        return true;
    }
    // The stamp reads only the drawing and the surface's definition and options, which the build
    // leaves alone: it is taken beside the build, which keeps the calling thread (it polls).
    bool built = false;
    uint64_t stamp = 0;
    splitRanges(2, 1, [&](size_t from, size_t to) {
        for (size_t k = from; k < to; ++k) {
            if (k == 0) built = s.build(s.breaklines, step, poll);
            else stamp = surfaceSourceStamp(s);
        }
    });
    if (!built) return false;
    s.sourceStamp = stamp;
    continueChangeCount(s, old);
    old = std::move(s);
    return true;
}

int32_t Editor::refreshSurfaces() {
    int32_t count = 0;
    for (Surface& s : doc.surfaces) {
        if (!s.fromPoints || !s.autoRebuild) continue;
        const uint64_t stamp = surfaceSourceStamp(s);
        if (stamp == s.sourceStamp) continue;
        if (s.sourceStamp == 0) {
            s.sourceStamp = stamp;
            continue;
        }
        // Styled first: the rebuild draws the contours with the style's settings.
        doc.applySurfaceStyle(s);
        rebuildSurface(s);
        ++count;
    }
    if (count > 0) {
        markChanged(Change::Shown);
        print(std::to_string(count) + " superficie(s) atualizada(s) automaticamente.");
    }
    return count;
}

bool isDerivedSurfaceName(std::string_view n) {
    return startsWith(n, "COR-") || startsWith(n, "NIV-") || startsWith(n, "TALUDE-") || startsWith(n, "VOL-") ||
           n == "PLATO" || n.find('+') != std::string_view::npos;
}

int terrainSurfaceIndex(const Document& doc) {
    const std::vector<Surface>& list = doc.surfaces;
    for (size_t i = 0; i < list.size(); ++i)
        if (!isDerivedSurfaceName(list[i].name) && !list[i].triangles.empty()) {
            doc.reading.note(ReadKind::Surface, list[i].id); // what uses the terrain read it
            return int(i);
        }
    return -1;
}

int terrainSurfaceIndex(const Editor& editor) { return terrainSurfaceIndex(editor.doc); }

} // namespace kz
