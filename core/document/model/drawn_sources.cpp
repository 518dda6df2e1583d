#include "core/document/model/drawn_sources.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>

#include "core/document/model/document.h"
#include "core/document/model/drawn_footprint.h"
#include "core/document/model/owned_objects.h"
#include "core/document/text/typed_values.h"
#include "core/geometry/alignment/alignment_hash.h"
#include "core/geometry/base/fnv_hash.h"

namespace kz {

namespace {

constexpr const char* kPrefix = "sources.";

std::string sourcesKey(const std::string& owner) { return kPrefix + owner; }

// Lines: "1", what, command, then "S id name" per surface, "A id name" per alignment, "E id ...",
// "C name" per corridor, "P prefix" per property prefix, "N id ..." and "D name" per settings record.
// Appended piece by piece: GCC 12 warns wrongly of overlapping copies in a chain of +.
std::string recordText(const Document& doc, const DrawnSourcesRecord& r) {
    std::string out = "1\n";
    out.append(r.what).append("\n").append(r.command);
    auto named = [&out](char tag, int32_t id, const std::string& name) {
        out.append("\n").append(1, tag).append(" ").append(std::to_string(id)).append(" ").append(name);
    };
    for (int32_t id : r.sources.surfaces) {
        const Surface* s = doc.findSurface(id);
        named('S', id, s ? s->name : std::string());
    }
    for (int32_t id : r.sources.alignments) {
        const Alignment* a = doc.findAlignment(id);
        named('A', id, a ? a->name : std::string());
    }
    if (!r.sources.entities.empty()) {
        out.append("\nE");
        for (int32_t id : r.sources.entities) out.append(" ").append(std::to_string(id));
    }
    for (const std::string& name : r.sources.corridors) out.append("\nC ").append(name);
    for (const std::string& prefix : r.sources.properties) out.append("\nP ").append(prefix);
    if (!r.sources.points.empty()) {
        out.append("\nN");
        for (int32_t id : r.sources.points) out.append(" ").append(std::to_string(id));
    }
    for (const std::string& name : r.sources.records) out.append("\nD ").append(name);
    return out;
}

// The corridors' computed sections and volumes, which a drawing file does not keep: a rebuild from
// the same inputs gives the same values, so their stamp is kept with the record (a "R" line) and
// holds across a save and an open. False while a corridor has no results (read from a file and
// not built since) or is gone.
bool resultsStamp(const Document& doc, const DrawnSources& sources, uint64_t& stamp) {
    FnvWords h;
    for (const std::string& name : sources.corridors) {
        const Corridor* c = nullptr;
        for (const Corridor& k : doc.corridors)
            if (k.name == name) c = &k;
        if (!c || c->stations.empty()) return false;
        for (const CorridorStation& s : c->stations)
            for (double v : {s.station, s.cutArea, s.fillArea, s.cutVolume, s.fillVolume}) h.f64(v);
    }
    stamp = h.value;
    return true;
}

std::string resultsLine(uint64_t stamp) {
    char b[32];
    std::snprintf(b, sizeof b, "\nR %016llx", static_cast<unsigned long long>(stamp));
    return b;
}

bool readId(std::string_view s, int32_t& id) {
    const auto got = std::from_chars(s.data(), s.data() + s.size(), id);
    return got.ec == std::errc() && got.ptr == s.data() + s.size() && id > 0;
}

// The names the record keeps of its surfaces and alignments, for a message once they are gone.
struct Named {
    std::vector<std::string> surfaces, alignments;
    bool results = false; // the record holds the stamp of its corridors' results
    uint64_t resultsStamp = 0;
};

bool readRecord(const std::string& text, DrawnSourcesRecord& r, Named& names) {
    std::vector<std::string_view> lines;
    std::string_view rest = text;
    for (;;) {
        const size_t at = rest.find('\n');
        lines.push_back(rest.substr(0, at));
        if (at == std::string_view::npos) break;
        rest.remove_prefix(at + 1);
    }
    if (lines.size() < 3 || lines[0] != "1") return false;
    r = DrawnSourcesRecord{std::string(lines[1]), std::string(lines[2]), {}};
    for (size_t i = 3; i < lines.size(); ++i) {
        const std::string_view l = lines[i];
        if (l.size() < 2 || l[1] != ' ') return false;
        const std::string_view body = l.substr(2);
        if (l[0] == 'C') {
            r.sources.corridors.emplace_back(body);
            continue;
        }
        if (l[0] == 'P') {
            r.sources.properties.emplace_back(body);
            continue;
        }
        if (l[0] == 'R') {
            const auto got = std::from_chars(body.data(), body.data() + body.size(), names.resultsStamp, 16);
            if (got.ec != std::errc() || got.ptr != body.data() + body.size()) return false;
            names.results = true;
            continue;
        }
        if (l[0] == 'D') {
            r.sources.records.emplace_back(body);
            continue;
        }
        if (l[0] == 'E' || l[0] == 'N') {
            std::vector<int32_t>& list = l[0] == 'E' ? r.sources.entities : r.sources.points;
            std::string_view ids = body;
            while (!ids.empty()) {
                const size_t at = ids.find(' ');
                int32_t id = 0;
                if (!readId(ids.substr(0, at), id)) return false;
                list.push_back(id);
                if (at == std::string_view::npos) break;
                ids.remove_prefix(at + 1);
            }
            continue;
        }
        const size_t at = body.find(' ');
        int32_t id = 0;
        if (at == std::string_view::npos || !readId(body.substr(0, at), id)) return false;
        const std::string name(body.substr(at + 1));
        if (l[0] == 'S') {
            r.sources.surfaces.push_back(id);
            names.surfaces.push_back(name);
        } else if (l[0] == 'A') {
            r.sources.alignments.push_back(id);
            names.alignments.push_back(name);
        } else {
            return false;
        }
    }
    return true;
}

void hashEntity(FnvWords& h, const Entity& e) {
    h.i64(e.type);
    h.i64(e.color);
    h.u64(e.closed);
    for (double v : {e.radius, e.angle1, e.angle2, e.height, e.rotation, e.linetypeScale, e.origin.x, e.origin.y})
        h.f64(v);
    h.i64(e.style);
    h.i64(e.lineweight);
    h.u64(e.vertices.size());
    for (const Vec3& v : e.vertices) {
        h.f64(v.x);
        h.f64(v.y);
        h.f64(v.z);
    }
    h.u64(e.loops.size());
    for (const auto& loop : e.loops) {
        h.u64(loop.size());
        for (Vec2 p : loop) {
            h.f64(p.x);
            h.f64(p.y);
        }
    }
    for (const std::string* s : {&e.layer, &e.text, &e.linetype}) {
        h.u64(s->size());
        for (char c : *s) h.byte(uint8_t(c));
    }
}

void hashText(FnvWords& h, const std::string& s) {
    h.u64(s.size());
    for (char c : s) h.byte(uint8_t(c));
}

void hashPoint(FnvWords& h, const CogoPoint& p) {
    h.i64(p.number);
    for (double v : {p.easting, p.northing, p.elevation}) h.f64(v);
    hashText(h, p.description);
}

// The settings records a drawing can read by name (read_log.h); false for a name not known.
bool hashRecord(FnvWords& h, const Document& doc, const std::string& name) {
    const size_t tag = std::strlen(kNumberSettingRecord);
    if (name.compare(0, tag, kNumberSettingRecord) == 0) {
        const size_t eq = name.rfind('=');
        double fallback = 0;
        if (eq == std::string::npos || eq < tag || !parseNum(name.substr(eq + 1), fallback)) return false;
        h.f64(doc.numberSetting(name.substr(tag, eq - tag), fallback)); // the value read, not its text
        return true;
    }
    if (name == kVolumesRecord) {
        for (const VolumeRow& r : doc.volumeRows) {
            for (const std::string* t : {&r.name, &r.base, &r.comparison}) hashText(h, *t);
            for (double v : {r.level, r.cutFactor, r.fillFactor, r.gridSpacing, r.area, r.cut, r.fill}) h.f64(v);
            h.u64(r.valid);
        }
        return true;
    }
    if (name == kTextHeightRecord) {
        h.f64(doc.labelHeight);
        return true;
    }
    if (name == kStructRecord) {
        for (const StructMember& m : doc.structMembers) {
            h.i64(m.kind);
            hashText(h, m.name);
            for (double v : {m.b, m.h, m.fck, m.fyk, m.cover, m.gammaF, m.p1, m.p2, m.p3, m.p4, m.p5}) h.f64(v);
        }
        return true;
    }
    if (name != kMemorialRecord) return false;
    const MemorialSettings& m = doc.memorial;
    for (const std::string* t : {&m.owner, &m.propertyName, &m.registration, &m.municipality, &m.state, &m.county,
                                 &m.registryOffice, &m.address, &m.technician, &m.councilNumber, &m.artTrt,
                                 &m.placeAndDate, &m.vertexPrefix, &m.neighbours})
        hashText(h, *t);
    for (int64_t v : {int64_t(m.firstVertex), int64_t(m.model), int64_t(m.clockwise), int64_t(m.geodeticCoords),
                      int64_t(m.coordDecimals)})
        h.i64(v);
    return true;
}

// One stamp per source this session, in the order of the record's lines (the entities together,
// the properties together); a source that is gone sets `gone` and `why`. The corridors' results
// are stamped apart (resultsStamp).
std::vector<uint64_t> stampsOf(const Document& doc, const DrawnSourcesRecord& r, const Named& names, bool& gone,
                               std::string* why) {
    std::vector<uint64_t> stamps;
    gone = false;
    auto lost = [&](const std::string& text) {
        if (!gone && why) *why = text;
        gone = true;
    };
    for (size_t i = 0; i < r.sources.surfaces.size(); ++i) {
        const Surface* s = doc.findSurface(r.sources.surfaces[i]);
        FnvWords h;
        if (!s) lost("a superfície " + names.surfaces[i] + ", de que foi feito, não existe mais");
        else {
            for (uint64_t v :
                 {uint64_t(s->id), s->changeCount, uint64_t(s->vertices.size()), uint64_t(s->triangles.size())})
                h.u64(v);
            hashText(h, s->name); // its titles name it
        }
        stamps.push_back(h.value);
    }
    for (size_t i = 0; i < r.sources.alignments.size(); ++i) {
        const Alignment* a = doc.findAlignment(r.sources.alignments[i]);
        Fnv64 g;
        if (!a) lost("o eixo " + names.alignments[i] + ", de que foi feito, não existe mais");
        else {
            hashAlignmentGeometry(g, *a);
            g.str(a->name); // its titles name it
        }
        stamps.push_back(g.value);
    }
    // The objects of one kind by id, one stamp for all of them.
    auto objects = [&](const std::vector<int32_t>& ids, auto find, auto hash, const char* goneText) {
        FnvWords h;
        for (int32_t id : ids) {
            if (const auto* o = find(id)) hash(h, *o);
            else lost(goneText);
        }
        stamps.push_back(h.value);
    };
    objects(
        r.sources.entities, [&](int32_t id) { return doc.findEntity(id); }, hashEntity,
        "objetos de que foi feito foram apagados");
    for (const std::string& name : r.sources.corridors)
        if (std::none_of(doc.corridors.begin(), doc.corridors.end(),
                         [&name](const Corridor& k) { return k.name == name; }))
            lost("o corredor " + name + ", de que foi feito, não existe mais");
    FnvWords properties;
    for (const std::string& prefix : r.sources.properties)
        for (auto it = doc.meta.lower_bound(prefix);
             it != doc.meta.end() && it->first.compare(0, prefix.size(), prefix) == 0; ++it)
            for (const std::string* t : {&it->first, &it->second}) hashText(properties, *t);
    stamps.push_back(properties.value);
    objects(
        r.sources.points, [&](int32_t id) { return doc.findPoint(id); }, hashPoint,
        "pontos de que foi feito foram apagados");
    FnvWords records;
    for (const std::string& name : r.sources.records) {
        hashText(records, name);
        if (!hashRecord(records, doc, name)) lost("os dados " + name + ", de que foi feito, não se leem");
    }
    stamps.push_back(records.value);
    return stamps;
}

// The source whose stamp differs, in the words of the out-of-date message.
std::string changedText(const DrawnSourcesRecord& r, const Named& names, const std::vector<uint64_t>& was,
                        const std::vector<uint64_t>& now) {
    const size_t surfaces = r.sources.surfaces.size(), alignments = r.sources.alignments.size();
    for (size_t i = 0; i < now.size() && i < was.size(); ++i) {
        if (now[i] == was[i]) continue;
        if (i < surfaces) return "a superfície " + names.surfaces[i] + ", de que foi feito, mudou";
        if (i < surfaces + alignments) return "o eixo " + names.alignments[i - surfaces] + ", de que foi feito, mudou";
        if (i == surfaces + alignments) return "objetos de que foi feito mudaram";
        if (i == surfaces + alignments + 1) return "os dados de que foi feito mudaram";
        if (i == surfaces + alignments + 2) return "pontos de que foi feito mudaram";
        return "as configurações de que foi feito mudaram";
    }
    return "o que o fez mudou";
}

// The stamps read the sources through the accessors: nothing they read is noted in a reading
// still open around them.
struct Unnoted {
    const Document& doc;
    DrawnSources* open;
    explicit Unnoted(const Document& d) : doc(d), open(d.reading.open) { d.reading.open = nullptr; }
    ~Unnoted() { doc.reading.open = open; }
    Unnoted(const Unnoted&) = delete;
    Unnoted& operator=(const Unnoted&) = delete;
};

template <class T> void addOnce(std::vector<T>& list, const T& v) {
    if (std::find(list.begin(), list.end(), v) == list.end()) list.push_back(v);
}

} // namespace

std::string numberSettingRecord(const std::string& key, double fallback) {
    char b[32];
    const auto end = std::to_chars(b, b + sizeof b, fallback).ptr; // shortest text that reads back exactly
    return kNumberSettingRecord + key + "=" + std::string(b, end);
}

void ReadLog::noteOpen(ReadKind kind, int32_t id) const {
    if (id == 0) return;
    switch (kind) {
    case ReadKind::Entity: open->entities.push_back(id); break;
    case ReadKind::Point: open->points.push_back(id); break;
    case ReadKind::Surface: open->surfaces.push_back(id); break;
    case ReadKind::Alignment: open->alignments.push_back(id); break;
    default: break;
    }
}

void ReadLog::noteOpen(ReadKind kind, const std::string& name) const {
    if (kind == ReadKind::Corridor) addOnce(open->corridors, name);
    else if (kind == ReadKind::Property) addOnce(open->properties, name);
    else if (kind == ReadKind::Record) addOnce(open->records, name);
}

SourceReading::SourceReading(const Document& doc) : doc_(doc), outer_(doc.reading.open) { doc.reading.open = &read_; }

SourceReading::~SourceReading() {
    if (outer_) {
        DrawnSources& o = *outer_;
        const DrawnSources& r = read_;
        o.entities.insert(o.entities.end(), r.entities.begin(), r.entities.end());
        o.points.insert(o.points.end(), r.points.begin(), r.points.end());
        o.surfaces.insert(o.surfaces.end(), r.surfaces.begin(), r.surfaces.end());
        o.alignments.insert(o.alignments.end(), r.alignments.begin(), r.alignments.end());
        for (const std::string& n : r.corridors) addOnce(o.corridors, n);
        for (const std::string& n : r.properties) addOnce(o.properties, n);
        for (const std::string& n : r.records) addOnce(o.records, n);
    }
    doc_.reading.open = outer_;
}

DrawnSources SourceReading::reads() const {
    DrawnSources r = read_;
    for (std::vector<int32_t>* ids : {&r.entities, &r.points, &r.surfaces, &r.alignments}) {
        std::sort(ids->begin(), ids->end());
        ids->erase(std::unique(ids->begin(), ids->end()), ids->end());
    }
    return r;
}

namespace {

void recordAsNow(Document& doc, const std::string& ownerKey, const DrawnSourcesRecord& record) {
    const Unnoted quiet(doc);
    std::string text = recordText(doc, record);
    uint64_t results = 0;
    if (!record.sources.corridors.empty() && resultsStamp(doc, record.sources, results)) text += resultsLine(results);
    doc.meta[sourcesKey(ownerKey)] = text;
    clearOutOfDate(doc, ownerKey);
    DrawnSourcesRecord stored;
    Named names;
    bool gone = false;
    doc.sourceStamps.erase(ownerKey);
    if (!readRecord(doc.meta[sourcesKey(ownerKey)], stored, names)) return;
    std::vector<uint64_t> stamps = stampsOf(doc, stored, names, gone, nullptr);
    if (!gone) doc.sourceStamps[ownerKey] = std::move(stamps);
}

} // namespace

void recordSources(Document& doc, const std::string& ownerKey, const DrawnSourcesRecord& record,
                   const SourceReading& reading, int32_t firstId) {
    DrawnSourcesRecord r = record;
    DrawnSources read = reading.reads();
    {
        const Unnoted quiet(doc);
        // Its objects, and what else it keeps under its key (a table keeps its definition there, no
        // ids): a surface it drew, which keeps its id when it is drawn again (so that what reads it
        // by id follows it), is no source of it.
        std::vector<int32_t> own = drawingObjectIds(doc, ownerKey);
        if (!isTableKey(ownerKey))
            for (int32_t id : ownedObjectIds(doc, ownerKey)) own.push_back(id);
        std::sort(own.begin(), own.end());
        const auto mine = [&own](int32_t id) { return std::binary_search(own.begin(), own.end(), id); };
        std::erase_if(read.entities, [&](int32_t id) {
            return (firstId > 0 && id >= firstId) || mine(id) || !doc.findEntity(id);
        });
        // Ids only grow: from firstId on, what the drawing made (its own surfaces, say).
        const auto madeOrGone = [&](int32_t id, bool found) {
            return (firstId > 0 && id >= firstId) || mine(id) || !found;
        };
        std::erase_if(read.points, [&](int32_t id) { return madeOrGone(id, doc.findPoint(id)); });
        std::erase_if(read.surfaces, [&](int32_t id) { return madeOrGone(id, doc.findSurface(id)); });
        std::erase_if(read.alignments, [&](int32_t id) { return madeOrGone(id, doc.findAlignment(id)); });
        // What the drawing keeps of itself in the free properties is no source of it.
        std::erase_if(read.properties, [&](const std::string& key) {
            return key.find(ownerKey) != std::string::npos || key.compare(0, std::strlen(kPrefix), kPrefix) == 0;
        });
    }
    DrawnSources& s = r.sources;
    for (int32_t id : read.entities) addOnce(s.entities, id);
    for (int32_t id : read.points) addOnce(s.points, id);
    for (int32_t id : read.surfaces) addOnce(s.surfaces, id);
    for (int32_t id : read.alignments) addOnce(s.alignments, id);
    for (const std::string& n : read.corridors) addOnce(s.corridors, n);
    for (const std::string& n : read.properties) addOnce(s.properties, n);
    for (const std::string& n : read.records) addOnce(s.records, n);
    recordAsNow(doc, ownerKey, r);
}

void recordDrawingSince(Document& doc, int32_t firstId, const std::string& kind, const std::string& what,
                        const std::string& command, const SourceReading& reading) {
    std::vector<int32_t> drawn;
    for (const Entity& e : doc.entities.items())
        if (e.id >= firstId) drawn.push_back(e.id);
    if (drawn.empty()) return;
    const std::string key = "owner." + kind + "." + std::to_string(drawn.front());
    setOwnedObjectIds(doc, key, drawn);
    recordSources(doc, key, {what, command, {}}, reading, firstId);
}

bool readSources(const Document& doc, const std::string& ownerKey, DrawnSourcesRecord& record) {
    const auto it = doc.meta.find(sourcesKey(ownerKey));
    Named names;
    return it != doc.meta.end() && readRecord(it->second, record, names);
}

void forgetSources(Document& doc, const std::string& ownerKey) {
    doc.meta.erase(sourcesKey(ownerKey));
    doc.sourceStamps.erase(ownerKey);
    forgetDrawn(doc, ownerKey);
}

SourcesState sourcesState(Document& doc, const std::string& ownerKey, std::string* why) {
    const Unnoted quiet(doc);
    const auto it = doc.meta.find(sourcesKey(ownerKey));
    DrawnSourcesRecord stored;
    Named names;
    if (it == doc.meta.end() || !readRecord(it->second, stored, names)) return SourcesState::Current;
    bool gone = false;
    std::vector<uint64_t> stamps = stampsOf(doc, stored, names, gone, why);
    if (gone) return SourcesState::Gone;
    std::string changed;
    const auto known = doc.sourceStamps.find(ownerKey);
    if (known == doc.sourceStamps.end())
        doc.sourceStamps[ownerKey] = stamps; // just read: what it drew is that of the file
    else if (known->second != stamps) changed = changedText(stored, names, known->second, stamps);
    uint64_t results = 0;
    if (changed.empty() && !stored.sources.corridors.empty() && resultsStamp(doc, stored.sources, results)) {
        if (!names.results) it->second += resultsLine(results); // first known since the drawing was made
        else if (results != names.resultsStamp)
            changed = "o corredor " + stored.sources.corridors.front() + ", de que foi feito, mudou";
    }
    if (changed.empty()) return SourcesState::Current;
    if (why) *why = changed;
    return SourcesState::Changed;
}

std::vector<std::string> recordedDrawings(const Document& doc) {
    std::vector<std::string> out;
    const size_t n = std::strlen(kPrefix);
    for (auto it = doc.meta.lower_bound(kPrefix); it != doc.meta.end() && it->first.compare(0, n, kPrefix) == 0; ++it)
        out.push_back(it->first.substr(n));
    return out;
}

} // namespace kz
