#include "core/survey/fieldbook/field_book_rw5.h"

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

constexpr const char* kNoObservation = "nenhuma observacao (SS/TR/BD/FD) encontrada no arquivo RW5";
constexpr double kFoot = 0.3048, kUsFoot = 0.3048006096012192;

class Rw5Reader : StationBookReader {
public:
    Rw5Reader(FieldBook& book, std::string& error)
        : StationBookReader(book, error, FieldLayout::Delimited, FieldKeys::Tagged) {}

    bool run(std::string_view text) {
        return readLines(text, 16, kNoObservation, [&](std::string_view line) {
            splitFieldViews(line, ',', f_);
            tags_.index(f_);
            const std::string_view type = trimFieldView(f_[0]);
            // Records are told apart by their tags, which mean the same in every record.
            if (cutByTheEnd("", f_)) return true;
            // Every field after the record's type begins with its tag: one that begins with a
            // figure is the rest of the number before it, which a decimal comma cut off ("AR1,5"
            // read 1 degree).
            for (size_t i = 2; i < f_.size(); ++i) {
                const std::string_view field = trimFieldView(f_[i]);
                if (!field.empty() && ((field[0] >= '0' && field[0] <= '9') || field[0] == '.')) {
                    const std::string why = "campo sem codigo \"" + std::string(field) + "\" depois de \"" +
                        std::string(trimFieldView(f_[i - 1])) + "\": a virgula parte um numero";
                    return fail(why.c_str());
                }
            }
            bool ok = true;
            if (isUpperAsciiWord(type, "MO")) {
                const std::string_view unit = tag("UN");
                factor_ = unit == "0" ? kFoot : unit == "1" ? 1.0 : unit == "2" ? kUsFoot : factor_;
            } else if (isUpperAsciiWord(type, "SP")) {
                ok = place(tag("PN"));
            } else if (isUpperAsciiWord(type, "OC")) {
                station_ = tag("OP");
                stationJustSet_ = true;
                backsight_.clear();
                ok = place(station_);
            } else if (isUpperAsciiWord(type, "LS")) {
                ok = carriedHeight(tag("HI"), instrumentHeight_, "altura do instrumento invalida (HI)",
                                   "altura do instrumento") &&
                    carriedHeight(tag("HR"), rodHeight_, "altura do alvo invalida (HR)", "altura do alvo");
            } else if (isUpperAsciiWord(type, "BK")) {
                ok = backsight();
            } else if (isUpperAsciiWord(type, "SS") || isUpperAsciiWord(type, "TR") || isUpperAsciiWord(type, "BD") ||
                       isUpperAsciiWord(type, "FD")) {
                ok = observation(upperAsciiByte(type[0]));
            }
            return ok;
        });
    }

private:
    std::string_view tag(std::string_view t) const { return tags_.value(t); }
    bool angle(std::string_view v, double& radians, const char* what) {
        return v.empty() || angleByDmsFlag(true, v, radians) || fail(what);
    }

    // SP and OC: a known point when the record has a name and both N and E.
    bool place(std::string_view name) {
        const std::string_view north = tag("N "), east = tag("E "), height = tag("EL");
        if (name.empty() || north.empty() || east.empty()) return true;
        KnownPoint p;
        if (!length(north, p.north, "coordenada invalida (N)") || !length(east, p.east, "coordenada invalida (E)") ||
            !length(height, p.height, "cota invalida (EL)"))
            return false;
        p.hasHeight = !height.empty();
        return addKnown(std::move(p), name);
    }

    bool backsight() {
        const std::string_view station = tag("OP"), target = tag("BP"), azimuth = tag("BS");
        double a = 0;
        if (!target.empty() && !angle(azimuth, a, "azimute invalido (BS)")) return false;
        if (!station.empty()) station_ = station;
        sight(target, azimuth, a);
        return true;
    }

    bool observation(char first) {
        const std::string_view op = tag("OP"), fp = tag("FP");
        const std::string_view station = op.empty() ? std::string_view(station_) : op;
        const std::string_view target = fp.empty() ? tag("BP") : fp;
        const std::string_view ar = tag("AR"), hz = ar.empty() ? tag("AZ") : ar;
        const std::string_view sd = tag("SD"), distance = sd.empty() ? tag("HD") : sd, zenith = tag("ZE");
        if (hz.empty() || distance.empty()) {
            ++book_.skipped;
            return true;
        }
        Observation o;
        double rod = rodHeight_;
        if (!angle(hz, o.hz, ar.empty() ? "azimute invalido (AZ)" : "angulo horizontal invalido (AR)") ||
            !angle(zenith, o.zenith, "angulo zenital invalido (ZE)") ||
            !length(distance, o.distance, sd.empty() ? "distancia invalida (HD)" : "distancia invalida (SD)") ||
            !carriedHeight(tag("HR"), rod, "altura do alvo invalida (HR)", "altura do alvo"))
            return false;
        // The rod height an observation carries holds from it on, also when it names no station
        // or target of its own and is passed over.
        rodHeight_ = rod;
        if (station.empty() || target.empty()) {
            ++book_.skipped;
            return true;
        }
        o.distanceIsHorizontal = zenith.empty() || sd.empty();
        o.instrumentHeight = instrumentHeight_;
        o.targetHeight = rodHeight_;
        o.description = tag("--"); // what follows "--" in the first field beginning so
        o.station = station;
        o.target = target;
        // A BD record is a backsight whatever it aims at; without a backsight only an SS record
        // may be the first sight after the station setup.
        return addObservation(std::move(o), first == 'B' ? 'R' : backsight_.empty() && first != 'S' ? 'I' : 0);
    }

    std::vector<std::string_view> f_;
    TwoByteTags tags_;
    double rodHeight_ = 0;
};

} // namespace

bool readRw5(std::string_view text, FieldBook& book, std::string& error) {
    return readWithinMemory(error, [&] { return Rw5Reader(book, error).run(text); });
}

} // namespace kz
