/*
 * Common ground of the readers that follow a station setup: it converts lengths, keeps the current
 * station and backsight, and puts checked points and observations into the book. Failures go
 * through error_ and a false answer.
 */
#include "core/survey/fieldbook/station_book_reader.h"

#include <cmath>
#include <utility>

#include "core/survey/fieldbook/reader_guard.h"
#include "core/survey/text/field_numbers.h"

namespace kz {

bool StationBookReader::fail(const char* what) {
    error_ = lineError(lineNumber_, what);
    return false;
}

bool StationBookReader::finish(const char* noObservation) {
    // Counts what this reading added, so observations the book already held do not make an empty
    // text succeed.
    if (added_ > 0) return true;
    error_ = noObservation;
    return false;
}

bool StationBookReader::cutByTheEnd(std::string_view kind, const std::vector<std::string_view>& fields) {
    if (!whole_.cutByTheEnd(text_, pos_, kind, fields)) return false;
    book_.cutLine = lineNumber_;
    return true;
}

bool StationBookReader::length(std::string_view value, double& metres, const char* what) {
    double v = 0;
    const Reading r = surveyReading(value, v, false);
    // An absent value succeeds and leaves metres untouched; callers rely on this to keep a default
    // or a carried height.
    if (r == Reading::Absent) return true;
    if ((r != Reading::Number && r != Reading::OutOfReach) || !std::isfinite(v)) return fail(what);
    metres = v * factor_;
    return true;
}

bool StationBookReader::carriedHeight(std::string_view value, double& metres, const char* what,
                                      std::string_view heightName) {
    // Works on a copy, so a refused height leaves the carried one as it was.
    double v = metres;
    if (!length(value, v, what)) return false;
    if (beyondTheEarth(v)) {
        error_ = lineError(lineNumber_, outOfReachText(std::string(heightName) + " além do tamanho da Terra", v, " m"));
        return false;
    }
    metres = v;
    return true;
}

void StationBookReader::sight(std::string_view target, std::string_view azimuthText, double azimuth) {
    // A backsight with known coordinates needs no fixed azimuth, so the one in the record is then
    // not stored.
    const bool fixes = !target.empty() && !azimuthText.empty() && !known_.has(target);
    backsight_ = target;
    if (fixes) book_.azimuths[azimuthKey(station_, backsight_)] = azimuth;
}

bool StationBookReader::addObservation(Observation o, char kind) {
    if (const std::string why = impossibleObservation(o); !why.empty()) return fail(why.c_str());
    // After a setup with backsight B, a sight of B is 'R' and one of C is 'I'; with no backsight
    // named, the first sight is 'R' and the next 'I'.
    if (kind == 0) kind = !backsight_.empty() ? (o.target == backsight_ ? 'R' : 'I') : stationJustSet_ ? 'R' : 'I';
    o.kind = kind;
    book_.observations.push_back(std::move(o));
    ++added_;
    // Cleared only once an observation is taken, so a skipped record does not use up the first
    // sight.
    stationJustSet_ = false;
    return true;
}

bool StationBookReader::addKnown(KnownPoint p, std::string_view name) {
    if (const std::string why = impossibleKnownPoint(p); !why.empty()) return fail(why.c_str());
    p.name = name;
    known_.addIfNew(std::move(p));
    return true;
}

} // namespace kz
