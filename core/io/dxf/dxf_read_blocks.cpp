#include "core/io/dxf/dxf_read_blocks.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "core/document/model/block_insert.h"
#include "core/document/model/document.h"
#include "core/document/model/point_numbers.h"
#include "core/document/model/point_source.h"
#include "core/document/text/text.h"
#include "core/geometry/base/geom2d.h"
#include "core/io/dxf/dxf_read_text.h"
#include "core/document/model/entity_fields.h"

namespace kz {

namespace {

constexpr double kDeg = kPi / 180.0;
// Named blocks defined through at most this many levels of nesting below the inserted one.
constexpr int kMaxDefineDepth = 8;

bool tagIn(const std::string& tag, std::initializer_list<const char*> list) {
    for (const char* t : list)
        if (tag == t) return true;
    return false;
}

bool isNumberTag(const std::string& t) {
    return tagIn(t, {"PN", "NUM", "NUMERO", "NUMBER", "PONTO", "POINT", "PT", "ID", "NOME", "NAME"});
}
bool isElevationTag(const std::string& t) {
    return tagIn(t, {"Z", "COTA", "ELEV", "ELEVATION", "ELEVACAO", "ALT", "ALTITUDE", "H"});
}
bool isStrongElevationTag(const std::string& t) {
    return tagIn(t, {"Z", "COTA", "ELEV", "ELEVATION", "ELEVACAO", "ALTITUDE"});
}
bool isDescriptionTag(const std::string& t) {
    return tagIn(t, {"DESC", "DESCRICAO", "DESCRIPTION", "RAW", "FULLDESC", "CODIGO", "COD"});
}

// The whole text as a finite number, "," accepted as the decimal point.
bool wholeNumber(std::string text, double& v) {
    text = trim(text);
    for (char& c : text)
        if (c == ',') c = '.';
    if (text.empty()) return false;
    size_t i = text[0] == '+' ? 1 : 0;
    const auto r = std::from_chars(text.data() + i, text.data() + text.size(), v);
    return r.ec == std::errc() && r.ptr == text.data() + text.size() && std::isfinite(v);
}

struct PointTags {
    const std::string* number = nullptr;
    const std::string* elevation = nullptr;
    const std::string* description = nullptr;
    bool strongElevation = false;
};

PointTags pointTags(const std::vector<std::pair<std::string, std::string>>& attributes) {
    PointTags t;
    for (const auto& [rawTag, value] : attributes) {
        const std::string tag = upperAscii(rawTag);
        if (!t.number && isNumberTag(tag)) t.number = &value;
        else if (!t.elevation && isElevationTag(tag)) {
            t.elevation = &value;
            t.strongElevation = isStrongElevationTag(tag);
        } else if (!t.description && isDescriptionTag(tag)) t.description = &value;
    }
    return t;
}

// The upright insert map: block x and y scaled and turned, z carried over.
DxfAffine uprightPlacement(Vec3 pos, double sx, double sy, double sz, double r, Vec3 base) {
    DxfAffine m;
    const double c = std::cos(r), s = std::sin(r);
    m.x = {sx * c, sx * s, 0};
    m.y = {-sy * s, sy * c, 0};
    m.z = {0, 0, sz};
    m.t = pos - (m.x * base.x + m.y * base.y + m.z * base.z);
    return m;
}

struct Settler {
    Document& doc;
    const std::map<std::string, DxfBlock>& blocks;
    DxfCounts& counts;
    size_t produced = 0;  // entities of the current insert's explosion
    PointNumbers numbers; // of the drawing's COGO points, those made here included
    std::vector<size_t> unnumbered; // points made whose PN kept no number, by their place in doc.points

    // The points whose PN kept no number take free ones, in the file's order; one left without
    // (no number left) is not made.
    void numberTheRest() {
        std::vector<bool> dropped(doc.points.size(), false);
        bool any = false;
        for (size_t at : unnumbered) {
            doc.points[at].number = numbers.take();
            if (doc.points[at].number != 0) continue;
            dropped[at] = any = true;
            --counts.cogo;
        }
        if (!any) return;
        size_t kept = 0;
        for (size_t i = 0; i < doc.points.size(); ++i)
            if (!dropped[i]) {
                if (kept != i) doc.points[kept] = std::move(doc.points[i]);
                ++kept;
            }
        doc.points.resize(kept);
    }
    // Whether a block the drawing held before inserts a name it did not define: the file may
    // define that name, and a definition of the file's naming one of the drawing's blocks can
    // then close a cycle through them that the file's blocks alone do not show.
    bool drawingInsertsUndefined = false;
    RefusedInserts* refused = nullptr;
    // The file the points are recorded as drawn by, and their records, made with the first point.
    const std::string* file = nullptr;
    std::optional<PointRecords> records;

    const DxfBlock* staged(const std::string& name) const {
        const auto it = blocks.find(name);
        return it == blocks.end() ? nullptr : &it->second;
    }

    void addPoint(const DxfInsert& ins, const PointTags& t) {
        const int32_t wanted = t.number ? numberOfName(*t.number) : 0;
        // A PN that keeps no number takes a free one once every insert is settled
        // (PointNumbers::keepName).
        const int32_t number = t.number ? numbers.keepName(*t.number) : 0;
        if (number == 0) unnumbered.push_back(doc.points.size());
        CogoPoint p;
        p.number = number;
        p.easting = ins.position.x;
        p.northing = ins.position.y;
        double z = ins.position.z;
        if (t.elevation && !t.elevation->empty()) wholeNumber(*t.elevation, z);
        p.elevation = z;
        if (t.description && !t.description->empty()) {
            p.description = *t.description;
        } else if (t.number && !t.number->empty()) {
            const std::string& s = *t.number;
            int64_t v = 0;
            const auto r = std::from_chars(s.data(), s.data() + s.size(), v);
            if (r.ptr != s.data() + s.size()) p.description = s;
        }
        // A point whose PN another point holds keeps it ahead of its description.
        if (wanted != 0 && number != wanted) {
            p.description = describedWithName(*t.number, p.description);
            ++counts.renumbered;
        }
        p.id = doc.nextId++;
        // The point records the file and the name its number tag gave it (none without one).
        if (file && !file->empty()) {
            if (!records) records.emplace(doc, addPointSource(doc, *file, {}));
            records->mark(p, t.number ? std::string_view(*t.number) : std::string_view());
        }
        doc.points.push_back(std::move(p));
        ++counts.cogo;
    }

    // The map of the nested insert at place i of block b into b's coordinates.
    DxfAffine nestedPlacement(const DxfBlock& b, size_t i) const {
        const Entity& src = b.entities[i];
        const DxfBlock* inner = staged(src.text);
        const Vec3 base = inner ? inner->base : Vec3{};
        const auto it = b.tiltedInserts.find(i);
        if (it != b.tiltedInserts.end()) return dxfInsertPlacement(it->second, base);
        return uprightPlacement(src.vertices[0], src.height, src.angle1, 1, src.rotation, base);
    }

    // Explodes a staged block through a general map (a tilted system somewhere above it),
    // nested inserts included; each entity made goes to `sink`, within the same bound as
    // expandBlock.
    template <class Sink> void expandTilted(const std::string& name, const DxfAffine& m, int depth, Sink&& sink) {
        const DxfBlock* b = staged(name);
        if (!b || depth > kMaxBlockDepth) return;
        std::vector<Entity> placed;
        for (size_t i = 0; i < b->entities.size(); ++i) {
            if (produced >= kMaxExplodedEntities) return;
            const Entity& src = b->entities[i];
            if (src.type == EntInsert) {
                if (!src.vertices.empty()) expandTilted(src.text, m.after(nestedPlacement(*b, i)), depth + 1, sink);
                continue;
            }
            placed.clear();
            placeDxfEntity(src, m, placed);
            for (Entity& e : placed) {
                e.id = 0;
                ++produced;
                sink(std::move(e));
            }
        }
    }

    // Into the drawing as an exploded insert's entity: layer 0 and colour by block take the insert's.
    auto drawingSink(const std::string& layer, int32_t color) {
        return [this, layer, color](Entity e) {
            if (e.layer == "0") e.layer = layer;
            if (e.color == 0) e.color = color;
            acceptDxfEntity(doc, std::move(e), counts);
        };
    }

    void defineBlock(const std::string& name, int depth) {
        if (findBlock(doc, name) || depth > kMaxDefineDepth) return;
        const DxfBlock* b = staged(name);
        if (!b) return;
        doc.blocks.push_back(BlockDef{name, b->base.xy(), {}});
        const size_t at = doc.blocks.size() - 1;
        std::vector<Entity> kept;
        for (size_t i = 0; i < b->entities.size(); ++i) {
            const Entity& src = b->entities[i];
            Entity e = src;
            e.id = 0;
            if (e.type == EntInsert && b->tiltedInserts.count(i)) {
                // A tilted nested insert is exploded into the definition.
                if (e.vertices.empty()) continue;
                produced = 0;
                expandTilted(e.text, nestedPlacement(*b, i), depth + 1, [&kept](Entity made) {
                    if (dxfEntityOk(made)) kept.push_back(std::move(made));
                });
                continue;
            }
            if (e.type == EntInsert) {
                if (e.text.empty() || !staged(e.text)) {
                    ++counts.withoutBlock[b->dimensions.count(i) ? "DIMENSION" : "INSERT"];
                    continue;
                }
                if (e.text[0] == '*') {
                    // The drawing keeps no anonymous block (a dimension's drawing, ...): what it
                    // draws goes into this definition.
                    if (e.vertices.empty()) continue;
                    produced = 0;
                    expandTilted(e.text, nestedPlacement(*b, i), depth + 1, [&kept](Entity made) {
                        if (dxfEntityOk(made)) kept.push_back(std::move(made));
                    });
                    continue;
                }
                defineBlock(e.text, depth + 1);
            }
            kept.push_back(std::move(e));
        }
        if (drawingInsertsUndefined) refuseInsertsReaching(name, kept);
        doc.blocks[at].entities = std::move(kept);
    }

    // Removes from the new definition of `name` the nested inserts of blocks that reach it
    // through the drawing's blocks, counted as inserts of a block inside itself.
    void refuseInsertsReaching(const std::string& name, std::vector<Entity>& kept) {
        const BlocksReaching reaches(doc.blocks, name);
        const auto cyclic = [&](const Entity& e) { return e.type == EntInsert && reaches(e.text); };
        const size_t before = kept.size();
        kept.erase(std::remove_if(kept.begin(), kept.end(), cyclic), kept.end());
        if (kept.size() == before) return;
        if (refused->cycleBlock.empty()) refused->cycleBlock = name;
        refused->cyclic += before - kept.size();
    }

    // Explodes a staged block into the drawing; a bounded number of entities per top insert, so
    // a block that inserts itself many times cannot multiply without end.
    void expandBlock(const std::string& name, const std::string& layer, int32_t color, Vec3 pos, double sx, double sy,
                     double r, int depth) {
        const DxfBlock* b = staged(name);
        if (!b || depth > kMaxBlockDepth) return;
        const double cr = std::cos(r), sr = std::sin(r);
        const auto map = [&](Vec3 q) {
            const double u = (q.x - b->base.x) * sx, v = (q.y - b->base.y) * sy;
            return Vec3{pos.x + u * cr - v * sr, pos.y + u * sr + v * cr, q.z - b->base.z + pos.z};
        };
        const double sgx = sx < 0 ? -1.0 : 1.0, sgy = sy < 0 ? -1.0 : 1.0;
        const bool mirror = sgx * sgy < 0;
        // Direction of block angle a in the drawing.
        const auto mapAngle = [&](double a) { return std::atan2(std::sin(a) * sgy, std::cos(a) * sgx) + r; };
        for (size_t i = 0; i < b->entities.size(); ++i) {
            const Entity& src = b->entities[i];
            if (produced >= kMaxExplodedEntities) return;
            if (src.type == EntInsert) {
                if (src.vertices.empty()) continue;
                if (b->tiltedInserts.count(i)) {
                    const DxfAffine outer = uprightPlacement(pos, sx, sy, 1, r, b->base);
                    expandTilted(src.text, outer.after(nestedPlacement(*b, i)), depth + 1, drawingSink(layer, color));
                    continue;
                }
                expandBlock(src.text, layer, color, map(src.vertices[0]), sx * src.height, sy * src.angle1,
                            r + src.rotation, depth + 1);
                continue;
            }
            Entity e = src;
            e.id = 0;
            for (Vec3& v : e.vertices) v = map(v);
            for (auto& loop : e.loops)
                for (Vec2& q : loop) q = map(toVec3(q)).xy();
            if (e.type == EntCircle || e.type == EntArc) e.radius *= std::fabs(sx);
            if (e.type == EntArc) {
                const double a1 = mapAngle(e.angle1), a2 = mapAngle(e.angle2);
                e.angle1 = normAngle(mirror ? a2 : a1);
                e.angle2 = normAngle(mirror ? a1 : a2);
            }
            if (e.type == EntText) {
                e.height *= std::fabs(sy);
                // A mirrored text keeps reading forwards: its baseline is mirrored, not reversed.
                e.rotation = mirror ? r - e.rotation : (sgx < 0 ? e.rotation + kPi + r : e.rotation + r);
            }
            if (e.type == EntHatch && mirror) e.rotation = kPi - e.rotation;
            if (e.layer == "0") e.layer = layer;
            if (e.color == 0) e.color = color;
            ++produced;
            acceptDxfEntity(doc, std::move(e), counts);
        }
    }

    void settle(const DxfInsert& ins) {
        const PointTags t = pointTags(ins.attributes);
        if (dxfAttributesArePoint(ins.attributes)) {
            addPoint(ins, t);
            return;
        }
        if (ins.ocs.tilted()) {
            // No insert entity holds a tilted system: the block is exploded into the plan.
            produced = 0;
            if (const DxfBlock* b = staged(ins.block))
                expandTilted(ins.block, dxfInsertPlacement(ins, b->base), 0, drawingSink(ins.layer, ins.color));
        } else if (!ins.block.empty() && ins.block[0] != '*' && staged(ins.block)) {
            defineBlock(ins.block, 0);
            acceptDxfEntity(doc, dxfInsertEntity(ins), counts);
        } else {
            produced = 0;
            expandBlock(ins.block, ins.layer, ins.color, ins.position, ins.scaleX, ins.scaleY, ins.rotation, 0);
        }
        for (const Entity& text : ins.attributeTexts) acceptDxfEntity(doc, text, counts);
    }
};

} // namespace

bool dxfAttributesArePoint(const std::vector<std::pair<std::string, std::string>>& attributes) {
    const PointTags t = pointTags(attributes);
    double z = 0;
    if (!t.elevation || !wholeNumber(*t.elevation, z)) return false;
    return t.strongElevation || t.number || t.description;
}

DxfInsert readDxfInsert(DxfObjectReader& reader) {
    const DxfObject& obj = reader.current();
    const bool dimension = obj.type == "DIMENSION";
    DxfInsert ins;
    ins.type = obj.type;
    Entity props = makeEntity(EntInsert, "0");
    applyDxfCommonProperties(obj.pairs, props);
    ins.layer = props.layer;
    ins.color = props.color;
    bool attributes = false;
    double extX = 0, extY = 0, extZ = 1, rotation = 0;
    for (const DxfPair& p : obj.pairs) {
        switch (p.code) {
        case 2: ins.block = p.value; break;
        case 66: attributes = dxfInt(p.value) != 0; break;
        case 210: extX = dxfNumber(p.value); break;
        case 220: extY = dxfNumber(p.value); break;
        case 230: extZ = dxfNumber(p.value); break;
        default: break;
        }
        if (dimension) continue;
        switch (p.code) {
        case 10: ins.position.x = dxfNumber(p.value); break;
        case 20: ins.position.y = dxfNumber(p.value); break;
        case 30: ins.position.z = dxfNumber(p.value); break;
        case 41: ins.scaleX = dxfNumber(p.value); break;
        case 42: ins.scaleY = dxfNumber(p.value); break;
        case 43: ins.scaleZ = dxfNumber(p.value); break;
        case 50: rotation = dxfNumber(p.value); break;
        default: break;
        }
    }
    ins.rotation = rotation * kDeg;
    if (!dimension) ins.ocs = dxfOcs(extX, extY, extZ);
    if (ins.ocs.kind == DxfOcsKind::Mirrored) {
        ins.position.x = -ins.position.x;
        ins.position.z = -ins.position.z;
        ins.scaleX = -ins.scaleX;
        ins.rotation = -ins.rotation;
    } else if (ins.ocs.tilted()) {
        ins.position = ins.ocs.toWorld(ins.position);
    }
    if (!attributes) return ins;
    while (reader.advance()) {
        const DxfObject& o = reader.current();
        if (o.type == "SEQEND") break;
        if (o.type != "ATTRIB") {
            reader.hold();
            break;
        }
        std::string tag, value;
        Entity text = makeEntity(EntText, ins.layer);
        Vec3 at;
        double height = 0, rot = 0, nx = 0, ny = 0, nz = 1;
        int32_t flags = 0;
        bool invisible = false;
        for (const DxfPair& p : o.pairs) {
            switch (p.code) {
            case 60: invisible = dxfInt(p.value) == 1; break;
            case 210: nx = dxfNumber(p.value); break;
            case 220: ny = dxfNumber(p.value); break;
            case 230: nz = dxfNumber(p.value); break;
            case 2: tag = p.value; break;
            case 1: value = p.value; break;
            case 8: text.layer = p.value.empty() ? "0" : p.value; break;
            case 10: at.x = dxfNumber(p.value); break;
            case 20: at.y = dxfNumber(p.value); break;
            case 30: at.z = dxfNumber(p.value); break;
            case 40: height = dxfNumber(p.value); break;
            case 50: rot = dxfNumber(p.value); break;
            case 70: flags = dxfInt(p.value); break;
            default: break;
            }
        }
        if (!(flags & 1) && !invisible && !value.empty()) {
            text.vertices = {at};
            text.text = decodeDxfSpecialChars(value);
            text.height = height > 0 ? height : 2.5;
            text.rotation = rot * kDeg;
            const DxfOcs ocs = dxfOcs(nx, ny, nz);
            if (ocs.tilted()) placeDxfEntity(text, ocs.axes, ins.attributeTexts);
            else ins.attributeTexts.push_back(std::move(text));
        }
        ins.attributes.emplace_back(std::move(tag), std::move(value));
    }
    return ins;
}

DxfAffine dxfInsertPlacement(const DxfInsert& ins, Vec3 base) {
    DxfAffine world = ins.ocs.axes;
    world.t = ins.position;
    return world.after(uprightPlacement({}, ins.scaleX, ins.scaleY, ins.scaleZ, ins.rotation, base));
}

Entity dxfInsertEntity(const DxfInsert& ins) {
    Entity e = makeEntity(EntInsert, ins.layer);
    e.color = ins.color;
    e.text = ins.block;
    e.vertices = {ins.position};
    setInsertScales(e, ins.scaleX, ins.scaleY);
    e.rotation = ins.rotation;
    return e;
}

namespace {

// The staged blocks' links in the map's order, and where each name stands in it.
struct StagedLinks {
    BlockLinks links;
    std::unordered_map<std::string_view, int32_t> index;

    explicit StagedLinks(const std::map<std::string, DxfBlock>& blocks) {
        index.reserve(blocks.size());
        for (const auto& [name, block] : blocks) index.emplace(name, int32_t(index.size()));
        links.offset.reserve(blocks.size() + 1);
        for (const auto& [name, block] : blocks)
            links.addBlock(block.entities.size(), [&, b = &block](size_t k) { return targetOf(b->entities[k]); });
    }
    int32_t indexOf(const std::string& name) const {
        const auto it = index.find(name);
        return it == index.end() ? -1 : it->second;
    }
    int32_t targetOf(const Entity& e) const { return e.type == EntInsert ? indexOf(e.text) : -1; }
};

// Removes entity k of a staged block, its tilted insert and its kind with it, the later ones
// moving down.
void eraseStagedEntity(DxfBlock& b, size_t k) {
    b.entities.erase(b.entities.begin() + std::ptrdiff_t(k));
    std::map<size_t, DxfInsert> moved;
    for (auto& [at, ins] : b.tiltedInserts)
        if (at != k) moved.emplace(at > k ? at - 1 : at, std::move(ins));
    b.tiltedInserts = std::move(moved);
    std::set<size_t> dimensions;
    for (const size_t at : b.dimensions)
        if (at != k) dimensions.insert(at > k ? at - 1 : at);
    b.dimensions = std::move(dimensions);
}

} // namespace

void breakDxfBlockCycles(std::map<std::string, DxfBlock>& blocks, RefusedInserts& refused) {
    const std::vector<BlockEntity> cyclic = cyclicInserts(StagedLinks(blocks).links);
    if (cyclic.empty()) return;
    std::vector<DxfBlock*> byIndex;
    std::vector<const std::string*> names;
    byIndex.reserve(blocks.size());
    for (auto& [name, block] : blocks) {
        byIndex.push_back(&block);
        names.push_back(&name);
    }
    if (refused.cycleBlock.empty()) refused.cycleBlock = *names[size_t(cyclic.front().block)];
    refused.cyclic += cyclic.size();
    for (size_t i = cyclic.size(); i-- > 0;)
        eraseStagedEntity(*byIndex[size_t(cyclic[i].block)], size_t(cyclic[i].entity));
}

void settleDxfInserts(Document& doc, const std::map<std::string, DxfBlock>& blocks,
                      const std::vector<DxfInsert>& inserts, DxfCounts& counts, RefusedInserts& refused,
                      const std::string& file) {
    const StagedLinks staged(blocks);
    BlockExpansion expansion(staged.links, refused.limit);
    uint64_t total = 0;
    Settler s{doc, blocks, counts, 0, PointNumbers(doc.points)};
    s.refused = &refused;
    s.file = &file;
    std::unordered_set<std::string_view> defined;
    for (const BlockDef& b : doc.blocks) defined.insert(b.name);
    for (const BlockDef& b : doc.blocks)
        for (const Entity& e : b.entities)
            if (e.type == EntInsert && !defined.count(e.text)) s.drawingInsertsUndefined = true;
    for (const DxfInsert& ins : inserts) {
        if (!dxfAttributesArePoint(ins.attributes)) {
            // What the insert places now (an anonymous block exploded) or each time it is drawn.
            const uint64_t cost = 1 + expansion.of(staged.indexOf(ins.block));
            if (total + cost > refused.limit) {
                ++refused.beyondLimit;
                continue;
            }
            total += cost;
        }
        s.settle(ins);
    }
    s.numberTheRest();
}

} // namespace kz
