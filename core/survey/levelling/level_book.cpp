#include "core/survey/levelling/level_book.h"

#include "core/document/text/accents.h"
#include "core/document/text/number_text.h"
#include "core/document/text/text.h"
#include "core/survey/text/field_numbers.h"
#include "core/survey/text/lines_fields.h"

#include <cmath>
#include <limits>

namespace kz {

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

double readingOf(const std::vector<std::string>& fields, size_t index, bool decimalComma) {
    if (index >= fields.size() || fields[index].empty()) return kNaN;
    double v = 0;
    return numberInText(fields[index], v, decimalComma) ? v : kNaN;
}

struct Entry {
    std::string name;
    double height;
    double distance;
    bool turning;
};

} // namespace

bool parseLevelBook(std::string_view text, std::vector<LevelLine>& lines, std::string& error) {
    char separator = 0;
    size_t pos = 0, number = 0, accepted = 0;
    std::string_view raw;
    while (nextLine(text, pos, raw)) {
        ++number;
        const std::string_view line = trimQuotedView(raw);
        if (line.empty() || line.front() == '#') continue;
        const std::vector<std::string> fields = splitAuto(line, separator);
        const bool decimalComma = separator != ',';
        LevelLine l{fields[0], readingOf(fields, 1, decimalComma), readingOf(fields, 2, decimalComma),
                    readingOf(fields, 3, decimalComma), readingOf(fields, 4, decimalComma)};
        if (std::isnan(l.backsight) && std::isnan(l.foresight) && std::isnan(l.intermediate)) {
            if (accepted == 0) continue; // a header line
            error = "linha " + std::to_string(number) + ": sem leitura de mira";
            return false;
        }
        // A reading or a length no rod and no instrument gives (1e191 m) is no observation.
        for (const double v : {l.backsight, l.foresight, l.intermediate, l.distance})
            if (!std::isnan(v) && beyondTheEarth(v)) {
                error = "linha " + std::to_string(number) + ": leitura alem do tamanho da Terra";
                return false;
            }
        // A negative distance would shrink the line's length and could turn the distribution of
        // the error upside down.
        if (l.distance < 0) {
            error = "linha " + std::to_string(number) + ": distancia negativa";
            return false;
        }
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
            entries.push_back({l.point, h, accumulated, true});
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
        book.points.push_back({entries[i].name, entries[i].height});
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
                       "Erro de fechamento %.1f mm; tolerancia nao definida (LEV:NIVK 0): nao verificado",
                       book.closure * 1000);
            report(line, LineKind::Plain);
        } else if (book.toleranceChecked) {
            formatInto(line, sizeof line, "Erro de fechamento %.1f mm; tolerancia %s mm x raiz(%.3f km) = %.1f mm %s",
                       book.closure * 1000, fmtNumTrim(k, 6).c_str(), book.lengthKm, book.tolerance * 1000,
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
