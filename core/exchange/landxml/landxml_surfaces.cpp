// LandXML surfaces: points by id, faces naming those ids, breaklines and boundaries. Ids are
// matched as texts; ids written as plain decimal numbers (the usual 1..n) are matched as numbers
// through a flat table, so a surface of millions of points costs no string per point.
#include <algorithm>
#include <cstdint>
#include <deque>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/document/text/text.h"
#include "core/geometry/base/fnv_hash.h"
#include "core/geometry/base/split_ranges.h"
#include "core/exchange/landxml/landxml_read_state.h"
#include "core/exchange/text/xml_scan.h"

namespace kz::landxml {

namespace {

constexpr bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// The number a text names when it is the canonical decimal form of one (no sign, blank or leading
// zero, at most 18 digits): equal texts and equal numbers are then the same thing.
bool canonicalNumber(std::string_view s, uint64_t& value) {
    if (s.empty() || s.size() > 18 || (s[0] == '0' && s.size() > 1)) return false;
    uint64_t v = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return false;
        v = v * 10 + uint64_t(c - '0');
    }
    value = v;
    return true;
}

// Text id -> point index, open addressing over flat arrays: a million ids cost three flat
// vectors instead of a node each, and a lookup touches one slot and one key in the common case.
class TextIds {
public:
    void set(std::string_view id, int32_t index) {
        if ((keys_.size() + 1) * 2 > slots_.size()) grow();
        const size_t mask = slots_.size() - 1;
        for (size_t at = hash(id) & mask;; at = (at + 1) & mask) {
            const int32_t k = slots_[at];
            if (k < 0) {
                slots_[at] = int32_t(keys_.size());
                keys_.push_back(id);
                values_.push_back(index);
                return;
            }
            if (keys_[size_t(k)] == id) {
                values_[size_t(k)] = index;
                return;
            }
        }
    }
    int32_t find(std::string_view id) const {
        if (slots_.empty()) return -1;
        const size_t mask = slots_.size() - 1;
        for (size_t at = hash(id) & mask;; at = (at + 1) & mask) {
            const int32_t k = slots_[at];
            if (k < 0) return -1;
            if (keys_[size_t(k)] == id) return values_[size_t(k)];
        }
    }

private:
    // FNV over 8-byte words, then a finaliser: ids that differ only in their last digits differ in
    // the high bytes of a word, which the low bits of a plain FNV step never see.
    static size_t hash(std::string_view id) {
        FnvWords f;
        f.str(id);
        uint64_t h = f.value;
        h ^= h >> 33;
        h *= 0xff51afd7ed558ccdull;
        h ^= h >> 33;
        return size_t(h);
    }
    void grow() {
        std::vector<int32_t> slots(std::max<size_t>(1024, slots_.size() * 2), -1);
        const size_t mask = slots.size() - 1;
        for (size_t k = 0; k < keys_.size(); ++k) {
            size_t at = hash(keys_[k]) & mask;
            while (slots[at] >= 0) at = (at + 1) & mask;
            slots[at] = int32_t(k);
        }
        slots_.swap(slots);
    }
    std::vector<int32_t> slots_;
    std::vector<std::string_view> keys_;
    std::vector<int32_t> values_;
};

// Scattered numbers -> point index, open addressing over one flat array of pairs: a lookup
// touches one slot in the common case, where a node-based map takes two dependent misses.
class SparseNumbers {
public:
    void set(uint64_t v, int32_t index) {
        if ((used_ + 1) * 2 > slots_.size()) grow();
        Slot& slot = slots_[seek(slots_, v)];
        if (slot.key == kEmpty) {
            slot.key = v;
            ++used_;
        }
        slot.value = index;
    }
    int32_t find(uint64_t v) const {
        if (slots_.empty()) return -1;
        const Slot& slot = slots_[seek(slots_, v)];
        return slot.key == kEmpty ? -1 : slot.value;
    }

private:
    // Numbers have at most 18 digits, so this one is never a key.
    static constexpr uint64_t kEmpty = ~uint64_t{0};
    struct Slot {
        uint64_t key = kEmpty;
        int32_t value = -1;
    };
    // The slot holding v, or the empty one where it would go.
    static size_t seek(const std::vector<Slot>& slots, uint64_t v) {
        const size_t mask = slots.size() - 1;
        uint64_t h = v * 0x9E3779B97F4A7C15ull;
        h ^= h >> 29;
        for (size_t at = size_t(h) & mask;; at = (at + 1) & mask)
            if (slots[at].key == v || slots[at].key == kEmpty) return at;
    }
    void grow() {
        std::vector<Slot> slots(std::max<size_t>(1024, slots_.size() * 2));
        for (const Slot& s : slots_)
            if (s.key != kEmpty) slots[seek(slots, s.key)] = s;
        slots_.swap(slots);
    }
    std::vector<Slot> slots_;
    size_t used_ = 0;
};

// Number -> point index: numbers near the count in a flat table, scattered ones in a flat hash.
class NumberIds {
public:
    void set(uint64_t v, int32_t index) {
        if (v < dense_.size() || v < 2 * uint64_t(index) + 65536) {
            if (v >= dense_.size()) dense_.resize(std::max<size_t>(size_t(v) + 1, dense_.size() * 2), -1);
            dense_[size_t(v)] = index;
        } else {
            sparse_.set(v, index);
        }
    }
    // A number taken into the hash before the flat table grew over it is still found there.
    int32_t find(uint64_t v) const {
        if (v < dense_.size() && dense_[size_t(v)] >= 0) return dense_[size_t(v)];
        return sparse_.find(v);
    }

private:
    std::vector<int32_t> dense_;
    SparseNumbers sparse_;
};

// Point id text -> index in the surface's point list; a repeated id takes the later point.
// Plain decimal ids are matched as numbers. So are text ids of one shape, a fixed prefix and a
// fixed number of digits ("pt-0000017"), as programs that write texts number their points: the
// first text id seen fixes the shape, and a text of that shape is the same id exactly when its
// digits are the same number. Other texts go through a hash of their bytes.
class PointIds {
public:
    void add(std::string_view id, int32_t index) {
        uint64_t v = 0;
        if (canonicalNumber(id, v)) {
            numbers_.set(v, index);
            return;
        }
        fixShape(id);
        if (ofShape(id, v)) shaped_.set(v, index);
        else texts_.set(id, index);
    }
    // The id text kept alive for the map when it had to be decoded.
    void addDecoded(std::string id, int32_t index) {
        owned_.push_back(std::move(id));
        add(owned_.back(), index);
    }
    int32_t find(std::string_view id) const {
        uint64_t v = 0;
        if (canonicalNumber(id, v)) return numbers_.find(v);
        if (ofShape(id, v)) return shaped_.find(v);
        return texts_.find(id);
    }

private:
    void fixShape(std::string_view id) {
        if (shapeFixed_) return;
        shapeFixed_ = true;
        size_t digits = 0;
        while (digits < id.size() && digits < 18 && id[id.size() - 1 - digits] >= '0' &&
               id[id.size() - 1 - digits] <= '9')
            ++digits;
        if (digits == 0) return;
        prefix_ = std::string(id.substr(0, id.size() - digits));
        digits_ = digits;
    }
    bool ofShape(std::string_view id, uint64_t& value) const {
        if (digits_ == 0 || id.size() != prefix_.size() + digits_ || id.substr(0, prefix_.size()) != prefix_)
            return false;
        uint64_t v = 0;
        for (char c : id.substr(prefix_.size())) {
            if (c < '0' || c > '9') return false;
            v = v * 10 + uint64_t(c - '0');
        }
        value = v;
        return true;
    }

    NumberIds numbers_, shaped_;
    TextIds texts_;
    bool shapeFixed_ = false;
    std::string prefix_;
    size_t digits_ = 0;
    std::deque<std::string> owned_;
};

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
// in runs of at least this many.
constexpr size_t kElementsPerThread = size_t(1) << 15;

// Takes the elements of one name starting at `starts` (offsets into the text; `within` begins at
// `base`) side by side and calls each(k, startTag, content) for the k-th. The result is the
// sequential walk's when every element can be taken whole and none starts inside the one before,
// as in any file a program wrote; false otherwise, and the caller then walks them one by one,
// which finds and reports the same thing as it would have.
template <class Each> bool takeSideBySide(std::string_view within, size_t base, std::span<const uint32_t> starts,
                                          std::string_view name, const Each& each) {
    const size_t n = starts.size();
    std::vector<uint32_t> ends(n, 0); // relative to within; 0 when the element could not be taken
    splitRanges(n, kElementsPerThread, [&](size_t from, size_t to) {
        std::string_view tag, content;
        for (size_t k = from; k < to; ++k) {
            size_t end = 0;
            if (!takeElement(within, starts[k] - base, name, end, tag, content)) continue;
            ends[k] = uint32_t(end);
            each(k, tag, content);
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

void enterId(PointIds& ids, std::string_view id, int32_t index) {
    if (id.find('&') == std::string_view::npos) ids.add(id, index);
    else ids.addDecoded(xmlText(id), index);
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

// One F: its three point indices, counter-clockwise in plan.
FaceResult parseFace(std::string_view tag, std::string_view body, const PointIds& ids, const std::vector<Vec3>& v,
                     int32_t* c) {
    std::string_view invisible;
    if (rawTagAttribute(tag, "i", invisible) && invisible == "1") return FaceInvisible;
    std::string_view token[3];
    if (!faceTokens(body, token, 3)) return FaceShort;
    for (int k = 0; k < 3; ++k) {
        const std::string decoded = token[k].find('&') == std::string_view::npos ? std::string() : xmlText(token[k]);
        c[k] = ids.find(decoded.empty() ? token[k] : std::string_view(decoded));
        if (c[k] < 0) return FaceMissing;
    }
    // A face naming one point twice has no area and no place in a triangulation.
    if (c[0] == c[1] || c[1] == c[2] || c[0] == c[2]) return FaceRepeated;
    const Vec3 &a = v[size_t(c[0])], &b = v[size_t(c[1])], &p = v[size_t(c[2])];
    if ((b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x) < 0) std::swap(c[1], c[2]);
    return FaceTaken;
}

bool readPoints(ReadState& st, std::string_view content, Surface& s, PointIds& ids) {
    const char* const note = "ponto P sem norte e este ignorado";
    const size_t base = st.offsetOf(content);
    const std::span<const uint32_t> starts = st.index.within(TagIndex::P, base, base + content.size());
    const size_t n = starts.size();
    s.vertices.assign(n, Vec3{});
    std::vector<std::string_view> idOf(n);
    std::vector<uint8_t> good(n, 0);
    if (takeSideBySide(content, base, starts, "P", [&](size_t k, std::string_view tag, std::string_view body) {
            good[k] = parsePoint(tag, body, st.factor, s.vertices[k], idOf[k]);
        })) {
        size_t kept = 0;
        for (size_t k = 0; k < n; ++k) {
            if (!good[k]) {
                st.skipped(note, starts[k]);
                continue;
            }
            s.vertices[kept] = s.vertices[k];
            enterId(ids, idOf[k], int32_t(kept));
            ++kept;
        }
        s.vertices.resize(kept);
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
        enterId(ids, id, int32_t(s.vertices.size() - 1));
        return true;
    });
}

bool readFaces(ReadState& st, std::string_view content, Surface& s, const PointIds& ids) {
    const size_t base = st.offsetOf(content);
    const std::span<const uint32_t> starts = st.index.within(TagIndex::F, base, base + content.size());
    const size_t n = starts.size();
    s.triangles.assign(3 * n, 0);
    std::vector<uint8_t> result(n, FaceShort);
    if (takeSideBySide(content, base, starts, "F", [&](size_t k, std::string_view tag, std::string_view body) {
            result[k] = parseFace(tag, body, ids, s.vertices, &s.triangles[3 * k]);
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
        int32_t c[3];
        const FaceResult r = parseFace(tag, body, ids, s.vertices, c);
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
            s.buildBorder();
            s.buildContours();
        }
        st.out.surfaces.push_back(std::move(s));
        return true;
    });
}

} // namespace kz::landxml
