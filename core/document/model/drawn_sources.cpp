/*
 * Keeps, for a drawing made from other objects, a text record of what it was made from, and tells
 * later whether those sources are unchanged, changed or gone. While a SourceReading is open, the
 * document's accessors and the surface and alignment queries note what is read; reads() condenses
 * the notes, and recordSources filters them, merges them with the declared sources and stores them
 * in doc.meta. Stamps of the sources go to doc.sourceStamps, which sourcesState compares with
 * stamps taken afresh. Corridor results are the exception: their stamp is written into the record
 * itself. Readings nest through pointers saved on opening and restored on closing, so they must
 * close in reverse order.
 */
#include "core/document/model/drawn_sources.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>

#include "core/document/model/document.h"
#include "core/document/model/drawn_footprint.h"
#include "core/document/model/owned_objects.h"
#include "core/document/text/typed_values.h"
#include "core/document/model/record_stamps.h"
#include "core/geometry/base/fnv_hash.h"
#include "core/geometry/base/part_reads.h"
#include "core/geometry/tin/surface_region.h"

namespace kz {

namespace {

// Begins the doc.meta key of a record, followed by the owner key. recordSources also uses it to
// keep such records out of a drawing's own sources.
constexpr const char* kPrefix = "sources.";

std::string sourcesKey(const std::string& owner) { return kPrefix + owner; }

// What a legacy "A" line of a record stood for: the alignment's plan, grade and name.
constexpr uint8_t kLegacyAlignmentParts = kAlignmentPlan | kAlignmentGrade | kAlignmentName;

// Lines: "1", what, command, then "S id name" per surface read whole, "Q id name" and "G region"
// per surface read in part, "M id name" per surface whose name was read, "L id parts name" per
// alignment, "E id ...", "C name" per corridor, "P prefix" per property prefix, "N id ..." and
// "D name" per settings record. Appended piece by piece: GCC 12 warns wrongly of overlapping
// copies in a chain of +.
std::string recordText(const Document& doc, const DrawnSourcesRecord& r) {
    // The newline goes before each further line, never after the last: a trailing one would give
    // readRecord an empty line, which it refuses. The order written here is free except that a "G"
    // line must directly follow its "Q" line.
    std::string out = "1\n";
    out.append(r.what).append("\n").append(r.command);
    auto named = [&out](char tag, int32_t id, const std::string& name) {
        out.append("\n").append(1, tag).append(" ").append(std::to_string(id)).append(" ").append(name);
    };
    // A surface that is gone gets an empty name; its line keeps the space after the id, which
    // readRecord needs to accept it.
    auto surfaceName = [&doc](int32_t id) {
        const Surface* s = doc.findSurface(id);
        return s ? s->name : std::string();
    };
    for (int32_t id : r.sources.surfaces) named('S', id, surfaceName(id));
    for (const SurfacePartRead& part : r.sources.surfaceParts) {
        named('Q', part.id, surfaceName(part.id));
        out.append("\nG ").append(regionText(part.region));
    }
    for (int32_t id : r.sources.surfaceNames) named('M', id, surfaceName(id));
    for (size_t i = 0; i < r.sources.alignments.size(); ++i) {
        const int32_t id = r.sources.alignments[i];
        const Alignment* a = doc.findAlignment(id);
        // An alignment without a parts entry is written as read in all its parts, so a change in
        // any of them counts.
        const uint8_t parts =
            i < r.sources.alignmentParts.size() ? r.sources.alignmentParts[i] : uint8_t(kAlignmentAllParts);
        out.append("\nL ").append(std::to_string(id)).append(" ").append(std::to_string(int(parts))).append(" ");
        out.append(a ? a->name : std::string());
    }
    // The line is left out when there are no ids, since a bare "E" is shorter than the two
    // characters readRecord asks of a line and would make the whole record unreadable. The same
    // holds for "N" below.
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

const Corridor* corridorNamed(const Document& doc, const std::string& name) {
    for (const Corridor& k : doc.corridors)
        if (k.name == name) return &k;
    return nullptr;
}

// The corridors' computed sections and volumes, which a drawing file does not keep, and whether
// each is marked out of date: a rebuild from the same inputs gives the same values, so their stamp
// is kept with the record (a "R" line) and holds across a save and an open. False while a
// corridor has no results (read from a file and not built since) or is gone.
bool resultsStamp(const Document& doc, const DrawnSources& sources, uint64_t& stamp) {
    // The out-of-date mark is hashed with the figures, so marking or clearing a corridor changes
    // the stamp even when its areas and volumes stay the same. On false, `stamp` is left as it
    // was.
    FnvWords h;
    for (const std::string& name : sources.corridors) {
        const Corridor* c = corridorNamed(doc, name);
        if (!c || c->stations.empty()) return false;
        for (const CorridorStation& s : c->stations)
            for (double v : {s.station, s.cutArea, s.fillArea, s.cutVolume, s.fillVolume}) h.f64(v);
        h.u64(isOutOfDate(doc, "owner.COR." + name));
    }
    stamp = h.value;
    return true;
}

// Returns the line with its leading newline, so that it can be appended to a finished record as it
// stands. The stamp is 16 hexadecimal digits padded with zeros, read back in base 16.
std::string resultsLine(uint64_t stamp) {
    char b[32];
    std::snprintf(b, sizeof b, "\nR %016llx", static_cast<unsigned long long>(stamp));
    return b;
}

// The whole text must be one positive number in the range of int32_t: "12" is accepted, while "",
// "12x", "0", "-3" and a number too large are refused.
bool readId(std::string_view s, int32_t& id) {
    const auto got = std::from_chars(s.data(), s.data() + s.size(), id);
    return got.ec == std::errc() && got.ptr == s.data() + s.size() && id > 0;
}

// The names the record keeps of its surfaces and alignments, for a message once they are gone.
struct Named {
    // Each list runs parallel to the list of the same lines in DrawnSources, so that
    // names.surfaces[i] belongs to sources.surfaces[i]. stampsOf indexes them together, which is
    // why readRecord adds to both at once.
    std::vector<std::string> surfaces, surfaceParts, surfaceNames, alignments;
    bool results = false; // the record holds the stamp of its corridors' results
    uint64_t resultsStamp = 0;
};

// Parses what recordText wrote, strictly: one malformed line refuses the record. On false, `r` and
// `names` may be partly filled and must not be used. For example "1", "quadro", "CMD", "S 12
// Terreno natural" gives surface 12 with the name "Terreno natural".
bool readRecord(const std::string& text, DrawnSourcesRecord& r, Named& names) {
    std::vector<std::string_view> lines;
    std::string_view rest = text;
    for (;;) {
        const size_t at = rest.find('\n');
        lines.push_back(rest.substr(0, at));
        if (at == std::string_view::npos) break;
        rest.remove_prefix(at + 1);
    }
    // The first three lines are required: the mark "1", what the drawing is and its command. A
    // record without sources has just these.
    if (lines.size() < 3 || lines[0] != "1") return false;
    r = DrawnSourcesRecord{std::string(lines[1]), std::string(lines[2]), {}};
    bool regionDue = false; // a "Q" line waits for its region
    for (size_t i = 3; i < lines.size(); ++i) {
        const std::string_view l = lines[i];
        if (l.size() < 2 || l[1] != ' ') return false;
        const std::string_view body = l.substr(2);
        // Refuses both a "G" line that no "Q" announced and another line where the region is due.
        // This is also what makes back() valid below: a surface part has just been added.
        if (regionDue != (l[0] == 'G')) return false;
        if (l[0] == 'G') {
            if (!readRegionText(body, r.sources.surfaceParts.back().region)) return false;
            regionDue = false;
            continue;
        }
        if (l[0] == 'C') {
            r.sources.corridors.emplace_back(body);
            continue;
        }
        if (l[0] == 'P') {
            r.sources.properties.emplace_back(body);
            continue;
        }
        if (l[0] == 'R') {
            // Parsed in base 16 to match resultsLine, and the digits must fill the line.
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
            // Ids are separated by single spaces; two spaces in a row give an empty id, which
            // readId refuses.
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
        // The remaining kinds are an id, a space and the rest of the line. Only the first space
        // divides, so names may hold spaces themselves.
        size_t at = body.find(' ');
        int32_t id = 0;
        if (at == std::string_view::npos || !readId(body.substr(0, at), id)) return false;
        std::string_view named = body.substr(at + 1);
        if (l[0] == 'S') {
            r.sources.surfaces.push_back(id);
            names.surfaces.emplace_back(named);
        } else if (l[0] == 'Q') {
            r.sources.surfaceParts.push_back({id, {}});
            names.surfaceParts.emplace_back(named);
            regionDue = true;
        } else if (l[0] == 'M') {
            r.sources.surfaceNames.push_back(id);
            names.surfaceNames.emplace_back(named);
        } else if (l[0] == 'A') { // a record made before the parts were told apart
            r.sources.alignments.push_back(id);
            r.sources.alignmentParts.push_back(kLegacyAlignmentParts);
            names.alignments.emplace_back(named);
        } else if (l[0] == 'L') {
            // "L 7 3 Eixo A" arrives here as "3 Eixo A": parts 3, name "Eixo A". The parts are a
            // set of bits, so they must lie between 1 and kAlignmentAllParts.
            at = named.find(' ');
            int parts = 0;
            // Without a second space `at` is npos; min keeps the parse inside the text, and the
            // test for npos comes first below, before `at` is used as an offset.
            const auto got = std::from_chars(named.data(), named.data() + std::min(at, named.size()), parts);
            if (at == std::string_view::npos || got.ec != std::errc() || got.ptr != named.data() + at || parts <= 0 ||
                parts > kAlignmentAllParts)
                return false;
            r.sources.alignments.push_back(id);
            r.sources.alignmentParts.push_back(uint8_t(parts));
            names.alignments.emplace_back(named.substr(at + 1));
        } else {
            return false;
        }
    }
    // A "Q" line at the very end, still waiting for its region, makes the record unreadable.
    return !regionDue;
}

// What enters here decides which edits count as a change of a source entity; the id is not hashed.
// A field added to Entity that a drawing depends on has to be added here too, or its edits go
// unnoticed.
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
    // The number of loops and the size of each are hashed before the points, so that the same
    // points divided otherwise, 3 and 4 instead of 4 and 3, give another stamp.
    h.u64(e.loops.size());
    for (const auto& loop : e.loops) {
        h.u64(loop.size());
        for (Vec2 p : loop) {
            h.f64(p.x);
            h.f64(p.y);
        }
    }
    for (const std::string* s : {&e.layer, &e.text, &e.linetype}) {
        // The length goes before the characters, so that text moved from one field to the next,
        // "AB" and "C" against "A" and "BC", does not hash the same.
        h.u64(s->size());
        for (char c : *s) h.byte(uint8_t(c));
    }
}

void hashText(FnvWords& h, const std::string& s) {
    h.u64(s.size());
    for (char c : s) h.byte(uint8_t(c));
}

// Covers the number, position, elevation and description, so renumbering a point counts as a
// change just as moving it does.
void hashPoint(FnvWords& h, const CogoPoint& p) {
    h.i64(p.number);
    for (double v : {p.easting, p.northing, p.elevation}) h.f64(v);
    hashText(h, p.description);
}

// One stamp of a source this session, with what the out-of-date message says when it changed.
struct Stamped {
    uint64_t stamp = 0;
    std::string changed;
};

// The words of an alignment part changed, for the message.
std::string alignmentChangedText(uint8_t part, const std::string& name) {
    switch (part) {
    case kAlignmentStations: return "o intervalo de estacas do eixo " + name + ", de que foi feito, mudou";
    case kAlignmentName: return "o eixo " + name + ", de que foi feito, mudou de nome";
    case kAlignmentView: return "o perfil do eixo " + name + ", de que foi feito, mudou";
    default: return "o eixo " + name + ", de que foi feito, mudou";
    }
}

// The words of a settings record changed, for the message.
std::string recordChangedText(const std::string& name) {
    if (name == kTerrainRecord) return "o terreno de que foi feito é agora outra superfície";
    if (name == kCrsRecord) return "o sistema de coordenadas de que foi feito mudou";
    if (name == kStationSettingRecord) return "o comprimento da estaca, de que foi feito, mudou";
    return "as configurações de que foi feito mudaram";
}

// One stamp per source this session, in the order of the record's lines (an alignment one per
// part read, the entities together, the properties together, a settings record each); a source
// that is gone sets `gone` and `why`. The corridors' results are stamped apart (resultsStamp).
std::vector<Stamped> stampsOf(const Document& doc, const DrawnSourcesRecord& r, const Named& names, bool& gone,
                              std::string* why) {
    // For one record the number and order of stamps stay the same whatever has happened to the
    // sources: a missing one still adds its entry. changedText relies on this to pair old and new
    // stamps by index.
    std::vector<Stamped> stamps;
    gone = false;
    // Only the first missing source gives the reason; later ones leave it as it is. `why` may be
    // null when the caller needs only `gone`.
    auto lost = [&](const std::string& text) {
        if (!gone && why) *why = text;
        gone = true;
    };
    const auto surfaceChanged = [](const std::string& name) {
        return "a superfície " + name + ", de que foi feito, mudou";
    };
    for (size_t i = 0; i < r.sources.surfaces.size(); ++i) {
        // The messages take the name from the record, since a surface that is gone can no longer
        // give it.
        const Surface* s = doc.findSurface(r.sources.surfaces[i]);
        if (!s) lost("a superfície " + names.surfaces[i] + ", de que foi feito, não existe mais");
        stamps.push_back({s ? wholeSurfaceStamp(*s) : 0, surfaceChanged(names.surfaces[i])});
    }
    for (size_t i = 0; i < r.sources.surfaceParts.size(); ++i) {
        const SurfacePartRead& part = r.sources.surfaceParts[i];
        const Surface* s = doc.findSurface(part.id);
        if (!s) lost("a superfície " + names.surfaceParts[i] + ", de que foi feito, não existe mais");
        stamps.push_back({s ? regionStamp(*s, part.region) : 0, surfaceChanged(names.surfaceParts[i])});
    }
    for (size_t i = 0; i < r.sources.surfaceNames.size(); ++i) {
        const Surface* s = doc.findSurface(r.sources.surfaceNames[i]);
        if (!s) lost("a superfície " + names.surfaceNames[i] + ", de que foi feito, não existe mais");
        // The name is hashed as the surface bears it now, while the message uses the recorded one,
        // by which the user knows the drawing's source.
        FnvWords h;
        if (s) hashText(h, s->name);
        stamps.push_back({h.value, "a superfície " + names.surfaceNames[i] + ", de que foi feito, mudou de nome"});
    }
    for (size_t i = 0; i < r.sources.alignments.size(); ++i) {
        const Alignment* a = doc.findAlignment(r.sources.alignments[i]);
        if (!a) lost("o eixo " + names.alignments[i] + ", de que foi feito, não existe mais");
        const uint8_t parts = r.sources.alignmentParts[i];
        // Walks the bits from the lowest to kAlignmentView and stamps each one set apart, so that
        // the message can tell a change of name from one of the profile or the station range.
        for (uint8_t part = 1; part <= kAlignmentView; part = uint8_t(part << 1))
            if (parts & part)
                stamps.push_back(
                    {a ? alignmentPartStamp(*a, part) : 0, alignmentChangedText(part, names.alignments[i])});
    }
    // The objects of one kind by id, one stamp for all of them.
    auto objects = [&](const std::vector<int32_t>& ids, auto find, auto hash, const char* goneText,
                       const char* changedText) {
        // Missing objects add nothing to the hash but set `gone`. An empty list still adds one
        // stamp, the hash's starting value, so the positions of those after it do not depend on
        // it.
        FnvWords h;
        for (int32_t id : ids) {
            if (const auto* o = find(id)) hash(h, *o);
            else lost(goneText);
        }
        stamps.push_back({h.value, changedText});
    };
    objects(
        r.sources.entities, [&](int32_t id) { return doc.findEntity(id); }, hashEntity,
        "objetos de que foi feito foram apagados", "objetos de que foi feito mudaram");
    // Corridors are only checked to exist and add no stamp to the list.
    for (const std::string& name : r.sources.corridors)
        if (!corridorNamed(doc, name)) lost("o corredor " + name + ", de que foi feito, não existe mais");
    // doc.meta is ordered by key, so the keys with a prefix stand together: from "abc." the walk
    // takes "abc.1" and "abc.2" and stops at "abd". Key and value are both hashed, so a property
    // added, removed or renamed under the prefix changes the stamp as an edited value does.
    FnvWords properties;
    for (const std::string& prefix : r.sources.properties)
        for (auto it = doc.meta.lower_bound(prefix);
             it != doc.meta.end() && it->first.compare(0, prefix.size(), prefix) == 0; ++it)
            for (const std::string* t : {&it->first, &it->second}) hashText(properties, *t);
    stamps.push_back({properties.value, "os dados de que foi feito mudaram"});
    objects(
        r.sources.points, [&](int32_t id) { return doc.findPoint(id); }, hashPoint,
        "pontos de que foi feito foram apagados", "pontos de que foi feito mudaram");
    for (const std::string& name : r.sources.records) {
        FnvWords h;
        // A settings record that cannot be stamped counts as a source that is gone.
        if (!stampRecord(h, doc, name)) lost("os dados " + name + ", de que foi feito, não se leem");
        stamps.push_back({h.value, recordChangedText(name)});
    }
    return stamps;
}

std::vector<uint64_t> stampValues(const std::vector<Stamped>& stamps) {
    std::vector<uint64_t> out;
    out.reserve(stamps.size());
    for (const Stamped& s : stamps) out.push_back(s.stamp);
    return out;
}

// The source whose stamp differs, in the words of the out-of-date message.
std::string changedText(const std::vector<uint64_t>& was, const std::vector<Stamped>& now) {
    // With different counts the entries cannot be paired by index, so only the general words are
    // given.
    if (was.size() != now.size()) return "o que o fez mudou";
    for (size_t i = 0; i < now.size(); ++i)
        if (now[i].stamp != was[i]) return now[i].changed;
    return "o que o fez mudou";
}

// The stamps read the sources through the accessors: nothing they read is noted in a reading
// still open around them.
struct Unnoted {
    const Document& doc;
    DrawnSources* open;
    PartReads* parts;
    // Two places note reads: the document's open reading and the current PartReads. Both are
    // emptied here after their pointers are saved.
    explicit Unnoted(const Document& d) : doc(d), open(d.reading.open), parts(swapOpenPartReads(nullptr)) {
        d.reading.open = nullptr;
    }
    // Restores both on leaving the scope by whichever return, so that the reading around it goes
    // on noting where it stopped.
    ~Unnoted() {
        doc.reading.open = open;
        swapOpenPartReads(parts);
    }
    Unnoted(const Unnoted&) = delete;
    Unnoted& operator=(const Unnoted&) = delete;
};

// Keeps the order of first addition. The lists it fills become record lines and stamps in that
// order. The search is linear, which suits short lists.
template <class T> void addOnce(std::vector<T>& list, const T& v) {
    if (std::find(list.begin(), list.end(), v) == list.end()) list.push_back(v);
}

} // namespace

// The fallback is part of the record's name, so one key read with two fallbacks gives two records.
// Key "k" with 0.1 ends in "k=0.1", and with 20 in "k=20".
std::string numberSettingRecord(const std::string& key, double fallback) {
    char b[32];
    const auto end = std::to_chars(b, b + sizeof b, fallback).ptr; // shortest text that reads back exactly
    return kNumberSettingRecord + key + "=" + std::string(b, end);
}

void ReadLog::noteOpen(ReadKind kind, int32_t id) const {
    // An id of 0 names no object, so there is nothing to note. `open` must not be null here.
    if (id == 0) return;
    switch (kind) {
    // Ids are appended without looking for duplicates, as one object may be read very often;
    // reads() sorts them and drops the repeats.
    case ReadKind::Entity: open->entities.push_back(id); break;
    case ReadKind::Point: open->points.push_back(id); break;
    case ReadKind::Surface: open->surfaces.push_back(id); break;
    case ReadKind::SurfaceName: open->surfaceNames.push_back(id); break;
    case ReadKind::Alignment: open->alignments.push_back(id); break;
    case ReadKind::AlignmentName: open->alignmentNames.push_back(id); break;
    default: break;
    }
}

void ReadLog::noteOpen(ReadKind kind, const std::string& name) const {
    // Names are kept once at the time of noting, as reads() does not remove repeated names.
    if (kind == ReadKind::Corridor) addOnce(open->corridors, name);
    else if (kind == ReadKind::Property) addOnce(open->properties, name);
    else if (kind == ReadKind::Record) addOnce(open->records, name);
}

namespace {

std::unique_ptr<PartReads> partReadsOf(const Document& doc) {
    std::vector<PartReads::SurfaceAtOpen> surfaces;
    surfaces.reserve(doc.surfaces.size());
    // Takes the triangle count and region cell of each surface as they are when the reading opens.
    // The triangle list holds three indices per triangle, so 12 entries are 4 triangles.
    for (const Surface& s : doc.surfaces) surfaces.push_back({s.id, s.triangles.size() / 3, regionCellOf(s)});
    std::vector<int32_t> alignments;
    alignments.reserve(doc.alignments.size());
    for (const Alignment& a : doc.alignments) alignments.push_back(a.id);
    return std::make_unique<PartReads>(surfaces, alignments);
}

} // namespace

namespace {

// The ids a reading notes by, given before it opens.
const Document& withIds(Document& doc) {
    // An object still without an id would be lost to the reading, since noteOpen skips 0 and
    // PartReads is built from the ids of surfaces and alignments.
    doc.assignIds();
    return doc;
}

} // namespace

SourceReading::SourceReading(Document& doc)
    : doc_(withIds(doc)), outer_(doc.reading.open), parts_(partReadsOf(doc)),
      outerParts_(swapOpenPartReads(parts_.get())) {
    // From here on reads are noted in read_ alone. An outer reading gets them when this one
    // closes.
    doc.reading.open = &read_;
}

SourceReading::~SourceReading() {
    // What an inner reading read, the outer one read too, so the notes are passed on before the
    // outer is put back. Ids are simply appended, since the outer's own reads() removes repeats.
    if (outer_) {
        DrawnSources& o = *outer_;
        const DrawnSources& r = read_;
        for (auto [to, from] :
             {std::pair{&o.entities, &r.entities}, std::pair{&o.points, &r.points}, std::pair{&o.surfaces, &r.surfaces},
              std::pair{&o.surfaceNames, &r.surfaceNames}, std::pair{&o.alignments, &r.alignments},
              std::pair{&o.alignmentNames, &r.alignmentNames}})
            to->insert(to->end(), from->begin(), from->end());
        for (const std::string& n : r.corridors) addOnce(o.corridors, n);
        for (const std::string& n : r.properties) addOnce(o.properties, n);
        for (const std::string& n : r.records) addOnce(o.records, n);
    }
    // Merged before the swap, while parts_ still exists. With no outer PartReads the notes are
    // dropped.
    if (outerParts_) outerParts_->add(*parts_);
    swapOpenPartReads(outerParts_);
    doc_.reading.open = outer_;
}

// Works on a copy and leaves the reading open, so it may be called before the reading closes. The
// result has ids sorted and unique, each surface either whole or in part, and each alignment with
// the bits of the parts read.
DrawnSources SourceReading::reads() const {
    DrawnSources r = read_;
    const auto sortOnce = [](std::vector<int32_t>& ids) {
        std::sort(ids.begin(), ids.end());
        ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    };
    // The alignments are left out, as they are gathered from three lists and sorted further down.
    for (std::vector<int32_t>* ids : {&r.entities, &r.points, &r.surfaces, &r.surfaceNames, &r.alignmentNames})
        sortOnce(*ids);
    // The surfaces looked up or queried: read in part where every read of them went through their
    // queries, else whole.
    std::vector<int32_t> surfaces = r.surfaces;
    for (int32_t id : parts_->surfacesRead()) surfaces.push_back(id);
    sortOnce(surfaces);
    r.surfaces.clear();
    for (int32_t id : surfaces) {
        const PartReads::SurfaceNotes notes = parts_->surface(id);
        const Surface* s = nullptr;
        for (const Surface& k : doc_.surfaces)
            if (k.id == id) s = &k;
        SurfacePartRead part{id, {}};
        // A part is recorded only if the surface still exists, its queries noted reads, none of
        // them needed the whole, and a region could be formed. In the other cases the surface
        // counts as read whole, which may report a change that did not touch the drawing but does
        // not miss one.
        if (s && notes.read && !notes.whole &&
            regionOf(*s, notes.triangles, notes.corners, notes.misses, notes.boxes, notes.cell, part.region)) {
            part.region.indexCell = notes.indexCell;
            part.region.heightRange = notes.heightRange;
            r.surfaceParts.push_back(std::move(part));
        } else {
            r.surfaces.push_back(id);
        }
    }
    // The alignments by the parts read: their plan where they were looked up, their name where
    // they were looked up by it, and what their queries noted.
    std::vector<int32_t> alignments = r.alignments;
    for (int32_t id : r.alignmentNames) alignments.push_back(id);
    for (int32_t id : parts_->alignmentsRead()) alignments.push_back(id);
    sortOnce(alignments);
    // binary_search needs sorted ids, and r.alignments is still in the order of reading. Repeats
    // do no harm here.
    const std::vector<int32_t> lookedUp = [&] {
        std::vector<int32_t> ids = r.alignments;
        std::sort(ids.begin(), ids.end());
        return ids;
    }();
    r.alignments.clear();
    r.alignmentParts.clear();
    for (int32_t id : alignments) {
        // Starts from the parts the queries noted and adds the bits for lookups.
        uint8_t parts = parts_->alignment(id);
        if (std::binary_search(lookedUp.begin(), lookedUp.end(), id)) parts |= kAlignmentPlan;
        if (std::binary_search(r.alignmentNames.begin(), r.alignmentNames.end(), id)) parts |= kAlignmentName;
        r.alignments.push_back(id);
        r.alignmentParts.push_back(parts);
    }
    // The names now live as a bit in alignmentParts; recordText writes no line of their own for
    // them.
    r.alignmentNames.clear();
    // The station length is a setting of the document, not a part of one alignment, so it is
    // recorded as a settings record.
    if (parts_->settings() & kStationSettingRead) addOnce(r.records, std::string(kStationSettingRecord));
    return r;
}

ReadingPaused::ReadingPaused(const Document& doc)
    : doc_(doc), open_(doc.reading.open), parts_(swapOpenPartReads(nullptr)) {
    // Reads made while this object lives are noted nowhere. It has to end before the reading it
    // paused closes, or it would put back a pointer to a reading that no longer exists.
    doc.reading.open = nullptr;
}

ReadingPaused::~ReadingPaused() {
    doc_.reading.open = open_;
    swapOpenPartReads(parts_);
}

namespace {

// Takes the present state of the sources as the one the drawing shows: writes the record, clears
// the out-of-date mark and replaces the session's stamps.
void recordAsNow(Document& doc, const std::string& ownerKey, const DrawnSourcesRecord& record) {
    const Unnoted quiet(doc);
    std::string text = recordText(doc, record);
    uint64_t results = 0;
    // The line is left out while a corridor has no results; sourcesState then adds it once they
    // are known.
    if (!record.sources.corridors.empty() && resultsStamp(doc, record.sources, results)) text += resultsLine(results);
    doc.meta[sourcesKey(ownerKey)] = text;
    clearOutOfDate(doc, ownerKey);
    DrawnSourcesRecord stored;
    Named names;
    bool gone = false;
    // Erased first, so that an early return or a missing source leaves no stamps of the previous
    // record behind.
    doc.sourceStamps.erase(ownerKey);
    // The stamps are taken from the record read back from its text, not from `record`: stampsOf
    // needs the names in it, and sourcesState will later stamp the same parsed regions.
    if (!readRecord(doc.meta[sourcesKey(ownerKey)], stored, names)) return;
    std::vector<Stamped> stamps = stampsOf(doc, stored, names, gone, nullptr);
    if (!gone) doc.sourceStamps[ownerKey] = stampValues(stamps);
}

} // namespace

void recordSources(Document& doc, const std::string& ownerKey, const DrawnSourcesRecord& record,
                   const SourceReading& reading, int32_t firstId) {
    recordSources(doc, ownerKey, record, reading.reads(), firstId);
}

// `read` is taken by value because it is filtered in place. The sources already declared in
// `record` are not filtered, only added to.
void recordSources(Document& doc, const std::string& ownerKey, const DrawnSourcesRecord& record, DrawnSources read,
                   int32_t firstId) {
    DrawnSourcesRecord r = record;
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
        // With firstId 120, entity 125 is dropped as made by the drawing and 80 is kept if it
        // still exists and is not the drawing's own. A firstId of 0 turns the first test off. An
        // entity erased meanwhile is dropped too, or the drawing would count as having lost a
        // source at once.
        std::erase_if(read.entities, [&](int32_t id) {
            return (firstId > 0 && id >= firstId) || mine(id) || !doc.findEntity(id);
        });
        // Ids only grow: from firstId on, what the drawing made (its own surfaces, say).
        const auto madeOrGone = [&](int32_t id, bool found) {
            return (firstId > 0 && id >= firstId) || mine(id) || !found;
        };
        std::erase_if(read.points, [&](int32_t id) { return madeOrGone(id, doc.findPoint(id)); });
        std::erase_if(read.surfaces, [&](int32_t id) { return madeOrGone(id, doc.findSurface(id)); });
        std::erase_if(read.surfaceParts,
                      [&](const SurfacePartRead& p) { return madeOrGone(p.id, doc.findSurface(p.id)); });
        std::erase_if(read.surfaceNames, [&](int32_t id) { return madeOrGone(id, doc.findSurface(id)); });
        // Goes backwards so that erasing does not shift the entries still to be visited, and
        // erases from both lists to keep them parallel.
        for (size_t i = read.alignments.size(); i-- > 0;)
            if (madeOrGone(read.alignments[i], doc.findAlignment(read.alignments[i]))) {
                read.alignments.erase(read.alignments.begin() + std::ptrdiff_t(i));
                read.alignmentParts.erase(read.alignmentParts.begin() + std::ptrdiff_t(i));
            }
        // What the drawing keeps of itself in the free properties is no source of it.
        std::erase_if(read.properties, [&](const std::string& key) {
            return key.find(ownerKey) != std::string::npos || key.compare(0, std::strlen(kPrefix), kPrefix) == 0;
        });
    }
    DrawnSources& s = r.sources;
    for (int32_t id : read.entities) addOnce(s.entities, id);
    for (int32_t id : read.points) addOnce(s.points, id);
    // A surface read whole and in part is read whole.
    for (int32_t id : read.surfaces) {
        addOnce(s.surfaces, id);
        std::erase_if(s.surfaceParts, [id](const SurfacePartRead& p) { return p.id == id; });
    }
    for (SurfacePartRead& p : read.surfaceParts)
        if (std::find(s.surfaces.begin(), s.surfaces.end(), p.id) == s.surfaces.end()) {
            // A region declared before for the same surface gives way to the one just read, so
            // that a surface has a single region in the record.
            std::erase_if(s.surfaceParts, [&p](const SurfacePartRead& q) { return q.id == p.id; });
            s.surfaceParts.push_back(std::move(p));
        }
    for (int32_t id : read.surfaceNames) addOnce(s.surfaceNames, id);
    for (size_t i = 0; i < read.alignments.size(); ++i) {
        const auto at = std::find(s.alignments.begin(), s.alignments.end(), read.alignments[i]);
        if (at == s.alignments.end()) {
            s.alignments.push_back(read.alignments[i]);
            s.alignmentParts.push_back(read.alignmentParts[i]);
        } else {
            s.alignmentParts[size_t(at - s.alignments.begin())] |= read.alignmentParts[i];
        }
    }
    s.alignmentParts.resize(s.alignments.size(), kAlignmentAllParts);
    for (const std::string& n : read.corridors) addOnce(s.corridors, n);
    for (const std::string& n : read.properties) addOnce(s.properties, n);
    for (const std::string& n : read.records) addOnce(s.records, n);
    recordAsNow(doc, ownerKey, r);
}

void recordDrawingSince(Document& doc, int32_t firstId, const std::string& kind, const std::string& what,
                        const std::string& command, const SourceReading& reading) {
    std::vector<int32_t> drawn;
    // Relies on new entities getting ids from firstId on, so firstId must be taken before the
    // drawing starts.
    for (const Entity& e : doc.entities.items())
        if (e.id >= firstId) drawn.push_back(e.id);
    if (drawn.empty()) return;
    // The first object drawn, in the order of the entity list, gives the key: kind "QD" and first
    // id 120 give "owner.QD.120".
    const std::string key = "owner." + kind + "." + std::to_string(drawn.front());
    // Must come before recordSources, which asks for the objects owned under the key to leave them
    // out of the sources.
    setOwnedObjectIds(doc, key, drawn);
    recordSources(doc, key, {what, command, {}}, reading, firstId);
}

// False both without a record and with one that cannot be parsed; in the second case `record` may
// be partly filled.
bool readSources(const Document& doc, const std::string& ownerKey, DrawnSourcesRecord& record) {
    const auto it = doc.meta.find(sourcesKey(ownerKey));
    Named names;
    return it != doc.meta.end() && readRecord(it->second, record, names);
}

// Drops the record, the session's stamps and what drawn_footprint keeps under the key, so that no
// mark outlives the record it belongs to.
void forgetSources(Document& doc, const std::string& ownerKey) {
    doc.meta.erase(sourcesKey(ownerKey));
    doc.sourceStamps.erase(ownerKey);
    forgetDrawn(doc, ownerKey);
}

// Accepts the sources as they are now without drawing again: the same sources are recorded with
// their present names and stamps, and the out-of-date mark is cleared. Without a readable record
// it does nothing.
void restampSources(Document& doc, const std::string& ownerKey) {
    const auto it = doc.meta.find(sourcesKey(ownerKey));
    DrawnSourcesRecord stored;
    if (it == doc.meta.end() || !readSources(doc, ownerKey, stored)) return;
    recordAsNow(doc, ownerKey, stored);
}

// Gone is decided before Changed, since a missing source cannot be compared. `why` is written only
// for these two states. The stamps are not renewed on Changed, so later calls compare with the
// same ones until the drawing is recorded again. A drawing without a readable record counts as
// Current.
SourcesState sourcesState(Document& doc, const std::string& ownerKey, std::string* why) {
    const Unnoted quiet(doc);
    const auto it = doc.meta.find(sourcesKey(ownerKey));
    DrawnSourcesRecord stored;
    Named names;
    if (it == doc.meta.end() || !readRecord(it->second, stored, names)) return SourcesState::Current;
    bool gone = false;
    const std::vector<Stamped> stamps = stampsOf(doc, stored, names, gone, why);
    if (gone) return SourcesState::Gone;
    std::string changed;
    // Session stamps are missing when the document has just been opened. The present ones then
    // become the measure for later calls, and this call finds no change in them.
    const auto known = doc.sourceStamps.find(ownerKey);
    if (known == doc.sourceStamps.end())
        doc.sourceStamps[ownerKey] = stampValues(stamps); // just read: what it drew is that of the file
    else if (known->second != stampValues(stamps)) changed = changedText(known->second, stamps);
    uint64_t results = 0;
    // Looked at only when nothing else changed, so that the more direct cause is the one reported.
    // While results are missing the corridors are not compared at all.
    if (changed.empty() && !stored.sources.corridors.empty() && resultsStamp(doc, stored.sources, results)) {
        // Extends the stored record in place; readRecord takes an "R" line at the end as well as
        // elsewhere.
        if (!names.results) it->second += resultsLine(results); // first known since the drawing was made
        else if (results != names.resultsStamp)
            changed = "o corredor " + stored.sources.corridors.front() + ", de que foi feito, mudou";
    }
    if (changed.empty()) return SourcesState::Current;
    if (why) *why = changed;
    return SourcesState::Changed;
}

// Returns the owner keys in key order with the prefix cut off: "sources.owner.QD.120" gives
// "owner.QD.120". The records are not parsed, so an unreadable one is listed too.
std::vector<std::string> recordedDrawings(const Document& doc) {
    std::vector<std::string> out;
    const size_t n = std::strlen(kPrefix);
    for (auto it = doc.meta.lower_bound(kPrefix); it != doc.meta.end() && it->first.compare(0, n, kPrefix) == 0; ++it)
        out.push_back(it->first.substr(n));
    return out;
}

} // namespace kz
