/*
 * Reads fixed-width records line by line into a FieldBook. The first two bytes of a line pick the
 * handler and body_ holds what follows the fourth byte, from which fields are cut by index. Header
 * and instrument records change the widths and the angle notation for all lines after them, while
 * station, target height and backsight records leave the state that observations take up. The
 * order of the lines therefore decides how each is read.
 */
#include "core/survey/fieldbook/field_book_sdr.h"

#include "core/document/text/text.h"
#include "core/survey/fieldbook/reader_guard.h"
#include "core/survey/fieldbook/station_book_reader.h"
#include "core/survey/text/field_numbers.h"
#include "core/survey/text/lines_fields.h"
#include "core/survey/text/survey_angles.h"

#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

namespace kz {

namespace {

constexpr const char* kNoObservation = "nenhuma observacao (registro 09) encontrada no arquivo SDR";

// Only the line is upper-cased, so the text looked for must be given in upper case.
bool upperHolds(std::string_view line, std::string_view what) {
    return upperAscii(std::string(line)).find(what) != std::string::npos;
}

class SdrReader : StationBookReader {
public:
    SdrReader(FieldBook& book, std::string& error)
        : StationBookReader(book, error, FieldLayout::FixedWidth, FieldKeys::Positional) {}

    bool run(std::string_view text) {
        return readLines(text, 40, kNoObservation, [&](std::string_view line) {
            if (line.size() <= 3) return true;
            // body_ must be set before slices and the handlers run, as they all cut their fields
            // from it.
            body_ = line.size() > 4 ? line.substr(4) : std::string_view();
            const std::string_view type = line.substr(0, 2);
            if (cutByTheEnd(line.substr(0, 4), slices(type == "07" || type == "09"))) return true;
            bool ok = true;
            if (type == "00") {
                // The narrow widths stay for the rest of the text: no later record sets them back
                // to 16.
                if (upperHolds(line, "V03") || upperHolds(line, "V02")) {
                    nameWidth_ = 4;
                    valueWidth_ = 10;
                }
            } else if (type == "01") {
                if (upperHolds(line, "DMS") || upperHolds(line, "GG.MMSS")) packedAngles_ = true;
            } else if (type == "02" || type == "08") {
                ok = place(type == "02");
            } else if (type == "03") {
                // A 03 body has no name, so its value starts at byte 0 and is a full value wide;
                // field(0) would cut it at the width of a name, 4 bytes instead of 10 after a V02
                // or V03 header. A blank value keeps the target height already held.
                ok = carriedHeight(body_.substr(0, size_t(valueWidth_)), targetHeight_, "altura do alvo invalida",
                                   "altura do alvo");
            } else if (type == "07") {
                ok = backsight();
            } else if (type == "09") {
                ok = observation();
            }
            return ok;
        });
    }

private:
    // The body cut at the widths of its layout, blanks kept: what a whole record of a kind fills.
    const std::vector<std::string_view>& slices(bool twoNames) {
        slices_.clear();
        for (size_t at = 0, k = 0; at < body_.size(); ++k) {
            // With widths 4 and 10, a 38-byte body of a 09 record gives slices of 4, 4, 10, 10 and
            // 10 bytes; one that ends after 30 bytes gives 4, 4, 10, 10 and 2. With one name the
            // third slice starts at byte 14, with two at byte 8, so twoNames must fit the record's
            // type.
            const size_t width = size_t(k == 0 || (k == 1 && twoNames) ? nameWidth_ : valueWidth_);
            slices_.push_back(body_.substr(at, width));
            at += width;
        }
        return slices_;
    }
    std::string_view field(int index, bool twoNames) const {
        return sdrFieldView(body_, index, nameWidth_, valueWidth_, twoNames);
    }
    bool angle(std::string_view f, double& radians, const char* what) {
        return f.empty() || angleByDmsFlag(packedAngles_, f, radians) || fail(what);
    }

    // 02 station and 08 coordinates: a name, northing, easting and elevation (and for a station
    // its instrument height).
    bool place(bool isStation) {
        const std::string_view name = field(0, false), north = field(1, false), east = field(2, false);
        const std::string_view height = field(3, false);
        const bool hasCoordinates = !north.empty() && !east.empty();
        // A station with both coordinates blank passes, since it still sets up the instrument; an
        // 08 record with both blank has nothing to give and is skipped.
        if (name.empty() || (!hasCoordinates && (!isStation || !north.empty() || !east.empty()))) {
            ++book_.skipped;
            return true;
        }
        KnownPoint p;
        if (hasCoordinates) {
            if (!length(north, p.north, "coordenada invalida") || !length(east, p.east, "coordenada invalida") ||
                !length(height, p.height, "cota invalida"))
                return false;
            p.hasHeight = !height.empty();
        }
        // Starts at 0, so a station record without an instrument height does not inherit the one
        // of the station before.
        double instrument = 0;
        if (isStation &&
            !carriedHeight(field(4, false), instrument, "altura do instrumento invalida", "altura do instrumento"))
            return false;
        // Collectors write 0, 0 for a station whose coordinates nobody gave: it sets the station
        // and fixes no point (taken as known, it would close an open traverse on the origin).
        const bool placed = std::fabs(p.east) >= 1e-9 || std::fabs(p.north) >= 1e-9;
        // A name the book already holds is no failure here: the earlier point stays and the
        // station is still set below.
        if (hasCoordinates && placed && !addKnown(std::move(p), name)) return false;
        if (isStation) {
            station_ = name;
            instrumentHeight_ = instrument;
            stationJustSet_ = true;
            // With the old backsight forgotten and stationJustSet_ on, addObservation takes the
            // next sight as the backsight unless a 07 record comes first.
            backsight_.clear();
        }
        return true;
    }

    bool backsight() {
        const std::string_view station = field(0, true), target = field(1, true), azimuth = field(2, true);
        double a = 0;
        if (!target.empty() && !angle(azimuth, a, "azimute invalido")) return false;
        // The station changes before sight is called, because the azimuth is filed under it.
        // Without a target, sight clears the backsight and fixes no azimuth.
        if (!station.empty()) station_ = station;
        sight(target, azimuth, a);
        return true;
    }

    bool observation() {
        const std::string_view stationField = field(0, true), target = field(1, true);
        const std::string_view distance = field(2, true), zenith = field(3, true), hz = field(4, true);
        // A station named in the record serves this observation only; station_ stays as it was.
        const std::string_view station = stationField.empty() ? std::string_view(station_) : stationField;
        if (target.empty() || distance.empty() || hz.empty() || station.empty()) {
            ++book_.skipped;
            return true;
        }
        Observation o;
        if (!length(distance, o.distance, "distancia invalida") || !angle(hz, o.hz, "angulo horizontal invalido") ||
            !angle(zenith, o.zenith, "angulo zenital invalido"))
            return false;
        o.distanceIsHorizontal = zenith.empty();
        o.instrumentHeight = instrumentHeight_;
        o.targetHeight = targetHeight_;
        // The description starts after two names and three values: byte 38 with widths 4 and 10,
        // byte 80 with 16 and 16. The size test is needed because substr throws when the start
        // lies past the end, and the memory guard does not catch that exception.
        const size_t code = size_t(2 * nameWidth_ + 3 * valueWidth_);
        if (body_.size() > code) o.description = trimFieldView(body_.substr(code));
        o.station = station;
        o.target = target;
        return addObservation(std::move(o));
    }

    std::string_view body_;
    std::vector<std::string_view> slices_;
    int nameWidth_ = 16, valueWidth_ = 16;
    bool packedAngles_ = false;
    double targetHeight_ = 0;
};

} // namespace

bool readSdr(std::string_view text, FieldBook& book, std::string& error) {
    return readWithinMemory(error, [&] { return SdrReader(book, error).run(text); });
}

} // namespace kz
