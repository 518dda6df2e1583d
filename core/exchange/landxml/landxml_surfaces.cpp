// LandXML surfaces: points by id (landxml_point_ids.h), faces naming those ids, breaklines and
// boundaries.
#include <algorithm>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/document/text/text.h"
#include "core/geometry/base/split_ranges.h"
#include "core/exchange/landxml/landxml_point_ids.h"
#include "core/exchange/landxml/landxml_read_state.h"
#include "core/exchange/text/xml_scan.h"

namespace kz::landxml {

namespace {

constexpr bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// The first `count` blank-separated tokens of a face; false when there are fewer.
bool faceTokens(std::string_view s, std::string_view* tokens, int count) {
    size_t i = 0;
    for (int k = 0; k < count; ++k) {
        while (i < s.size() && isBlank(s[i])) ++i;
        const size_t start = i;
        while (i < s.size() && !isBlank(s[i])) ++i;
        if (i == start) return false;
        tokens[k] = s.substr(start, i - start);
    }
    return true;
}

// Points and faces come by the million and each is read alone, so they are read side by side,
// in runs of at least this many, and handed on in blocks of up to kBlock, so that the lookups of
// a block's faces are asked of the memory together.
constexpr size_t kElementsPerThread = size_t(1) << 15;
constexpr size_t kBlock = 32;

// An element taken whole: the k-th of its walk, its start tag and its content.
struct Taken {
    size_t k;
    std::string_view tag, content;
};

// Takes the elements of one name starting at `starts` (offsets into the text; `within` begins at
// `base`) side by side and calls each(block) for blocks of the ones taken whole, in order within
// each run. The result is the sequential walk's when every element can be taken whole and none
// starts inside the one before, as in any file a program wrote; false otherwise, and the caller
// then walks them one by one, which finds and reports the same thing as it would have.
template <class Each> bool takeSideBySide(std::string_view within, size_t base, std::span<const uint32_t> starts,
                                          std::string_view name, const Each& each) {
    const size_t n = starts.size();
    std::vector<uint32_t> ends(n, 0); // relative to within; 0 when the element could not be taken
    splitRanges(n, kElementsPerThread, [&](size_t from, size_t to) {
        Taken block[kBlock];
        size_t m = 0;
        for (size_t k = from; k < to; ++k) {
            size_t end = 0;
            Taken& t = block[m];
            if (takeElement(within, starts[k] - base, name, end, t.tag, t.content)) {
                ends[k] = uint32_t(end);
                t.k = k;
                ++m;
            }
            if (m == kBlock || (k + 1 == to && m > 0)) {
                each(std::span<const Taken>(block, m));
                m = 0;
            }
        }
    });
    for (size_t k = 0; k < n; ++k)
        if (ends[k] == 0 || (k + 1 < n && starts[k + 1] - base < ends[k])) return false;
    return true;
}

// One P: the point (easting, northing, elevation) times factor and its raw id; false without two
// numbers.
bool parsePoint(std::string_view tag, std::string_view body, double f, Vec3& point, std::string_view& id) {
    double v[3] = {0, 0, 0};
    if (scanNumbers(body, v, 3) < 2) return false;
    point = {v[1] * f, v[0] * f, v[2] * f};
    if (!rawTagAttribute(tag, "id", id)) id = {};
    return true;
}

// The id as the tables hold it: decoded (and kept) when it has an XML reference.
std::string_view plainId(PointIds& ids, std::string_view id) {
    return id.find('&') == std::string_view::npos ? id : ids.keep(xmlText(id));
}

enum FaceResult : uint8_t { FaceTaken, FaceInvisible, FaceShort, FaceMissing, FaceRepeated };

const char* faceNote(uint8_t r) {
    switch (r) {
    case FaceShort: return "face F sem tres pontos ignorada";
    case FaceMissing: return "face F com ponto inexistente ignorada";
    case FaceRepeated: return "face F com ponto repetido ignorada";
    default: return nullptr;
    }
}

// A block of F: result[k] for each, and for a face taken its three point indices, counter-
// clockwise in plan, at corners[3k]. In three rounds over the block (tokens and keys, the ids'
// slots, the points), each asking for what the next one reads, so that the misses of a block's
// faces overlap: faces in shuffled order find their ids and points anywhere in memory.
void parseFaces(std::span<const Taken> block, const PointIds& ids, const std::vector<Vec3>& v, uint8_t* result,
                int32_t* corners) {
    std::string_view token[kBlock][3];
    PointIds::Key key[kBlock][3];
    bool pending[kBlock];
    for (size_t i = 0; i < block.size(); ++i) {
        const Taken& t = block[i];
        int32_t* const c = corners + 3 * t.k;
        pending[i] = false;
        std::string_view invisible;
        if (rawTagAttribute(t.tag, "i", invisible) && invisible == "1") {
            result[t.k] = FaceInvisible;
            continue;
        }
        if (!faceTokens(t.content, token[i], 3)) {
            result[t.k] = FaceShort;
            continue;
        }
        pending[i] = true;
        for (int j = 0; j < 3; ++j) {
            if (token[i][j].find('&') != std::string_view::npos) {
                c[j] = ids.find(xmlText(token[i][j]));
                continue;
            }
            c[j] = -2; // looked up in the next round
            key[i][j] = ids.keyOf(token[i][j]);
            ids.prefetch(key[i][j]);
        }
    }
    for (size_t i = 0; i < block.size(); ++i) {
        if (!pending[i]) continue;
        const Taken& t = block[i];
        int32_t* const c = corners + 3 * t.k;
        for (int j = 0; j < 3; ++j)
            if (c[j] == -2) c[j] = ids.find(token[i][j], key[i][j]);
        if (c[0] < 0 || c[1] < 0 || c[2] < 0) {
            result[t.k] = FaceMissing;
            pending[i] = false;
        } else if (c[0] == c[1] || c[1] == c[2] || c[0] == c[2]) {
            // A face naming one point twice has no area and no place in a triangulation.
            result[t.k] = FaceRepeated;
            pending[i] = false;
        } else {
            for (int j = 0; j < 3; ++j) kz::prefetch(&v[size_t(c[j])]);
        }
    }
    for (size_t i = 0; i < block.size(); ++i) {
        if (!pending[i]) continue;
        const Taken& t = block[i];
        int32_t* const c = corners + 3 * t.k;
        const Vec3 &a = v[size_t(c[0])], &b = v[size_t(c[1])], &p = v[size_t(c[2])];
        if ((b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x) < 0) std::swap(c[1], c[2]);
        result[t.k] = FaceTaken;
    }
}

bool readPoints(ReadState& st, std::string_view content, Surface& s, PointIds& ids) {
    const char* const note = "ponto P sem norte e este ignorado";
    const size_t base = st.offsetOf(content);
    const std::span<const uint32_t> starts = st.index.within(TagIndex::P, base, base + content.size());
    const size_t n = starts.size();
    s.vertices.assign(n, Vec3{});
    std::vector<std::string_view> idOf(n);
    std::vector<uint8_t> good(n, 0);
    if (takeSideBySide(content, base, starts, "P", [&](std::span<const Taken> block) {
            for (const Taken& t : block)
                good[t.k] = parsePoint(t.tag, t.content, st.factor, s.vertices[t.k], idOf[t.k]);
        })) {
        size_t kept = 0;
        for (size_t k = 0; k < n; ++k) {
            if (!good[k]) {
                st.skipped(note, starts[k]);
                continue;
            }
            s.vertices[kept] = s.vertices[k];
            idOf[kept] = plainId(ids, idOf[k]);
            ++kept;
        }
        s.vertices.resize(kept);
        ids.addAll(std::span<const std::string_view>(idOf.data(), kept));
        return true;
    }
    s.vertices.clear();
    return st.walk(content, TagIndex::P, [&](std::string_view tag, std::string_view body) {
        Vec3 p;
        std::string_view id;
        if (!parsePoint(tag, body, st.factor, p, id)) {
            st.skipped(note, st.offsetOf(tag));
            return true;
        }
        s.vertices.push_back(p);
        ids.add(plainId(ids, id), int32_t(s.vertices.size() - 1));
        return true;
    });
}

bool readFaces(ReadState& st, std::string_view content, Surface& s, const PointIds& ids) {
    const size_t base = st.offsetOf(content);
    const std::span<const uint32_t> starts = st.index.within(TagIndex::F, base, base + content.size());
    const size_t n = starts.size();
    s.triangles.assign(3 * n, 0);
    std::vector<uint8_t> result(n, FaceShort);
    if (takeSideBySide(content, base, starts, "F", [&](std::span<const Taken> block) {
            parseFaces(block, ids, s.vertices, result.data(), s.triangles.data());
        })) {
        size_t kept = 0;
        for (size_t k = 0; k < n; ++k) {
            if (result[k] != FaceTaken) {
                if (const char* note = faceNote(result[k])) st.skipped(note, starts[k]);
                continue;
            }
            for (int j = 0; j < 3; ++j) s.triangles[3 * kept + size_t(j)] = s.triangles[3 * k + size_t(j)];
            ++kept;
        }
        s.triangles.resize(3 * kept);
        return true;
    }
    s.triangles.clear();
    return st.walk(content, TagIndex::F, [&](std::string_view tag, std::string_view body) {
        const Taken one{0, tag, body};
        uint8_t r = FaceShort;
        int32_t c[3];
        parseFaces(std::span<const Taken>(&one, 1), ids, s.vertices, &r, c);
        if (r == FaceTaken) s.triangles.insert(s.triangles.end(), {c[0], c[1], c[2]});
        else if (const char* note = faceNote(r)) st.skipped(note, st.offsetOf(tag));
        return true;
    });
}

bool readBreaklines(ReadState& st, std::string_view content, Surface& s) {
    return st.walk(content, TagIndex::Breakline, [&](std::string_view, std::string_view body) {
        size_t position = 0;
        std::string_view listTag, list;
        if (!nextElement(body, "PntList3D", position, body.size(), listTag, list)) return true;
        std::vector<Vec3> line = parsePointList(list, true, st.factor);
        if (line.size() >= 2) s.breaklines.push_back(std::move(line));
        return true;
    });
}

bool readBoundaries(ReadState& st, std::string_view content) {
    return st.walk(content, TagIndex::Boundary, [&](std::string_view tag, std::string_view body) {
        size_t position = 0;
        std::string_view listTag, list;
        std::vector<Vec3> ring;
        if (nextElement(body, "PntList3D", position, body.size(), listTag, list)) {
            ring = parsePointList(list, true, st.factor);
        } else {
            position = 0;
            if (nextElement(body, "PntList2D", position, body.size(), listTag, list))
                ring = parsePointList(list, false, st.factor);
        }
        if (ring.size() < 3) return true;
        const std::string kind = lowerAscii(tagAttribute(tag, "bndType"));
        LandXmlImport::Placed placed;
        placed.entity = makeEntity(EntPolyline, kind == "void" || kind == "hide" ? "C-TOPO-VAZIO" : "C-TOPO-CONTORNO");
        placed.entity.vertices = std::move(ring);
        placed.entity.closed = true;
        placed.layerColor = kind == "void" ? 1 : 6;
        st.out.entities.push_back(std::move(placed));
        return true;
    });
}

} // namespace

bool readSurfaces(ReadState& st) {
    return st.walk(st.text, TagIndex::Surface, [&](std::string_view tag, std::string_view content) {
        Surface s;
        s.name = tagAttribute(tag, "name");
        if (s.name.empty()) s.name = "SUP-" + std::to_string(st.out.surfaces.size() + 1);
        s.layer = "C-TOPO";
        s.styleName = "Padrao";
        PointIds ids;
        if (!readPoints(st, content, s, ids) || !readFaces(st, content, s, ids) || !readBreaklines(st, content, s) ||
            !readBoundaries(st, content))
            return false;
        if (s.vertices.size() < 3) {
            st.skipped("superficie com menos de tres pontos ignorada", st.offsetOf(tag));
            return true;
        }
        // Styled first: a build draws the contours with the style's settings.
        st.doc.applySurfaceStyle(s);
        if (s.triangles.empty()) {
            const std::vector<std::vector<Vec3>> lines = s.breaklines;
            s.build(lines, 0);
        } else {
            s.vertexCount = uint32_t(s.vertices.size());
            s.buildBorderAndContours();
        }
        st.out.surfaces.push_back(std::move(s));
        return true;
    });
}

} // namespace kz::landxml
