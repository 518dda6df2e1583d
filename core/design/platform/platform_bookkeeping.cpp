/*
 * Keeps account of what a platform build put into the document, so that the same objects can be
 * found and removed later. writePlatformMade and readPlatformMade turn the id lists into a compact
 * text and back; removePlatformObjects looks that text up in doc.meta and, where there is none,
 * recognises profile groups, layers and alignments by name. recordPlatformSources files the made
 * entities and their sources under platformOwnerKey, the same key that removal clears. The
 * ordering of the id lists matters throughout, because membership is tested by binary search.
 */
#include "core/design/platform/platform_bookkeeping.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/design/platform/platform_geometry.h"
#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
#include "core/document/model/drawn_footprint.h"
#include "core/document/model/drawn_sources.h"
#include "core/document/model/owned_objects.h"
#include "core/document/records/vol_axis_params.h"
#include "core/document/text/number_text.h"
#include "core/tables/insert_table.h"
#include "core/tables/table_definition.h"

namespace kz {

namespace {

bool startsWith(const std::string& s, const std::string& prefix) { return s.compare(0, prefix.size(), prefix) == 0; }

struct PlatformNames {
    std::string key, name;
    std::vector<std::string> alignments;
};

// Gathers the names a platform's objects go by: the fixed ones made from its id, and the alignment
// names its record holds. Without a record, default parameters stand in, so a caller must ask
// while the record is still in doc.meta.
PlatformNames namesOf(const Document& doc, int32_t id) {
    PlatformNames n;
    n.key = kPlatformRecordPrefix + std::to_string(id);
    n.name = "NIV-EIXO-" + std::to_string(id);
    const auto rec = doc.meta.find(n.key);
    const VolAxisParams p = rec == doc.meta.end() ? VolAxisParams{} : readVolAxisParams(rec->second);
    n.alignments.push_back("EIXO-PLATO-" + std::to_string(id));
    for (const std::string* a : {&p.an0, &p.an1, &p.an2})
        if (!a->empty()) n.alignments.push_back(*a);
    return n;
}

// A text that does not parse as a table belongs to nobody.
bool ownedTable(const std::string& text, const std::string& key) {
    TableSpec t;
    return tableSpecFromText(text, t) && t.ownerKey == key;
}

} // namespace

namespace {

// Takes the ids by value because it sorts them and drops duplicates: 7, 3, 4, 5, 3 is written as
// "3-5,7". An empty list writes nothing.
void writeIds(std::string& out, std::vector<int32_t> ids) {
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    for (size_t i = 0; i < ids.size();) {
        size_t j = i;
        while (j + 1 < ids.size() && ids[j + 1] == ids[j] + 1) ++j;
        if (i > 0) out += ',';
        out += std::to_string(ids[i]);
        if (j > i) out += '-' + std::to_string(ids[j]);
        i = j + 1;
    }
}

// Most ids one list reads back: far more than a build makes, and a damaged text cannot make the
// reader allocate beyond it.
constexpr long kMaxMadeIds = 4000000;

// One comma-separated list; what lies beyond kMaxMadeIds ids is skipped. The ranges are sorted
// and merged before they are spelled out, so that a list of a few wide ranges costs what its ids
// cost and never a sort of millions of them.
std::vector<int32_t> readIds(const std::string& text) {
    std::vector<std::pair<long, long>> ranges;
    long total = 0;
    size_t at = 0;
    while (at <= text.size()) {
        size_t end = text.find(',', at);
        if (end == std::string::npos) end = text.size();
        const std::string piece = text.substr(at, end - at);
        at = end + 1;
        char* rest = nullptr;
        const long a = std::strtol(piece.c_str(), &rest, 10);
        // Pieces without a number, and ids that are not positive or do not fit 32 bits, are
        // skipped one by one; the rest of the list is still read.
        if (rest == piece.c_str() || a <= 0 || a > INT32_MAX) continue;
        long b = a;
        if (*rest == '-') {
            const char* from = rest + 1;
            b = std::strtol(from, &rest, 10);
            if (rest == from || b < a || b > INT32_MAX) continue;
        }
        // A range that does not fit is skipped whole, not cut. With 3999995 ids counted, 10-14
        // still fits and 10-15 does not; a shorter range after it may.
        if (*rest != 0 || b - a >= kMaxMadeIds - total) continue;
        total += b - a + 1;
        ranges.emplace_back(a, b);
    }
    std::sort(ranges.begin(), ranges.end());
    std::vector<int32_t> ids;
    // total counts overlapping ids twice, so it is an upper bound for what is written.
    ids.reserve(size_t(total));
    long next = 0; // the first id not yet written: overlapping ranges give their ids once
    for (const auto& [a, b] : ranges) {
        // After 3-6, next is 7, so a range 5-8 adds only 7 and 8. The result is ascending and free
        // of duplicates, as the binary searches in removePlatformObjects require.
        for (long v = std::max(a, next); v <= b; ++v) ids.push_back(int32_t(v));
        next = std::max(next, b + 1);
    }
    return ids;
}

} // namespace

// Empty lists keep their letters, so a build that made nothing reads "E:;G:;A:".
std::string writePlatformMade(const PlatformMade& made) {
    std::string out = "E:";
    writeIds(out, made.entities);
    out += ";G:";
    writeIds(out, made.groups);
    out += ";A:";
    writeIds(out, made.alignments);
    return out;
}

PlatformMade readPlatformMade(const std::string& text) {
    PlatformMade made;
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find(';', at);
        if (end == std::string::npos) end = text.size();
        const std::string piece = text.substr(at, end - at);
        at = end + 1;
        // The letter alone selects the list, so the pieces may come in any order; unknown letters
        // are ignored, and a repeated letter replaces the earlier list.
        if (piece.size() < 2 || piece[1] != ':') continue;
        std::vector<int32_t>* list = piece[0] == 'E' ? &made.entities
            : piece[0] == 'G'                        ? &made.groups
            : piece[0] == 'A'                        ? &made.alignments
                                                     : nullptr;
        if (list) *list = readIds(piece.substr(2));
    }
    return made;
}

// Removes what one platform owns except what kept names. kept.entities must be sorted ascending,
// because it is searched by bisection below.
void removePlatformObjects(Editor& editor, int32_t id, const PlatformKept& kept) {
    Document& doc = editor.doc;
    const PlatformNames n = namesOf(doc, id);
    const std::string madeKey = kPlatformMadePrefix + std::to_string(id);
    const auto madeIt = doc.meta.find(madeKey);
    const bool recorded = madeIt != doc.meta.end();
    const PlatformMade made = recorded ? readPlatformMade(madeIt->second) : PlatformMade{};
    // made already holds its own copy of the lists; madeIt must not be used after this.
    if (recorded) doc.meta.erase(madeKey);
    forgetSources(doc, platformOwnerKey(id));
    setOwnedObjectIds(doc, platformOwnerKey(id), {});
    // The groups of what is kept stay with it, and the tables among them.
    std::set<int32_t> keptGroups;
    // Runs before anything is erased, while the kept entities can still tell their groups.
    for (int32_t e : kept.entities)
        if (const Entity* k = doc.findEntity(e); k && k->group != 0) keptGroups.insert(k->group);
    // Groups ending in the platform's own bracketed name are its own by construction; the
    // profile groups and layers of its alignments are recognised by name only without a record.
    std::set<int32_t> groups(made.groups.begin(), made.groups.end());
    for (const auto& [gid, gname] : doc.groups) {
        // These two name patterns carry the platform's id, so they are tested even when a record
        // exists.
        bool mine = gname == "Plato pelo eixo " + n.name || hasLayerSuffix(gname, "[" + n.name + "]");
        if (!recorded)
            for (const std::string& a : n.alignments)
                mine = mine || gname == "Perfil " + a || startsWith(gname, "Perfil " + a + " ");
        if (mine && !keptGroups.count(gid)) groups.insert(gid);
    }
    // The map is ordered by key, so starting at the prefix and stopping at the first other key
    // visits just the table records.
    for (auto it = doc.meta.lower_bound("TABELA:"); it != doc.meta.end() && startsWith(it->first, "TABELA:");) {
        const int32_t table = std::atoi(it->first.c_str() + 7);
        // Advanced before dropTable, so that the loop's iterator does not stand on the entry being
        // dropped; std::prev still reaches the current one.
        ++it;
        if (ownedTable(std::prev(it)->second, n.key) && !keptGroups.count(table)) {
            groups.insert(table);
            dropTable(doc, table);
        }
    }
    // The closing space keeps platform 1 from claiming the layers of platform 12.
    const std::string ownProfile = "PRF-EIXO-PLATO-" + std::to_string(id) + " ";
    std::vector<int32_t> doomed;
    for (const Entity& e : doc.entities.items()) { // read only: the undo step keeps sharing its chunks
        bool mine = groups.count(e.group) != 0 || std::binary_search(made.entities.begin(), made.entities.end(), e.id);
        if (!recorded) {
            mine = mine || startsWith(e.layer, ownProfile);
            for (const std::string& a : n.alignments) mine = mine || startsWith(e.layer, "PRF-" + a + "-");
        }
        // Ids are only collected during the walk and erased together afterwards, so the container
        // does not change while it is being read.
        if (mine && !std::binary_search(kept.entities.begin(), kept.entities.end(), e.id)) doomed.push_back(e.id);
    }
    std::sort(doomed.begin(), doomed.end());
    doc.eraseObjects(doomed);
    for (int32_t g : groups) {
        doc.groups.erase(g);
        doc.meta.erase("ANNOREF:" + std::to_string(g));
    }
    std::erase_if(doc.surfaces, [&n](const Surface& s) { return s.name == n.name; });
    const std::string axisPrefix = "EIXO-PLATO-" + std::to_string(id) + " ";
    // The profile sheets drawn along them are gone with their groups: their records go too.
    std::erase_if(doc.alignments, [&](const Alignment& a) {
        // With a record the ids decide, so an alignment that merely shares a name survives;
        // without one, the names are all there is to go by.
        const bool mine = recorded ? std::binary_search(made.alignments.begin(), made.alignments.end(), a.id)
                                   : startsWith(a.name, axisPrefix) ||
                std::find(n.alignments.begin(), n.alignments.end(), a.name) != n.alignments.end();
        if (mine) forgetAlignmentRecords(doc, a.id);
        return mine;
    });
    std::erase_if(doc.volumeRows, [&n](const VolumeRow& r) { return r.name == "Plato " + n.name; });
    if (!kept.comparisonMap)
        std::erase_if(doc.surfaces, [&n](const Surface& s) { return s.name == "VOL-Plato " + n.name; });
    editor.markChanged();
}

std::string platformReportKey(int32_t id) { return "owner.PLATREL." + std::to_string(id); }

// Erases loose drawings by id and clears up after the groups this empties. It marks no change and
// takes no checkpoint; both are left to the caller.
void erasePlatformDrawings(Document& doc, std::vector<int32_t> ids) {
    std::sort(ids.begin(), ids.end());
    std::set<int32_t> groups;
    // The groups are noted before the erasure, since an erased entity can no longer be asked for
    // its group.
    for (int32_t id : ids)
        if (const Entity* e = doc.findEntity(id); e && e->group != 0) groups.insert(e->group);
    doc.eraseObjects(ids);
    // A group with any entity left is struck off, so only groups emptied here lose their table and
    // annotation record.
    for (const Entity& e : doc.entities.items()) groups.erase(e.group);
    for (int32_t g : groups) {
        dropTable(doc, g);
        doc.meta.erase("ANNOREF:" + std::to_string(g));
    }
}

std::string platformOwnerKey(int32_t id) { return "owner.PLAT." + std::to_string(id); }

void recordPlatformSources(Editor& editor, int32_t id, const PlatformMade& made, const SourceReading& reading,
                           int32_t firstId) {
    Document& doc = editor.doc;
    const std::string key = platformOwnerKey(id);
    setOwnedObjectIds(doc, key, made.entities);
    recordSources(doc, key, {"plataforma NIV-EIXO-" + std::to_string(id), "EDITARPLATAFORMA", {}}, reading, firstId);
    // Its profiles are redrawn with the whole platform, never alone.
    for (int32_t a : made.alignments) markPartOf(doc, alignmentOwnerKey(kProfileOwnerKind, a), key);
}

void writePlatformAnnoRefs(Editor& editor, int32_t id, double textHeight) {
    Document& doc = editor.doc;
    const PlatformNames n = namesOf(doc, id);
    // The reference equals the annotation scale when the text height is 0.8 of the label height.
    // With a scale of 500 and both heights 2 it is 500 * 2 / 1.6 = 625. The tiny minimum keeps a
    // zero label height from dividing by zero.
    const double reference = doc.annotationScale * textHeight / std::max(0.8 * doc.labelTextHeight(), 1e-9);
    const std::string ending = " [" + n.name + "]";
    for (const auto& [gid, gname] : doc.groups) {
        bool mine = gname == "Plato pelo eixo " + n.name || hasLayerSuffix(gname, ending);
        if (!mine) {
            // A table's group need not carry the platform's name, so its table record is asked for
            // the owner instead.
            const auto t = doc.meta.find("TABELA:" + std::to_string(gid));
            mine = t != doc.meta.end() && ownedTable(t->second, n.key);
        }
        // Written under the group's id, the same key that removePlatformObjects and
        // erasePlatformDrawings erase with the group; an earlier value is overwritten.
        if (mine) doc.meta["ANNOREF:" + std::to_string(gid)] = formatFixed(reference, 3) + "|" + gname;
    }
    editor.markChanged();
}

} // namespace kz
