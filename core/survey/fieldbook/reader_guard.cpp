/*
 * Holds the checks and messages the field-book readers share: an error text that names the line,
 * the refusal of values no survey can give, and the room reserved for observations before reading.
 */
#include "core/survey/fieldbook/reader_guard.h"

#include <algorithm>
#include <cmath>

#include "core/survey/text/field_numbers.h"
#include "core/survey/text/survey_angles.h"

namespace kz {

std::string lineError(int64_t lineNumber, std::string_view what) {
    std::string e = "linha " + std::to_string(lineNumber) + ": ";
    e.append(what);
    return e;
}

std::string impossibleObservation(const Observation& o) {
    // Finiteness is tested before size so that an infinite or NaN angle gets its own message; the
    // first check that fails gives the reason.
    if (!std::isfinite(o.hz)) return "angulo horizontal nao finito";
    if (!std::isfinite(o.zenith)) return "angulo zenital nao finito";
    if (beyondAnyReading(o.hz)) return "angulo horizontal alem de qualquer leitura do instrumento";
    if (beyondAnyReading(o.zenith)) return "angulo zenital alem de qualquer leitura do instrumento";
    if (beyondTheEarth(o.distance)) return outOfReachText("distancia além do tamanho da Terra", o.distance, " m");
    if (beyondTheEarth(o.instrumentHeight))
        return outOfReachText("altura do instrumento além do tamanho da Terra", o.instrumentHeight, " m");
    if (beyondTheEarth(o.targetHeight))
        return outOfReachText("altura do alvo além do tamanho da Terra", o.targetHeight, " m");
    return {};
}

std::string impossibleKnownPoint(const KnownPoint& p) {
    if (beyondTheEarth(p.east)) return outOfReachText("coordenada E além do tamanho da Terra", p.east, " m");
    if (beyondTheEarth(p.north)) return outOfReachText("coordenada N além do tamanho da Terra", p.north, " m");
    // The height is judged only when the point has one.
    if (p.hasHeight && beyondTheEarth(p.height)) return outOfReachText("cota além do tamanho da Terra", p.height, " m");
    return {};
}

void reserveObservations(FieldBook& book, std::string_view text, size_t minLineBytes) {
    // The last line may lack its newline, hence the 1 added.
    const size_t lines = size_t(std::count(text.begin(), text.end(), '\n')) + 1;
    // The smaller of two bounds is reserved: 1600 bytes in 200 lines with a minimum of 16 make
    // room for 101 more, not 200, so a text of mostly empty lines does not claim memory it cannot
    // fill. The inner max keeps a minimum of 0 from dividing by zero.
    book.observations.reserve(book.observations.size() +
                              std::min(lines, text.size() / std::max<size_t>(minLineBytes, 1) + 1));
}

} // namespace kz
