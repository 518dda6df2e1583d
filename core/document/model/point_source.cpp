/*
 * Records which file drew each point and under what name, as two integers on the point: a source
 * index counted from 1 and a record. A positive record is the number the name spells, a negative
 * one a place in the source's name list, and 0 no name. PointRecords turns names into records and
 * writes a grown name list back when it is destroyed. PointSourceCarrier builds on it to translate
 * points between documents while keeping each record unique in the receiving one.
 */
#include "core/document/model/point_source.h"

#include <limits>
#include <utility>

#include "core/document/model/document.h"
#include "core/io/files/same_path.h"

namespace kz {

namespace {

constexpr int64_t kMaxRecord = std::numeric_limits<int32_t>::max();

// The number a name spells as CogoPoint::record keeps it: 1 and up, in decimal without sign or
// leading zeros, so that the number written back in decimal is the name; else 0.
int32_t spelledNumber(std::string_view name) {
    // Only a name that to_string would write back exactly may become a number: "7" does, while
    // "007" and "+7" go to the name list. Ten digits at most also keep n far from overflowing.
    if (name.empty() || name.size() > 10 || name.front() < '1' || name.front() > '9') return 0;
    int64_t n = 0;
    for (char c : name) {
        if (c < '0' || c > '9') return 0;
        n = n * 10 + (c - '0');
    }
    return n <= kMaxRecord ? int32_t(n) : 0;
}

// The casts to uint32_t stop a negative record from sign-extending over the source half: source 2
// with record -1 gives 0x00000002FFFFFFFF.
uint64_t heldKey(int32_t source, int32_t record) { return (uint64_t(uint32_t(source)) << 32) | uint32_t(record); }

} // namespace

bool isSourceFile(const PointSource& source, const std::string& file, const std::string& digest,
                  const std::string& observed) {
    if (!source.observed.empty() && !observed.empty()) return source.observed == observed;
    if (!digest.empty() && source.digest == digest) return true;
    return samePath(source.file, file);
}

const PointSource* sourceOf(const Document& doc, const CogoPoint& point) {
    if (point.source < 1 || size_t(point.source) > doc.pointSources.size()) return nullptr;
    return doc.pointSources[size_t(point.source) - 1].get();
}

std::string recordName(const Document& doc, const CogoPoint& point) {
    const PointSource* source = sourceOf(doc, point);
    if (!source || point.record == 0) return {};
    if (point.record > 0) return std::to_string(point.record);
    // Record -1 is names[0] and -3 is names[2]. Widening to 64 bits first keeps the negation
    // within range even for the lowest 32-bit value.
    const size_t at = size_t(-(int64_t(point.record) + 1));
    return at < source->names.size() ? source->names[at] : std::string();
}

int32_t addPointSource(Document& doc, const std::string& file, const std::string& digest,
                       const std::string& observed, const std::vector<uint64_t>& sights) {
    const std::string path = absolutePath(file);
    for (size_t i = 0; i < doc.pointSources.size(); ++i) {
        const PointSource* s = doc.pointSources[i].get();
        // The name list is not compared, so reading the same file again finds its source and goes
        // on with the names it has.
        if (s && s->file == path && s->digest == digest && s->observed == observed && s->sights == sights)
            return int32_t(i + 1);
    }
    auto made = std::make_shared<PointSource>();
    made->file = path;
    made->digest = digest;
    made->observed = observed;
    made->sights = sights;
    doc.pointSources.push_back(std::move(made));
    return int32_t(doc.pointSources.size());
}

PointRecords::PointRecords(Document& doc, int32_t source) : doc_(doc), source_(source) {}

PointRecords::~PointRecords() {
    // The grown copy enters the drawing only here, so recordName() cannot resolve a newly added
    // name until this object is gone. The document must outlive it.
    if (grown_ && size_t(source_) <= doc_.pointSources.size())
        doc_.pointSources[size_t(source_) - 1] = std::move(grown_);
}

int32_t PointRecords::of(std::string_view name) {
    if (name.empty() || source_ < 1 || size_t(source_) > doc_.pointSources.size()) return 0;
    if (const int32_t n = spelledNumber(name)) return n;
    const PointSource& held = grown_ ? *grown_ : *doc_.pointSources[size_t(source_) - 1];
    if (!indexed_) {
        index_.reserve(held.names.size() * 2 + 16);
        // Names the source already holds keep their places, and of two equal ones try_emplace
        // keeps the first.
        for (size_t i = 0; i < held.names.size(); ++i) index_.try_emplace(held.names[i], int32_t(-1 - int64_t(i)));
        indexed_ = true;
    }
    const std::string key(name);
    if (const auto at = index_.find(key); at != index_.end()) return at->second;
    if (held.names.size() >= size_t(kMaxRecord)) return 0; // no record left to give
    // The source may be shared with copies of the drawing, so names are added to a private copy,
    // made once at the first new name.
    if (!grown_) grown_ = std::make_shared<PointSource>(held);
    grown_->names.push_back(key);
    // The size after the push gives the record: the first name gets -1, which recordName() reads
    // back as names[0].
    const int32_t record = int32_t(-int64_t(grown_->names.size()));
    index_.emplace(key, record);
    return record;
}

void PointRecords::mark(CogoPoint& point, std::string_view name) {
    point.source = source_;
    point.record = of(name);
}

void recordPointsFrom(Document& doc, const PointsFrom& from, std::vector<CogoPoint>& points) {
    if (points.empty()) return;
    // The names reach doc when records is destroyed at the end of this function.
    PointRecords records(doc, addPointSource(doc, from.file, from.digest));
    for (size_t i = 0; i < points.size(); ++i)
        records.mark(points[i], i < from.names.size() ? std::string_view(from.names[i]) : std::string_view());
}

void dropPointSource(CogoPoint& point) {
    point.source = kNoSource;
    point.record = 0;
    point.mark = 0;
}

PointSourceCarrier::PointSourceCarrier(Document& into, const Document& from) : into_(into), from_(from) {
    // Points without a name (record 0) are left out, so they never count as duplicates of one
    // another.
    for (const CogoPoint& p : into.points)
        if (p.source >= 1 && p.record != 0) held_.insert(heldKey(p.source, p.record));
}

// Destroying records_ is what writes the names added by carry() into into_, so the carrier has to
// end before those names are looked up there.
PointSourceCarrier::~PointSourceCarrier() = default;

void PointSourceCarrier::carry(CogoPoint& point) {
    if (point.source == kSourceUnknown) return;
    const PointSource* source = sourceOf(from_, point);
    if (!source) {
        dropPointSource(point);
        return;
    }
    // Read before the point is rewritten, because its source and record still index from_ here.
    const std::string name = recordName(from_, point);
    auto in = sourceIn_.find(point.source);
    const bool firstOfSource = in == sourceIn_.end();
    if (firstOfSource)
        in = sourceIn_
                 .emplace(point.source,
                          addPointSource(into_, source->file, source->digest, source->observed, source->sights))
                 .first;
    // Kept by the receiving source, so that two sources of from_ that map to one share a single
    // growing list. Separate lists would each replace the source at the end, and one would lose
    // the other's names.
    std::unique_ptr<PointRecords>& records = records_[in->second];
    if (!records) records = std::make_unique<PointRecords>(into_, in->second);
    if (firstOfSource) {
        // The drawing may hold that file's points under another of its sources: the same book
        // read from a copy elsewhere or with other line ends, the same bytes elsewhere, or the
        // same path when it held other bytes (a source recorded before books were known by
        // their observations). Their names are
        // that file's names taken, as those of the source the points are carried under are.
        std::vector<bool> same(into_.pointSources.size() + 1, false);
        bool any = false;
        for (size_t i = 0; i < into_.pointSources.size(); ++i) {
            const PointSource* s = into_.pointSources[i].get();
            if (int32_t(i + 1) == in->second || !s || !isSourceFile(*s, source->file, source->digest, source->observed))
                continue;
            same[i + 1] = any = true;
        }
        if (any)
            for (const CogoPoint& p : into_.points) {
                if (p.source < 1 || size_t(p.source) >= same.size() || !same[size_t(p.source)]) continue;
                const std::string held = recordName(into_, p);
                // Records of different sources are not comparable, as -3 may be "P1" in one and
                // "M2" in another. The name is therefore turned into a record of the target source
                // before it is held.
                if (const int32_t record = held.empty() ? 0 : records->of(held))
                    held_.insert(heldKey(in->second, record));
            }
    }
    records->mark(point, name);
    // A failed insert means the receiving drawing already has a point for this record, so this one
    // gives its own up. A successful one reserves the record against points carried later.
    if (point.record != 0 && !held_.insert(heldKey(point.source, point.record)).second) dropPointSource(point);
}

} // namespace kz
