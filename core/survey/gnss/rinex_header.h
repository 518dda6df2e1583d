#pragma once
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
    std::vector<std::string> systems; // constellation letters of "SYS / # / OBS TYPES"
};

// Fills the fields whose header lines it meets (a label that repeats sets them again; the
// observation-type lines append). False with "o arquivo RINEX nao e de observacao (tipo X)" for
// another file type, "cabecalho RINEX nao encontrado (RINEX VERSION / TYPE)" when no version
// line comes before the end of the header, or "linha N: posicao aproximada alem do tamanho da
// Terra (V m)" ("linha N: antena alem do tamanho da Terra (V m)") for a coordinate or antenna
// offset no receiver gives; fields read before a failure stay.
bool readRinexHeader(std::string_view text, RinexStation& station, std::string& error);

} // namespace kz
