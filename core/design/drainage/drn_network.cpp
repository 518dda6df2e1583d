/*
 * Moves the drainage network between the drawing's keyed text records and a DrnNetwork value, and
 * answers questions about reaches and terrain. Loading joins each reach record to the line or
 * polyline named by its key, and saving replaces the whole set of reach and node records. A load
 * followed by a save therefore drops the records of reaches whose entity is gone or unusable. The
 * key walks depend on the map being sorted, which keeps the keys of one prefix together.
 */
#include "core/design/drainage/drn_network.h"

#include <algorithm>
#include <charconv>
#include <string_view>

#include "core/design/drainage/drn_vocabulary.h"
#include "core/document/editor/surface_rebuild.h"
#include "core/document/model/document.h"
#include "core/document/model/entity_positions.h"
#include "core/document/text/accents.h"

namespace kz {

namespace {

constexpr std::string_view kReachPrefix = "DRN:T:";
constexpr std::string_view kNodePrefix = "DRN:N:";

// A text shorter than the prefix yields a shorter piece and simply compares unequal.
bool startsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

bool usableReachEntity(const Entity& e) {
    return (e.type == EntLine || e.type == EntPolyline) && e.vertices.size() >= 2;
}

// The entity id of a reach key: the optional sign and leading digits after the prefix; no digits,
// or a number beyond the id range, name no entity (0).
int32_t keyId(std::string_view key) {
    // The key must already begin with the reach prefix, as the keys from the prefix walk do.
    // std::from_chars accepts a minus but no plus, so a plus is removed by hand. "DRN:T:12x" gives
    // 12.
    std::string_view rest = key.substr(kReachPrefix.size());
    if (!rest.empty() && rest[0] == '+') rest.remove_prefix(1);
    int32_t id = 0;
    const auto r = std::from_chars(rest.data(), rest.data() + rest.size(), id);
    return r.ec == std::errc() ? id : 0;
}

// A walk over the keys that begin with prefix, in byte order.
template <class Map, class F> void eachWithPrefix(Map& map, std::string_view prefix, F&& f) {
    // The walk starts at the first key not below the prefix and stops at the first without it. The
    // callback must not erase the entry it is given, as the iterator still has to advance from it.
    for (auto it = map.lower_bound(std::string(prefix)); it != map.end() && startsWith(it->first, prefix); ++it) f(*it);
}

template <class Map> void eraseWithPrefix(Map& map, std::string_view prefix) {
    auto first = map.lower_bound(std::string(prefix));
    auto last = first;
    while (last != map.end() && startsWith(last->first, prefix)) ++last;
    map.erase(first, last);
}

std::string nodeWho(const DrnNode& n) {
    if (!n.nm.empty()) return n.nm;
    return drnNodeTypeCode(n.t) + " em " + fmtComma(n.x, 2) + "; " + fmtComma(n.y, 2);
}

} // namespace

void loadDrainageNetwork(const Document& doc, DrnNetwork& net) { loadDrainageNetwork(doc, net, nullptr); }

void loadDrainageNetwork(const Document& doc, DrnNetwork& net, std::vector<int32_t>* positions) {
    // A reused network starts from defaults, so nothing of an earlier load survives.
    net = DrnNetwork{};
    if (const std::string* config = doc.property("DRN:CFG")) net.config.fromText(*config);
    // What the network is made of, for the drawings made from it: the reaches' and nodes' records
    // and the reaches' lines.
    doc.reading.note(ReadKind::Property, std::string(kReachPrefix));
    doc.reading.note(ReadKind::Property, std::string(kNodePrefix));

    std::vector<int32_t> ids;
    // These point at the strings inside doc.meta and run parallel to ids; they hold as long as the
    // records stay unchanged.
    std::vector<const std::string*> texts;
    eachWithPrefix(doc.meta, kReachPrefix, [&](const auto& kv) {
        ids.push_back(keyId(kv.first));
        texts.push_back(&kv.second);
    });
    const std::vector<int32_t> at = entityPositions(doc, ids);
    if (positions) positions->clear();
    const std::vector<Entity>& entities = doc.entities.items();
    for (size_t k = 0; k < ids.size(); ++k) {
        if (at[k] < 0) continue;
        const Entity& e = entities[size_t(at[k])];
        if (!usableReachEntity(e)) continue;
        doc.reading.note(ReadKind::Entity, e.id);
        DrnReach r;
        r.entityId = ids[k];
        r.fromText(*texts[k]);
        r.entityPoints = e.vertices;
        r.entityClosed = e.type == EntPolyline && e.closed;
        net.reaches.push_back(std::move(r));
        // Appended together with the reach, so that positions and net.reaches share one index even
        // when records are skipped.
        if (positions) positions->push_back(at[k]);
    }

    eachWithPrefix(doc.meta, kNodePrefix,
                   [&](const auto& kv) { net.nodes.push_back(drainageNodeFromText(kv.second)); });
}

std::vector<std::string> saveDrainageNetwork(Document& doc, const DrnNetwork& net) {
    // Both sets are cleared first, because a smaller network would otherwise leave old keys
    // behind.
    eraseWithPrefix(doc.meta, kReachPrefix);
    eraseWithPrefix(doc.meta, kNodePrefix);
    doc.meta["DRN:CFG"] = drainageConfigToText(net.config);
    for (const DrnReach& r : net.reaches)
        doc.meta[std::string(kReachPrefix) + std::to_string(r.entityId)] = drainageReachToText(r);
    int32_t counter = 0;
    char key[32];
    for (const DrnNode& n : net.nodes) {
        // A node with no type, size or name is not stored and uses up no number. The negated test
        // treats a size that is not a number as none.
        if (n.t == 0 && !(n.s > 0) && n.nm.empty()) continue;
        const auto r = std::to_chars(key, key + sizeof key, counter++);
        std::string digits(key, r.ptr);
        // Padding makes byte order agree with numeric order up to 9999: node 12 becomes "0012" and
        // loads after "0002".
        if (digits.size() < 4) digits.insert(0, 4 - digits.size(), '0');
        doc.meta[std::string(kNodePrefix) + digits] = drainageNodeToText(n);
    }
    std::vector<std::string> dropped;
    for (const DrnNode& n : net.unplacedNodes)
        if (n.t != 0 || n.s > 0 || !n.nm.empty())
            dropped.push_back(accentuate("Aviso: caixa ") + nodeWho(n) +
                              accentuate(" sem ponta de trecho a menos de " + fmtComma(net.config.snap, 2) +
                                         " m: seu tipo, tamanho e nome foram descartados."));
    return dropped;
}

bool isDrainageReach(const Document& doc, int32_t id) {
    if (!doc.meta.count(std::string(kReachPrefix) + std::to_string(id))) return false;
    const Entity* e = doc.findEntity(id);
    return e && usableReachEntity(*e);
}

int32_t nearestDrainageReach(const Document& doc, Vec2 p, double distance) {
    DrnNetwork net;
    std::vector<int32_t> at;
    loadDrainageNetwork(doc, net, &at);
    // Starting from the search radius makes one strict comparison serve both as the limit and as
    // the tie rule.
    double best = distance;
    int32_t answer = 0;
    for (size_t k = 0; k < net.reaches.size(); ++k) {
        const double d = doc.entities.items()[size_t(at[k])].distanceTo(p);
        if (d < best) {
            best = d;
            answer = net.reaches[k].entityId;
        }
    }
    return answer;
}

// The drawing's terrain by the one rule (terrain_surface.h), which notes it as read.
const Surface* drainageTerrain(const Document& doc) {
    const int i = terrainSurfaceIndex(doc);
    // The pointer leads into doc.surfaces and is good only until that list is changed.
    return i < 0 ? nullptr : &doc.surfaces[size_t(i)];
}

void prepareDrainageTerrain(Document& doc) {
    for (Surface& s : doc.surfaces)
        if (s.triangles.size() >= 3 && s.gridColumns == 0) s.buildBorder();
}


} // namespace kz
