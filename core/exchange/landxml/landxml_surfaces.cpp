// LandXML surfaces: points by id, faces naming those ids, breaklines and boundaries. Ids are
// matched as texts; ids written as plain decimal numbers (the usual 1..n) are matched as numbers
// through a flat table, so a surface of millions of points costs no string per point.
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/document/text/text.h"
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

// Point id text -> index in the surface's point list; a repeated id takes the later point.
class PointIds {
public:
    void add(std::string_view id, int32_t index) {
        uint64_t v = 0;
        if (!canonicalNumber(id, v)) {
            texts_[id] = index;
            return;
        }
        // Ids near the count go in the flat table; scattered ones in the hash.
        if (v < dense_.size() || v < 2 * uint64_t(index) + 65536) {
            if (v >= dense_.size()) dense_.resize(std::max<size_t>(size_t(v) + 1, dense_.size() * 2), -1);
            dense_[size_t(v)] = index;
        } else {
            sparse_[v] = index;
        }
    }
    // The id text kept alive for the map when it had to be decoded.
    void addDecoded(std::string id, int32_t index) {
        owned_.push_back(std::move(id));
        add(owned_.back(), index);
    }
    int32_t find(std::string_view id) const {
        uint64_t v = 0;
        if (canonicalNumber(id, v)) {
            if (v < dense_.size()) return dense_[size_t(v)];
            const auto it = sparse_.find(v);
            return it == sparse_.end() ? -1 : it->second;
        }
        const auto it = texts_.find(id);
        return it == texts_.end() ? -1 : it->second;
    }

private:
    std::vector<int32_t> dense_;
    std::unordered_map<uint64_t, int32_t> sparse_;
    std::unordered_map<std::string_view, int32_t> texts_;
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

bool readPoints(ReadState& st, std::string_view content, Surface& s, PointIds& ids) {
    return st.walk(content, TagIndex::P, [&](std::string_view tag, std::string_view body) {
        double v[3] = {0, 0, 0};
        if (scanNumbers(body, v, 3) < 2) {
            st.skipped("ponto P sem norte e este ignorado", st.offsetOf(tag));
            return true;
        }
        const auto index = int32_t(s.vertices.size());
        s.vertices.push_back({v[1] * st.factor, v[0] * st.factor, v[2] * st.factor});
        std::string_view id;
        if (!rawTagAttribute(tag, "id", id)) id = {};
        if (id.find('&') == std::string_view::npos) ids.add(id, index);
        else ids.addDecoded(xmlText(id), index);
        return true;
    });
}

bool readFaces(ReadState& st, std::string_view content, Surface& s, const PointIds& ids) {
    return st.walk(content, TagIndex::F, [&](std::string_view tag, std::string_view body) {
        std::string_view invisible;
        if (rawTagAttribute(tag, "i", invisible) && invisible == "1") return true;
        std::string_view token[3];
        if (!faceTokens(body, token, 3)) {
            st.skipped("face F sem tres pontos ignorada", st.offsetOf(tag));
            return true;
        }
        int32_t c[3];
        for (int k = 0; k < 3; ++k) {
            const std::string decoded =
                token[k].find('&') == std::string_view::npos ? std::string() : xmlText(token[k]);
            c[k] = ids.find(decoded.empty() ? token[k] : std::string_view(decoded));
            if (c[k] < 0) {
                st.skipped("face F com ponto inexistente ignorada", st.offsetOf(tag));
                return true;
            }
        }
        // A face naming one point twice has no area and no place in a triangulation.
        if (c[0] == c[1] || c[1] == c[2] || c[0] == c[2]) {
            st.skipped("face F com ponto repetido ignorada", st.offsetOf(tag));
            return true;
        }
        const Vec3 &a = s.vertices[size_t(c[0])], &b = s.vertices[size_t(c[1])], &p = s.vertices[size_t(c[2])];
        if ((b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x) < 0) std::swap(c[1], c[2]);
        s.triangles.insert(s.triangles.end(), {c[0], c[1], c[2]});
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
        // The index tells how many elements there are: room for them all at once.
        const size_t base = st.offsetOf(content);
        s.vertices.reserve(st.index.within(TagIndex::P, base, base + content.size()).size());
        s.triangles.reserve(3 * st.index.within(TagIndex::F, base, base + content.size()).size());
        PointIds ids;
        if (!readPoints(st, content, s, ids) || !readFaces(st, content, s, ids) || !readBreaklines(st, content, s) ||
            !readBoundaries(st, content))
            return false;
        if (s.vertices.size() < 3) {
            st.skipped("superficie com menos de tres pontos ignorada", st.offsetOf(tag));
            return true;
        }
        if (s.triangles.empty()) {
            const std::vector<std::vector<Vec3>> lines = s.breaklines;
            s.build(lines, 0);
        } else {
            s.vertexCount = uint32_t(s.vertices.size());
            s.buildBorder();
        }
        st.doc.applySurfaceStyle(s);
        s.buildContours();
        st.out.surfaces.push_back(std::move(s));
        return true;
    });
}

} // namespace kz::landxml
