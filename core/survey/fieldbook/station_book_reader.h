#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/survey/fieldbook/field_book.h"
#include "core/survey/fieldbook/known_names.h"
#include "core/survey/fieldbook/reader_guard.h"
#include "core/survey/text/lines_fields.h"

namespace kz {

// The bookkeeping the line-based total-station readers (Nikon RAW, RW5, SDR) keep the same way:
// the line being read, the occupied station with its instrument height and backsight, and the
// observations added. Each reader derives from it and reads its own records.
class StationBookReader {
protected:
    StationBookReader(FieldBook& book, std::string& error, FieldLayout layout, FieldKeys keys)
        : book_(book), error_(error), known_(book.knownPoints), whole_(layout, keys) {}

    // Hands record each line of the text in turn, counting them, until it answers false (an
    // error it has set); at the end true when an observation was added, else false with
    // noObservation. A record of one observation takes at least minLineBytes.
    template <class Record>
    bool readLines(std::string_view text, size_t minLineBytes, const char* noObservation, Record&& record) {
        reserveObservations(book_, text, minLineBytes);
        text_ = text;
        pos_ = 0;
        std::string_view line;
        while (nextLine(text, pos_, line)) {
            ++lineNumber_;
            if (!record(line)) return false;
        }
        return finish(noObservation);
    }
    // What a record calls first with its kind and fields: false for a whole line, which is
    // learned; true for the last line when the end of the file cut it (kz::WholeLines), which the
    // record then leaves out, its line named in the book's cutLine.
    bool cutByTheEnd(std::string_view kind, const std::vector<std::string_view>& fields);
    // "linha N: what" as the error; false.
    bool fail(const char* what);
    // The end of the text: true when an observation was added, else false with noObservation.
    bool finish(const char* noObservation);
    // An empty value leaves the length as it was; one that is there must be a number
    // (kz::surveyReading; how far it reaches is for impossibleObservation and impossibleKnownPoint
    // to say, in metres). Lengths are brought to metres by factor_.
    bool length(std::string_view value, double& metres, const char* what);
    // A height that observations on later lines carry (a station's instrument height, a target
    // height set on a record of its own): length(), and beyond the Earth's size refused at the
    // line that holds it ("heightName além do tamanho da Terra (1e+09 m)"), never at the
    // observation that later meets it.
    bool carriedHeight(std::string_view value, double& metres, const char* what, std::string_view heightName);
    // The backsight of the station now occupied is target; a given azimuth (azimuthText not
    // empty, read into azimuth) is fixed from the station to it unless the target is a known point.
    void sight(std::string_view target, std::string_view azimuthText, double azimuth);
    // Appends an observation from the station: kind 'R' toward the backsight, else 'I'; without a
    // backsight the first after the station was set is 'R'. A kind given other than 0 is kept.
    // One no instrument can make (kz::impossibleObservation) is refused: false, the error set.
    bool addObservation(Observation o, char kind = 0);
    // The first point of a name is kept; later ones are passed over. One out of reach
    // (kz::impossibleKnownPoint) is refused: false, the error set.
    bool addKnown(KnownPoint p, std::string_view name);

    FieldBook& book_;
    std::string& error_;
    KnownNames known_;
    WholeLines whole_;
    std::string_view text_;
    size_t pos_ = 0; // where the line being read ends
    int64_t lineNumber_ = 0;
    double factor_ = 1.0; // metres per length unit of the file
    std::string station_, backsight_;
    double instrumentHeight_ = 0;
    bool stationJustSet_ = false;
    size_t added_ = 0;
};

} // namespace kz
