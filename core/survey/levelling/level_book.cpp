#include "core/survey/levelling/level_book.h"
#include "core/survey/text/limit_text.h"

#include "core/document/text/accents.h"
#include "core/document/text/number_text.h"
#include "core/document/text/text.h"
#include "core/host/allocation_guard.h"
#include "core/survey/text/field_numbers.h"
#include "core/survey/text/lines_fields.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace kz {

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

struct Entry {
    std::string name;
    double height;
    double distance;
    bool turning;       // a foresight: the distribution counts the sets up to it
    bool change = false; // a foresight with a backsight on its line: a turning point of the staff
};

// The columns after the point's name, as a refusal names them.
constexpr ReadingNames kColumns[4] = {
    {"leitura", "leitura de re invalida", " m"},
    {"leitura", "leitura de vante invalida", " m"},
    {"leitura", "leitura intermediaria invalida", " m"},
    {"leitura", "distancia invalida", " m"},
};

// Before the first line with a staff reading, a line of which no field a number reader would take
// for a number is a header ("ponto;re;vante"); "A;nan" is a line of readings, refused as any.
bool isHeader(const std::vector<std::string_view>& fields) {
    for (size_t i = 1; i < fields.size() && i <= 4; ++i)
        if (looksLikeNumber(fields[i])) return false;
    return true;
}

bool readLines(std::string_view text, std::vector<LevelLine>& lines, std::string& error, int64_t* cutLine) {
    char separator = textSeparator(text);
    size_t pos = 0, number = 0, accepted = 0;
    std::string_view raw;
    std::vector<std::string_view> fields;
    WholeLines whole(FieldLayout::Delimited, FieldKeys::Positional);
    // Room for a line a line feed, so that a long notebook's list is never copied as it grows.
    lines.reserve(lines.size() + size_t(std::count(text.begin(), text.end(), '\n')) + 1);
    if (cutLine) *cutLine = 0;
    const auto fail = [&](std::string_view what) {
        error = "linha " + std::to_string(number) + ": ";
        error.append(what);
        return false;
    };
    while (nextLine(text, pos, raw)) {
        ++number;
        const std::string_view line = trimQuotedView(raw);
        if (line.empty() || line.front() == '#') continue;
        splitAutoViews(line, separator, fields);
        if (accepted == 0 && isHeader(fields)) continue;
        if (whole.cutByTheEnd(text, pos, "", fields)) {
            if (cutLine) *cutLine = int64_t(number);
            break;
        }
        const bool decimalComma = separator != ',';
        double v[4] = {kNaN, kNaN, kNaN, kNaN};
        for (size_t k = 0; k < 4; ++k) {
            if (k + 1 >= fields.size()) break;
            const Reading r = surveyReading(fields[k + 1], v[k], decimalComma);
            if (r == Reading::Absent) continue;
            // A reading or a length no rod and no instrument gives (1e191 m) is no observation.
            if (r == Reading::OutOfReach && std::isfinite(v[k])) return fail("leitura além do tamanho da Terra");
            if (r != Reading::Number) return fail(kColumns[k].invalid);
        }
        LevelLine l{std::string(fields[0]), v[0], v[1], v[2], v[3]};
        if (std::isnan(l.backsight) && std::isnan(l.foresight) && std::isnan(l.intermediate))
            return fail("sem leitura de mira");
        // A negative distance would shrink the line's length and could turn the distribution of
        // the error upside down.
        if (l.distance < 0) return fail("distancia negativa");
        lines.push_back(std::move(l));
        ++accepted;
    }
    if (accepted < 2) {
        error = "caderneta de nivelamento com menos de 2 linhas (ponto;re;vante;intermediaria;distancia)";
        return false;
    }
    if (std::isnan(lines[lines.size() - accepted].backsight)) {
        error = "a primeira linha (RN de partida) precisa da leitura de re";
        return false;
    }
    return true;
}

} // namespace

bool parseLevelBook(std::string_view text, std::vector<LevelLine>& lines, std::string& error, int64_t* cutLine) {
    return readWithinMemory(error, [] { return std::string(); },
                            [&] { return readLines(text, lines, error, cutLine); });
}

LevelBook adjustLevelling(const std::vector<LevelLine>& lines, double startHeight, double arrivalHeight, double k) {
    LevelBook book;
    if (lines.empty() || std::isnan(lines.front().backsight)) {
        book.error = "a primeira linha (RN de partida) precisa da leitura de re";
        return book;
    }
    std::vector<Entry> entries;
    entries.reserve(lines.size() + 1);
    entries.push_back({lines.front().point, startHeight, 0, true});
    double hi = startHeight + lines.front().backsight;
    int setups = 1;
    double accumulated = 0;
    for (size_t i = 1; i < lines.size(); ++i) {
        const LevelLine& l = lines[i];
        if (!std::isnan(l.distance)) accumulated += l.distance;
        const bool hasFore = !std::isnan(l.foresight), hasInter = !std::isnan(l.intermediate);
        const bool hasBack = !std::isnan(l.backsight);
        // A backsight needs a foresight on its line to move the instrument; without one the
        // backsight would be lost and the heights after it wrong.
        if (hasBack && !hasFore) {
            book.error = "linha de " + l.point + " com re mas sem vante";
            return book;
        }
        if (hasInter) entries.push_back({l.point, hi - l.intermediate, accumulated, false});
        if (hasFore) {
            const double h = hi - l.foresight;
            entries.push_back({l.point, h, accumulated, true, hasBack});
            if (hasBack) {
                hi = h + l.backsight;
                ++setups;
            }
        }
    }

    size_t closing = entries.size() - 1;
    while (closing > 0 && !entries[closing].turning) --closing;
    const double h = entries[closing].distance;
    double reference = arrivalHeight;
    if (closing != 0 && entries[closing].name == entries.front().name) {
        reference = startHeight;
        book.closedOnStart = true;
    }

    if (!std::isnan(reference)) {
        book.tested = true;
        book.closure = entries[closing].height - reference;
        book.lengthKm = h / 1000;
        book.toleranceChecked = book.lengthKm >= 1e-6;
        if (book.toleranceChecked) {
            book.tolerance = (k / 1000) * std::sqrt(book.lengthKm);
            book.withinTolerance = k <= 0 || book.tolerance >= std::fabs(book.closure);
        }
        const int sets = setups > 0 ? setups : 1;
        int turningsBefore = 0;
        for (size_t i = 0; i < entries.size(); ++i) {
            double s = 0;
            if (h > 0) {
                s = entries[i].distance / h;
            } else if (i > 0) {
                s = double(1 + turningsBefore) / sets;
            }
            entries[i].height -= book.closure * s;
            if (i > 0 && entries[i].turning) ++turningsBefore;
        }
    }

    for (size_t i = 0; i < entries.size(); ++i) {
        if (i + 1 == entries.size() && i > 0 && book.closedOnStart && entries[i].name == entries.front().name) break;
        book.points.push_back({entries[i].name, entries[i].height, entries[i].change});
    }

    // The report's lines hold only the program's words and figures: shown in correct Portuguese,
    // with the decimal comma of the table they go into.
    char line[256];
    const auto report = [&book](const std::string& text, LineKind kind) {
        book.report.push_back(accentuate(withDecimalComma(text)));
        book.reportKinds.push_back(kind);
    };
    formatInto(line, sizeof line, "NIVELAMENTO geometrico: %d pontos, %d lances, %.3f km", int(book.points.size()),
               setups, h / 1000);
    report(line, LineKind::Plain);
    if (book.tested) {
        if (book.toleranceChecked && k <= 0) {
            // No tolerance set: the closure is measured and checked against nothing.
            formatInto(line, sizeof line,
                       "Erro de fechamento %.1f mm; tolerancia nao definida (LEV:NIVK %s): nao verificado",
                       book.closure * 1000, limitText(k).c_str());
            report(line, LineKind::Plain);
        } else if (book.toleranceChecked) {
            // The closure and its tolerance with the digits the verdict needs.
            const ClosureTexts figures =
                closureTexts(book.closure * 1000, book.tolerance * 1000, book.withinTolerance, 1);
            formatInto(line, sizeof line, "Erro de fechamento %s mm; tolerancia %s mm x raiz(%.3f km) = %s mm %s",
                       figures.closure.c_str(), limitText(k).c_str(), book.lengthKm, figures.tolerance.c_str(),
                       book.withinTolerance ? "OK" : "FORA DA TOLERANCIA");
            report(line, book.withinTolerance ? LineKind::Plain : LineKind::Warning);
        } else {
            // Without distances there is no length to scale the tolerance by.
            formatInto(line, sizeof line,
                       "Erro de fechamento %.1f mm; tolerancia nao verificada (caderneta sem distancias)",
                       book.closure * 1000);
            report(line, LineKind::Plain);
        }
        report(h > 0 ? "Erro distribuido proporcionalmente à distancia acumulada."
                     : "Sem distancias: erro distribuido por lance.",
               LineKind::Plain);
    } else {
        report("Nivelamento aberto: sem verificacao de fechamento (informe a cota de chegada ou volte a RN).",
               LineKind::Plain);
    }
    book.ok = true;
    return book;
}

} // namespace kz
