#include "core/survey/fieldbook/field_book_gsi.h"

#include "core/document/text/number_scan.h"
#include "core/survey/fieldbook/known_names.h"
#include "core/survey/fieldbook/reader_guard.h"
#include "core/survey/text/field_numbers.h"
#include "core/survey/text/lines_fields.h"
#include "core/survey/text/survey_angles.h"

#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

namespace kz {

namespace {

constexpr const char* kNoObservation = "nenhuma observacao (WI 21) encontrada no arquivo GSI";
constexpr double kFoot = 0.3048;

constexpr bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }
constexpr bool isDigit(char c) { return c >= '0' && c <= '9'; }

struct Word {
    std::string_view data; // from the eighth byte to the end of the word
    char unit = 0;
    bool negative = false;
};

// The words of a line as they stand, without the "*" of a GSI16 block.
void wordsOf(std::string_view line, std::vector<std::string_view>& words) {
    words.clear();
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && isBlank(line[i])) ++i;
        const size_t start = i;
        while (i < line.size() && !isBlank(line[i])) ++i;
        std::string_view w = line.substr(start, i - start);
        if (!w.empty() && w[0] == '*') w.remove_prefix(1);
        if (!w.empty()) words.push_back(w);
    }
}

// The words of one line by word index; a later word of an index replaces the earlier one.
class Block {
public:
    // False when the line holds no valid word.
    bool read(std::string_view line) {
        ++line_;
        bool any = false;
        wordsOf(line, scratch_);
        for (const std::string_view w : scratch_) {
            if (w.size() < 8 || !isDigit(w[0]) || !isDigit(w[1])) continue;
            const int wi = (w[0] - '0') * 10 + (w[1] - '0');
            words_[wi] = {w.substr(7), w[5], w[6] == '-'};
            stamp_[wi] = line_;
            any = true;
        }
        return any;
    }
    bool has(int wi) const { return stamp_[wi] == line_; }
    const Word& at(int wi) const { return words_[wi]; }

    // The text of a code or name word: its data without leading zeros, "0" when only zeros.
    std::string_view text(int wi) const {
        if (!has(wi)) return {};
        const std::string_view d = words_[wi].data;
        const size_t first = d.find_first_not_of('0');
        return first == std::string_view::npos ? std::string_view("0") : d.substr(first);
    }

    // The numeric value of a word through convert (gsiAngle or gsiLength), the sign applied;
    // false when the data is no number. Data carrying a sign of its own after a '-' sign byte
    // is no number either ("--12").
    template <class Convert> bool value(int wi, Convert convert, double& out) const {
        const Word& w = words_[wi];
        if (w.negative && !w.data.empty() && (w.data[0] == '-' || w.data[0] == '+')) return false;
        bool ok = false;
        const double v = convert(w.data, w.unit, ok);
        if (!ok || !std::isfinite(v)) return false;
        out = w.negative ? -v : v;
        return true;
    }
    bool length(int wi, double& out) const { return value(wi, gsiLength, out); }
    bool angle(int wi, double& out) const { return value(wi, gsiAngle, out); }

private:
    Word words_[100];
    std::vector<std::string_view> scratch_;
    uint64_t stamp_[100] = {};
    uint64_t line_ = 0;
};


struct Setup {
    std::string station;
    double instrumentHeight = 0, reflectorHeight = 0;
    bool backsight = false; // the next observation sights the backsight
};

bool readLines(std::string_view text, FieldBook& book, std::string& error) {
    KnownNames known(book.knownPoints);
    reserveObservations(book, text, 24);
    Block block;
    Setup setup;
    size_t added = 0, pos = 0;
    int64_t lineNumber = 0;
    std::string_view line;
    // Words inside a file may be short, and are read so; the last word of a last line with no
    // line end after it, shorter than its index's words were, was cut by the end of the file.
    WholeLines whole(FieldLayout::FixedWidth, FieldKeys::Tagged);
    std::vector<std::string_view> words;
    while (nextLine(text, pos, line)) {
        ++lineNumber;
        wordsOf(line, words);
        // Blocks are told apart by their first word's index (11 a point's, 41 a code's).
        if (whole.cutByTheEnd(text, pos, words.empty() ? std::string_view() : words[0].substr(0, 2), words)) {
            book.cutLine = lineNumber;
            break;
        }
        if (!block.read(line)) continue;
        const auto fail = [&](const char* what) {
            error = lineError(lineNumber, what);
            return false;
        };
        const std::string_view name = block.text(11);
        if (block.has(87) && !block.length(87, setup.reflectorHeight))
            return fail("altura do refletor invalida (WI 87)");
        // The heights a setup carries to later lines are held to the Earth's size on the line
        // that gives them, never at the observation that meets them.
        if (block.has(87) && beyondTheEarth(setup.reflectorHeight))
            return fail(outOfReachText("altura do alvo além do tamanho da Terra", setup.reflectorHeight, " m").c_str());

        if (!block.has(21)) {
            if (block.has(84) || block.has(85) || block.has(88)) {
                double instrument = setup.instrumentHeight;
                if (block.has(88) && !block.length(88, instrument))
                    return fail("altura do instrumento invalida (WI 88)");
                if (block.has(88) && beyondTheEarth(instrument))
                    return fail(
                        outOfReachText("altura do instrumento além do tamanho da Terra", instrument, " m").c_str());
                const std::string_view station = name.empty() ? std::string_view(setup.station) : name;
                KnownPoint p;
                const bool point = block.has(84) && block.has(85) && !station.empty();
                if (point) {
                    if (!block.length(84, p.east) || !block.length(85, p.north))
                        return fail("coordenada da estacao invalida (WI 84/85)");
                    if (block.has(86)) {
                        if (!block.length(86, p.height)) return fail("cota da estacao invalida (WI 86)");
                        p.hasHeight = true;
                    }
                    p.name = station;
                }
                if (point) {
                    if (const std::string why = impossibleKnownPoint(p); !why.empty()) return fail(why.c_str());
                    known.addIfNew(std::move(p));
                }
                if (!name.empty()) setup.station = name;
                setup.instrumentHeight = instrument;
                setup.backsight = true;
            } else if (block.has(81) && block.has(82) && !name.empty()) {
                KnownPoint p;
                if (!block.length(81, p.east) || !block.length(82, p.north))
                    return fail("coordenada invalida (WI 81/82)");
                if (block.has(83)) {
                    if (!block.length(83, p.height)) return fail("cota invalida (WI 83)");
                    p.hasHeight = true;
                }
                if (const std::string why = impossibleKnownPoint(p); !why.empty()) return fail(why.c_str());
                p.name = name;
                known.addIfNew(std::move(p));
            }
            continue;
        }

        if (setup.station.empty()) {
            ++book.skipped;
            continue;
        }
        Observation o;
        if (!block.angle(21, o.hz)) return fail("angulo horizontal invalido (WI 21)");
        const bool hasZenith = block.has(22);
        if (hasZenith && !block.angle(22, o.zenith)) return fail("angulo zenital invalido (WI 22)");
        if (block.has(31)) {
            if (!block.length(31, o.distance)) return fail("distancia inclinada invalida (WI 31)");
        } else if (block.has(32)) {
            double horizontal = 0;
            if (!block.length(32, horizontal)) return fail("distancia horizontal invalida (WI 32)");
            // A sight straight up or down has no horizontal length to turn into a slope one:
            // it keeps the horizontal distance and no height, rather than distance / 1e-9.
            const double s = std::fabs(std::sin(o.zenith));
            if (hasZenith && s >= 1e-9) {
                o.distance = horizontal / s;
            } else {
                o.distance = horizontal;
                o.distanceIsHorizontal = true;
            }
            if (!std::isfinite(o.distance)) return fail("distancia horizontal invalida (WI 32)");
        }
        o.instrumentHeight = setup.instrumentHeight;
        o.targetHeight = setup.reflectorHeight;
        for (const int wi : {41, 42, 71}) {
            const std::string_view code = block.text(wi);
            if (block.has(wi) && code != "0") {
                o.description = code;
                break;
            }
        }
        o.kind = setup.backsight ? 'R' : 'I';
        o.station = setup.station;
        o.target = name;
        if (const std::string why = impossibleObservation(o); !why.empty()) return fail(why.c_str());
        book.observations.push_back(std::move(o));
        ++added;
        setup.backsight = false;
    }
    if (added == 0) {
        error = kNoObservation;
        return false;
    }
    return true;
}

} // namespace

double gsiLength(std::string_view digits, char unitCode, bool& ok) {
    ok = false;
    const size_t len = decimalPrefix(digits);
    if (len == 0 || len != digits.size()) return 0;
    const double v = decimalValue(digits);
    if (!std::isfinite(v)) return 0;
    double metres = 0;
    switch (unitCode) {
    case '1': metres = v / 1000.0 * kFoot; break;
    case '6': metres = v / 10000.0; break;
    case '7': metres = v / 10000.0 * kFoot; break;
    case '8': metres = v / 100000.0; break;
    default: metres = v / 1000.0; break;
    }
    ok = true;
    return metres;
}

bool readGsi(std::string_view text, FieldBook& book, std::string& error) {
    return readWithinMemory(error, [&] { return readLines(text, book, error); });
}

} // namespace kz
