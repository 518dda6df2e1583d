/*
 * Turns comma-separated records into known points and observations of a FieldBook, one line at a
 * time. The type in a line's first field picks the handler, which reads the other fields by
 * position from f_. CO and ST records set what later records are read under (units, coordinate
 * order, station, backsight, instrument height), so lines must be handled in file order. A handler
 * answers false only with the error already set, and that stops the reading.
 */
#include "core/survey/fieldbook/field_book_raw.h"

#include "core/document/text/text.h"
#include "core/survey/fieldbook/reader_guard.h"
#include "core/survey/fieldbook/station_book_reader.h"
#include "core/survey/text/field_numbers.h"
#include "core/survey/text/lines_fields.h"
#include "core/survey/text/survey_angles.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace kz {

namespace {

constexpr const char* kNoObservation = "nenhuma observacao (SS/F1/F2) encontrada no arquivo Nikon RAW";
constexpr double kFoot = 0.3048, kUsFoot = 0.3048006096012192;

bool holds(std::string_view text, std::string_view what) { return text.find(what) != std::string_view::npos; }

class RawReader : StationBookReader {
public:
    RawReader(FieldBook& book, std::string& error)
        : StationBookReader(book, error, FieldLayout::Delimited, FieldKeys::Positional) {}

    bool run(std::string_view text) {
        return readLines(text, 16, kNoObservation, [&](std::string_view line) {
            splitFieldViews(line, ',', f_);
            const std::string_view type = trimFieldView(f_[0]);
            // Comes before any field is used, since a number cut by the end of the text could
            // still read as a shorter, valid one. The record is passed over with its line noted in
            // the book, and the reading does not fail for it.
            if (cutByTheEnd(upperAscii(std::string(type)), f_)) return true;
            bool ok = true;
            // CO is tested before the field count because two fields are enough for it. Any other
            // record with fewer than 6 is dropped without being counted in skipped.
            if (isUpperAsciiWord(type, "CO") && f_.size() >= 2) {
                units(f_[1]);
            } else if (f_.size() < 6) {
                return true;
            } else if (isUpperAsciiWord(type, "UP") || isUpperAsciiWord(type, "MP") || isUpperAsciiWord(type, "CC") ||
                       isUpperAsciiWord(type, "RE") || isUpperAsciiWord(type, "MC")) {
                ok = coordinates();
            } else if (isUpperAsciiWord(type, "ST")) {
                ok = station();
            } else if (isUpperAsciiWord(type, "SS") || isUpperAsciiWord(type, "F1") || isUpperAsciiWord(type, "F2")) {
                ok = observation();
            }
            return ok;
        });
    }

private:
    std::string_view field(size_t i) const { return i < f_.size() ? trimFieldView(f_[i]) : std::string_view(); }
    bool angle(std::string_view f, double& radians, const char* what) {
        return f.empty() || angleByUnitCode(angleUnit_, f, radians) || fail(what);
    }

    void units(std::string_view comment) {
        if (holds(comment, "Angle Units")) angleUnit_ = holds(comment, "Gon") ? 2 : holds(comment, "DDDMMSS") ? 1 : 0;
        if (holds(comment, "Coord Order")) northFirst_ = holds(comment, "NEZ");
        // The factor applies to lengths read after this record: 100 becomes 30.48 m with Feet and
        // about 30.48006 m with US Feet.
        if (holds(comment, "Dist Units") && holds(comment, "Feet")) factor_ = holds(comment, "US") ? kUsFoot : kFoot;
    }

    bool coordinates() {
        const std::string_view name = field(1), a = field(3), b = field(4), height = field(5);
        if (a.empty() || b.empty() || name.empty()) return true;
        KnownPoint p;
        double first = 0, second = 0;
        if (!length(a, first, "coordenada invalida") || !length(b, second, "coordenada invalida") ||
            !length(height, p.height, "cota invalida"))
            return false;
        // Fields 3 and 4 change meaning with the coordinate order: "UP,P1,,100,200,50" gives east
        // 100 and north 200 by default, but north 100 and east 200 once a CO record has named NEZ.
        p.east = northFirst_ ? second : first;
        p.north = northFirst_ ? first : second;
        p.hasHeight = !height.empty();
        return addKnown(std::move(p), name);
    }

    bool station() {
        const std::string_view backsight = field(3), azimuth = field(6);
        // Both values start at 0, so an ST without an instrument height sets 0 and does not keep
        // the height of the station before. The azimuth is read only when a backsight is named.
        double instrument = 0, a = 0;
        if (!carriedHeight(field(5), instrument, "altura do instrumento invalida", "altura do instrumento") ||
            (!backsight.empty() && !angle(azimuth, a, "azimute invalido")))
            return false;
        // The station must be set before sight runs, which files the azimuth under the pair of
        // station and backsight.
        station_ = field(1);
        sight(backsight, azimuth, a);
        instrumentHeight_ = instrument;
        stationJustSet_ = true;
        return true;
    }

    bool observation() {
        const std::string_view distance = field(3), hz = field(4), zenith = field(5);
        if (station_.empty() || distance.empty() || hz.empty()) {
            ++book_.skipped;
            return true;
        }
        // The field after the zenith is the time ("10:08:00") or empty: a number there is one the
        // fields before it were shifted by, a decimal comma having cut a number in two ("80,5"
        // read a distance of 80 and a horizontal angle of 5).
        if (double shifted = 0; surveyReading(field(6), shifted, false) == Reading::Number) {
            // With a distance of 80,5 the record "SS,1,1.5,80,5,45.0000,90.0000,10:08:00" has its
            // zenith angle 90.0000 in field 6, where the time belongs, and is refused here.
            const std::string why = "hora \"" + std::string(field(6)) +
                "\" é um número: uma vírgula parte um número do registro e desloca seus campos";
            return fail(why.c_str());
        }
        Observation o;
        if (!length(field(2), o.targetHeight, "altura do alvo invalida") ||
            !length(distance, o.distance, "distancia invalida") || !angle(hz, o.hz, "angulo horizontal invalido") ||
            !angle(zenith, o.zenith, "angulo zenital invalido"))
            return false;
        // An empty zenith passes the angle check above without setting anything, so this flag is
        // what tells a missing zenith from one that was read.
        o.distanceIsHorizontal = zenith.empty();
        o.description = field(7);
        o.target = field(1);
        o.station = station_;
        o.instrumentHeight = instrumentHeight_;
        return addObservation(std::move(o));
    }

    // Views into the line being read, replaced by the next one: what must outlast a record, such
    // as the station's name, is copied into a string.
    std::vector<std::string_view> f_;
    int angleUnit_ = 1;
    bool northFirst_ = false;
};

} // namespace

bool readNikonRaw(std::string_view text, FieldBook& book, std::string& error) {
    // A new reader for each call, so units, station and heights do not carry over from one text to
    // the next; building it inside the guard covers its own allocations too.
    return readWithinMemory(error, [&] { return RawReader(book, error).run(text); });
}

} // namespace kz
