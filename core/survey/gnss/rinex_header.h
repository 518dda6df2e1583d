#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The station data of a RINEX observation file's header, versions 2 and 3. Only the header is
// read; nothing after "END OF HEADER" is looked at.
namespace kz {

struct RinexStation {
    std::string version;
    std::string markerName;
    std::string markerNumber;
    std::string receiverType;
    std::string antennaType;
    std::string observer;
    std::string agency;
    std::string firstObs; // as written, not converted to a time
    std::string lastObs;
    double approxX = 0, approxY = 0, approxZ = 0; // geocentric, metres
    double antennaDeltaH = 0, antennaDeltaE = 0, antennaDeltaN = 0;
    double interval = 0; // seconds
    bool hasApproxPosition = false; // three numbers read, |X| + |Y| + |Z| > 1000
    bool headerEnded = false;       // its "END OF HEADER" line was read
    int64_t cutLine = 0;            // the header's last line the end of the file cut, left out; 0: none
    std::vector<std::string> systems; // constellation letters of "SYS / # / OBS TYPES"
};

// Fills the fields whose header lines it meets (a label that repeats sets them again; the
// observation-type lines append). Numbers are read by kz::surveyReading, one left blank being 0;
// a last line with no line end after it and no whole label was cut by the end of the file, and
// is left out and named in cutLine. False with "linha N: posicao aproximada invalida" ("antena
// invalida", "intervalo invalido") for a number that is none, "o arquivo RINEX nao e de observacao (tipo X)" for
// another file type, "cabecalho RINEX nao encontrado (RINEX VERSION / TYPE)" when no version
// line comes before the end of the header, or "linha N: posicao aproximada além do tamanho da
// Terra (V m)" ("linha N: antena além do tamanho da Terra (V m)") for a coordinate or antenna
// offset no receiver gives; fields read before a failure stay.
bool readRinexHeader(std::string_view text, RinexStation& station, std::string& error);

} // namespace kz
