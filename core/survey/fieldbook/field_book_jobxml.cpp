#include "core/survey/fieldbook/field_book_jobxml.h"

#include "core/document/text/text.h"
#include "core/survey/fieldbook/known_names.h"
#include "core/survey/fieldbook/reader_guard.h"
#include "core/survey/text/field_numbers.h"
#include "core/survey/text/survey_angles.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <utility>

namespace kz {

namespace {

constexpr const char* kNoObservation = "nenhuma observacao de estacao total (PointRecord com Circle) no JobXML";

enum RecordKind { kStation, kTarget, kPoint, kBackBearing, kRecordKinds };

struct RecordName {
    std::string_view name, close;
};
constexpr RecordName kRecords[kRecordKinds] = {
    {"StationRecord", "</StationRecord>"},
    {"TargetRecord", "</TargetRecord>"},
    {"PointRecord", "</PointRecord>"},
    {"BackBearingRecord", "</BackBearingRecord>"},
};

// The record element whose name follows the "<" at `at`, or kRecordKinds.
int recordAt(std::string_view text, size_t at) {
    const std::string_view rest = text.substr(at + 1);
    for (int k = 0; k < kRecordKinds; ++k)
        if (rest.starts_with(kRecords[k].name)) return k;
    return kRecordKinds;
}

// A child element a record wants: its bare name and closing tag, and what was found.
struct Child {
    std::string_view name, close;
    std::string_view value = {};
    bool found = false;
};

// The trimmed text of the first bare <name> element of each wanted child, from its opening tag
// to the next closing tag of that name (empty when there is none), in one walk over the tags of
// the record; true when the record holds "<Deleted>true</Deleted>".
template <size_t N> bool pickChildren(std::string_view record, Child (&children)[N]) {
    constexpr std::string_view kDeleted = "<Deleted>true</Deleted>";
    bool deleted = false;
    size_t left = N;
    for (size_t j = record.find('<', 1); j != std::string_view::npos; j = record.find('<', j + 1)) {
        const std::string_view tag = record.substr(j + 1);
        if (tag.empty() || tag[0] == '/') continue;
        if (!deleted && tag.starts_with("Deleted>") && record.substr(j).starts_with(kDeleted)) deleted = true;
        if (left == 0) {
            if (deleted) break;
            continue;
        }
        for (Child& c : children) {
            if (c.found || tag.size() <= c.name.size() || tag[c.name.size()] != '>' || !tag.starts_with(c.name))
                continue;
            const size_t start = j + 2 + c.name.size();
            const size_t end = record.find(c.close, start);
            if (end != std::string_view::npos) c.value = trimQuotedView(record.substr(start, end - start));
            c.found = true;
            --left;
            break;
        }
    }
    return deleted;
}

// The ID attribute: the text after the first ID=" of the record up to the next quote.
std::string_view recordId(std::string_view record) {
    const size_t at = record.find("ID=\"");
    if (at == std::string_view::npos) return {};
    const size_t end = record.find('"', at + 4);
    return end == std::string_view::npos ? std::string_view() : record.substr(at + 4, end - at - 4);
}

struct Station {
    std::string name;
    double instrumentHeight = 0;
};

class JobReader {
public:
    JobReader(std::string_view text, FieldBook& book, std::string& error)
        : text_(text), book_(book), error_(error), known_(book.knownPoints) {}

    bool run() {
        size_t pos = 0;
        while (true) {
            size_t at = text_.find('<', pos);
            int kind = kRecordKinds;
            while (at != std::string_view::npos && (kind = recordAt(text_, at)) == kRecordKinds)
                at = text_.find('<', at + 1);
            if (at == std::string_view::npos) break;
            const size_t close = text_.find(kRecords[kind].close, at);
            if (close == std::string_view::npos) {
                // A record the end of the file cut is left out, and named.
                book_.cutLine = int64_t(std::count(text_.begin(), text_.begin() + std::ptrdiff_t(at), '\n')) + 1;
                break;
            }
            start_ = at;
            kind_ = kind;
            const std::string_view record = text_.substr(at, close - at);
            pos = close + kRecords[kind].close.size();
            if (kind == kStation && !station(record)) return false;
            if (kind == kTarget && !target(record)) return false;
            if (kind == kPoint && !point(record)) return false;
        }
        if (added_ == 0) {
            error_ = kNoObservation;
            return false;
        }
        return true;
    }

private:
    // A value that is there must be a finite number (kz::surveyReading; how far it reaches is
    // for impossibleObservation and impossibleKnownPoint to say); an empty one leaves `value` as
    // it was.
    bool number(const Child& c, double& value) {
        double v = 0;
        const Reading r = surveyReading(c.value, v, false);
        if (r == Reading::Absent) return true;
        if ((r == Reading::Number || r == Reading::OutOfReach) && std::isfinite(v)) {
            value = v;
            return true;
        }
        return refuse(std::string(c.name) + " invalido");
    }
    // "linha N: <record> <id>: why" at the line where the record being read opens; false.
    bool refuse(std::string_view why) {
        const std::string_view record = text_.substr(start_);
        const int64_t line = int64_t(std::count(text_.begin(), text_.begin() + std::ptrdiff_t(start_), '\n')) + 1;
        std::string what(kRecords[kind_].name);
        const std::string_view id = recordId(record.substr(0, record.find('>')));
        if (!id.empty()) what.append(" ").append(id);
        what.append(": ").append(why);
        error_ = lineError(line, what);
        return false;
    }
    // An angle that is there must be one whole lone number of decimal degrees, within any
    // reading of an instrument (kz::angleByDmsFlag): "90m" or "1e9" is none.
    bool angle(const Child& c, double& radians) {
        if (c.value.empty() || angleByDmsFlag(false, c.value, radians)) return true;
        return refuse(std::string(c.name) + " invalido");
    }
    // A height the records after this one carry is held to the Earth's size here, where it
    // stands, not at the observation that meets it.
    bool height(const Child& c, double& value, std::string_view what) {
        if (!number(c, value)) return false;
        if (!beyondTheEarth(value)) return true;
        return refuse(outOfReachText(std::string(what) + " além do tamanho da Terra", value, " m"));
    }

    bool station(std::string_view record) {
        Child c[] = {{"StationName", "</StationName>"}, {"TheodoliteHeight", "</TheodoliteHeight>"}};
        pickChildren(record, c);
        Station s;
        if (!height(c[1], s.instrumentHeight, "altura do instrumento")) return false;
        s.name = c[0].value;
        current_ = s.name;
        stations_.insert_or_assign(std::string(recordId(record)), std::move(s));
        return true;
    }

    bool target(std::string_view record) {
        Child c[] = {{"TargetHeight", "</TargetHeight>"}};
        pickChildren(record, c);
        double value = 0;
        if (!height(c[0], value, "altura do alvo")) return false;
        targetHeights_.insert_or_assign(std::string(recordId(record)), value);
        return true;
    }

    bool point(std::string_view record) {
        enum { name, stationId, targetId, hz, vz, edm, code, classification, north, east, elevation };
        Child c[] = {
            {"Name", "</Name>"},
            {"StationID", "</StationID>"},
            {"TargetID", "</TargetID>"},
            {"HorizontalCircle", "</HorizontalCircle>"},
            {"VerticalCircle", "</VerticalCircle>"},
            {"EDMDistance", "</EDMDistance>"},
            {"Code", "</Code>"},
            {"Classification", "</Classification>"},
            {"North", "</North>"},
            {"East", "</East>"},
            {"Elevation", "</Elevation>"},
        };
        if (pickChildren(record, c)) return true; // deleted

        if (c[hz].value.empty()) {
            if (c[north].value.empty() || c[east].value.empty()) return true;
            KnownPoint p;
            if (!number(c[north], p.north) || !number(c[east], p.east) || !number(c[elevation], p.height)) return false;
            if (known_.has(c[name].value)) return true;
            p.hasHeight = !c[elevation].value.empty();
            if (const std::string why = impossibleKnownPoint(p); !why.empty()) return refuse(why);
            p.name = c[name].value;
            known_.addIfNew(std::move(p));
            return true;
        }

        Observation o;
        const auto at = stations_.find(c[stationId].value);
        const std::string_view station = at != stations_.end() ? std::string_view(at->second.name) : current_;
        if (station.empty()) {
            ++book_.skipped;
            return true;
        }
        if (!angle(c[hz], o.hz) || !angle(c[vz], o.zenith) || !number(c[edm], o.distance)) return false;
        if (at != stations_.end()) o.instrumentHeight = at->second.instrumentHeight;
        const auto height = targetHeights_.find(c[targetId].value);
        if (height != targetHeights_.end()) o.targetHeight = height->second;
        o.kind = c[classification].value.find("BackSight") != std::string_view::npos ? 'R' : 'I';
        o.station = station;
        o.target = c[name].value;
        o.description = c[code].value;
        if (const std::string why = impossibleObservation(o); !why.empty()) return refuse(why);
        book_.observations.push_back(std::move(o));
        ++added_;
        return true;
    }

    std::string_view text_;
    FieldBook& book_;
    std::string& error_;
    KnownNames known_;
    std::map<std::string, Station, std::less<>> stations_;     // by station-record ID
    std::map<std::string, double, std::less<>> targetHeights_; // by target-record ID
    std::string current_;                                      // the latest station record's name
    size_t start_ = 0;                                         // where the record being read opens
    int kind_ = 0;
    size_t added_ = 0;
};

} // namespace

bool readJobXml(std::string_view text, FieldBook& book, std::string& error) {
    return readWithinMemory(error, [&] { return JobReader(text, book, error).run(); });
}

} // namespace kz
