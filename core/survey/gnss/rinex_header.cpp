#include "core/survey/gnss/rinex_header.h"

#include "core/document/text/number_scan.h"
#include "core/document/text/text.h"
#include "core/survey/text/field_numbers.h"
#include "core/survey/text/lines_fields.h"

#include <cmath>

namespace kz {

namespace {

// Characters first..last (counted from 1) of the content, cut where the content ends, trimmed.
std::string columns(std::string_view content, size_t first, size_t last) {
    if (first - 1 >= content.size()) return {};
    return trimField(content.substr(first - 1, last - first + 1));
}

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

// Up to n white-space separated numbers read in turn, stopping at the first that does not read
// (or would not be finite); how many were read.
size_t readNumbers(std::string_view s, double* values, size_t n) {
    size_t pos = 0, read = 0;
    while (read < n) {
        while (pos < s.size() && isBlank(s[pos])) ++pos;
        const size_t len = decimalPrefix(s.substr(pos));
        if (len == 0) break;
        const double v = decimalValue(s.substr(pos, len));
        if (!std::isfinite(v)) break;
        values[read++] = v;
        pos += len;
    }
    return read;
}

constexpr bool isLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

} // namespace

bool readRinexHeader(std::string_view text, RinexStation& station, std::string& error) {
    bool found = false;
    size_t pos = 0, lineNumber = 0;
    std::string_view line;
    // A position or an antenna offset beyond the Earth's size is no receiver's: refused at its line.
    const auto beyond = [&](const double* v, const char* what) {
        for (size_t i = 0; i < 3; ++i)
            if (beyondTheEarth(v[i])) {
                error = "linha " + std::to_string(lineNumber) + ": " + outOfReachText(what, v[i], " m");
                return true;
            }
        return false;
    };
    while (nextLine(text, pos, line)) {
        ++lineNumber;
        if (line.size() <= 60) {
            if (line.find("END OF HEADER") != std::string_view::npos) break;
            continue;
        }
        const std::string label = trimField(line.substr(60));
        const std::string_view content = line.substr(0, 60);
        if (label == "END OF HEADER") break;
        if (label == "RINEX VERSION / TYPE") {
            station.version = columns(content, 1, 9);
            const char type = content[20];
            if (type != 'O' && type != 'o') {
                error = std::string("o arquivo RINEX nao e de observacao (tipo ") + type + ")";
                return false;
            }
            found = true;
        } else if (label == "MARKER NAME") {
            station.markerName = trimField(content);
        } else if (label == "MARKER NUMBER") {
            station.markerNumber = trimField(content);
        } else if (label == "REC # / TYPE / VERS") {
            station.receiverType = columns(content, 21, 40);
        } else if (label == "ANT # / TYPE") {
            station.antennaType = columns(content, 21, 40);
        } else if (label == "OBSERVER / AGENCY") {
            station.observer = columns(content, 1, 20);
            station.agency = columns(content, 21, 60);
        } else if (label == "TIME OF FIRST OBS") {
            station.firstObs = columns(content, 1, 43);
        } else if (label == "TIME OF LAST OBS") {
            station.lastObs = columns(content, 1, 43);
        } else if (label == "APPROX POSITION XYZ") {
            double v[3] = {0, 0, 0};
            const size_t n = readNumbers(content, v, 3);
            if (beyond(v, "posicao aproximada alem do tamanho da Terra")) return false;
            station.approxX = v[0];
            station.approxY = v[1];
            station.approxZ = v[2];
            station.hasApproxPosition = n == 3 && std::fabs(v[0]) + std::fabs(v[1]) + std::fabs(v[2]) > 1000;
        } else if (label == "ANTENNA: DELTA H/E/N") {
            double v[3] = {0, 0, 0};
            readNumbers(content, v, 3);
            if (beyond(v, "antena alem do tamanho da Terra")) return false;
            station.antennaDeltaH = v[0];
            station.antennaDeltaE = v[1];
            station.antennaDeltaN = v[2];
        } else if (label == "INTERVAL") {
            double v = 0;
            station.interval = readNumbers(content, &v, 1) ? v : 0;
        } else if (label == "SYS / # / OBS TYPES" || label == "# / TYPES OF OBSERV") {
            if (isLetter(content[0])) station.systems.emplace_back(1, content[0]);
        }
    }
    if (!found) {
        error = "cabecalho RINEX nao encontrado (RINEX VERSION / TYPE)";
        return false;
    }
    return true;
}

} // namespace kz
