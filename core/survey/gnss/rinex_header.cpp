/*
 * Walks a RINEX header line by line and lets the label found from column 61 on decide which of the
 * first 60 columns go into the station. readRinexHeader is the way in and runs readHeader under
 * the memory guard; readHeader takes text through columns and figures through readNumbers. The
 * walk stops at the end-of-header line, at a last line that was cut, or where the text runs out.
 * Only then is it asked whether a version line was met, so a text without one fails even though
 * other fields may already be filled.
 */
#include "core/survey/gnss/rinex_header.h"

#include "core/document/text/text.h"
#include "core/host/allocation_guard.h"
#include "core/survey/text/field_numbers.h"
#include "core/survey/text/lines_fields.h"

#include <cmath>

namespace kz {

namespace {

// Characters first..last (counted from 1) of the content, cut where the content ends, trimmed.
std::string columns(std::string_view content, size_t first, size_t last) {
    // substr throws when asked to start past the end, so a start beyond the content has to give an
    // empty text here.
    if (first - 1 >= content.size()) return {};
    // Columns 21 to 40 become offset 20 and length 20; substr shortens the length by itself when
    // the content ends earlier.
    return trimField(content.substr(first - 1, last - first + 1));
}

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

// Up to n white-space separated numbers read in turn into values (each kz::surveyReading); how
// many there were. A field left blank is 0, as the format's readers read a blank number; false
// when a field holds something that is no number (a number beyond a double among them).
bool readNumbers(std::string_view s, double* values, size_t n, size_t& read) {
    size_t pos = 0;
    read = 0;
    while (read < n) {
        while (pos < s.size() && isBlank(s[pos])) ++pos;
        // Blanks up to the end leave read below n and the remaining values untouched, so the
        // caller must have set them to 0 beforehand.
        if (pos >= s.size()) break;
        size_t end = pos;
        while (end < s.size() && !isBlank(s[end])) ++end;
        double v = 0;
        const Reading r = surveyReading(s.substr(pos, end - pos), v, false);
        // A finite value out of reach is let through on purpose: the caller then refuses it with
        // the message that names the quantity and its size. One that is not finite is refused
        // here.
        if ((r != Reading::Number && r != Reading::OutOfReach) || !std::isfinite(v)) return false;
        values[read++] = v;
        pos = end;
    }
    return true;
}

constexpr bool isLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// The labels of the header lines of observation files, versions 2 and 3.
bool isHeaderLabel(std::string_view label) {
    // Consulted only for a last line without a line feed. The match is exact, so a label cut to
    // "MARKER NA" is in no entry and shows that the line is not whole.
    static constexpr std::string_view kLabels[] = {
        "RINEX VERSION / TYPE", "PGM / RUN BY / DATE", "COMMENT", "MARKER NAME", "MARKER NUMBER", "MARKER TYPE",
        "OBSERVER / AGENCY", "REC # / TYPE / VERS", "ANT # / TYPE", "APPROX POSITION XYZ", "ANTENNA: DELTA H/E/N",
        "ANTENNA: DELTA X/Y/Z", "ANTENNA: PHASECENTER", "ANTENNA: B.SIGHT XYZ", "ANTENNA: ZERODIR AZI",
        "ANTENNA: ZERODIR XYZ", "CENTER OF MASS: XYZ", "WAVELENGTH FACT L1/2", "# / TYPES OF OBSERV",
        "SYS / # / OBS TYPES", "SIGNAL STRENGTH UNIT", "INTERVAL", "TIME OF FIRST OBS", "TIME OF LAST OBS",
        "RCV CLOCK OFFS APPL", "SYS / DCBS APPLIED", "SYS / PCVS APPLIED", "SYS / SCALE FACTOR",
        "SYS / PHASE SHIFT", "GLONASS SLOT / FRQ #", "GLONASS COD/PHS/BIS", "LEAP SECONDS", "# OF SATELLITES",
        "PRN / # OF OBS", "END OF HEADER"};
    for (const std::string_view l : kLabels)
        if (label == l) return true;
    return false;
}

bool readHeader(std::string_view text, RinexStation& station, std::string& error) {
    bool found = false;
    size_t pos = 0, lineNumber = 0;
    std::string_view line;
    // A position or an antenna offset beyond the Earth's size is no receiver's: refused at its line.
    const auto beyond = [&](const double* v, const char* what) {
        // Checks all three values, including those the line did not give, which are still 0. It
        // returns true when it refuses, the reverse of invalid below, so callers test it and
        // return false themselves.
        for (size_t i = 0; i < 3; ++i)
            if (beyondTheEarth(v[i])) {
                error = "linha " + std::to_string(lineNumber) + ": " + outOfReachText(what, v[i], " m");
                return true;
            }
        return false;
    };
    const auto invalid = [&](const char* what) {
        error = "linha " + std::to_string(lineNumber) + ": " + what;
        return false;
    };
    while (nextLine(text, pos, line)) {
        ++lineNumber;
        // A header line is whole with its label in columns 61 on: the last line of a text, no
        // line end after it, without one was cut by the end of the file, and is said.
        const bool last = endsWithoutLineFeed(text, pos);
        // Too short to have a label column. An end of header is still recognised wherever it
        // stands in such a line, so that a file with shifted columns does not run on into its
        // observations.
        if (line.size() <= 60) {
            if (line.find("END OF HEADER") != std::string_view::npos) {
                station.headerEnded = true;
                break;
            }
            if (last && !trimField(line).empty()) station.cutLine = int64_t(lineNumber);
            continue;
        }
        // From here the line has at least 61 characters, so content is exactly 60 long and the
        // direct reads of content[20] and content[0] below stay in range.
        const std::string label = trimField(line.substr(60));
        const std::string_view content = line.substr(0, 60);
        if (label == "END OF HEADER") {
            station.headerEnded = true;
            break;
        }
        // Comes after the end-of-header test, so that line counts even with no line feed after it.
        // On earlier lines an unknown label is no error: it matches no branch below and is passed
        // over.
        if (last && !isHeaderLabel(label)) {
            station.cutLine = int64_t(lineNumber);
            break;
        }
        if (label == "RINEX VERSION / TYPE") {
            station.version = columns(content, 1, 9);
            // Column 21 holds the file type. The version is stored before this test, so it stays
            // in the station when another type is refused.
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
            size_t n = 0;
            if (!readNumbers(content, v, 3, n)) return invalid("posicao aproximada invalida");
            // Tested before anything is assigned, so a refused position leaves the three station
            // coordinates as they were.
            if (beyond(v, "posicao aproximada além do tamanho da Terra")) return false;
            station.approxX = v[0];
            station.approxY = v[1];
            station.approxZ = v[2];
            // A line of "0 0 0" is read without error and stored, but its sum of 0 does not pass
            // 1000, so it is not reported as a position.
            station.hasApproxPosition = n == 3 && std::fabs(v[0]) + std::fabs(v[1]) + std::fabs(v[2]) > 1000;
        } else if (label == "ANTENNA: DELTA H/E/N") {
            double v[3] = {0, 0, 0};
            size_t n = 0;
            if (!readNumbers(content, v, 3, n)) return invalid("antena invalida");
            if (beyond(v, "antena além do tamanho da Terra")) return false;
            station.antennaDeltaH = v[0];
            station.antennaDeltaE = v[1];
            station.antennaDeltaN = v[2];
        } else if (label == "INTERVAL") {
            double v = 0;
            size_t n = 0;
            if (!readNumbers(content, &v, 1, n)) return invalid("intervalo invalido");
            station.interval = v;
        } else if (label == "SYS / # / OBS TYPES" || label == "# / TYPES OF OBSERV") {
            // A line starting "G   12 C1C" appends "G". Continuation lines start blank and version
            // 2 lines with a count, so neither adds an entry; a system that starts two lines is
            // appended twice.
            if (isLetter(content[0])) station.systems.emplace_back(1, content[0]);
        }
    }
    if (!found) {
        error = "cabecalho RINEX nao encontrado (RINEX VERSION / TYPE)";
        return false;
    }
    return true;
}

} // namespace

bool readRinexHeader(std::string_view text, RinexStation& station, std::string& error) {
    return readWithinMemory(error, [] { return std::string(); }, [&] { return readHeader(text, station, error); });
}

} // namespace kz
