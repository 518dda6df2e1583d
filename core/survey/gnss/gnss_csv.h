#pragma once
#include <cstddef>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "core/document/text/angle_text.h" // parseLatLon, the rule of every latitude read

// Point lists exported by GNSS collectors and post-processing services: a header line naming the
// columns (recognised through Portuguese and English synonyms after foldKey), then one point a
// line.
namespace kz {

struct GnssPoint {
    std::string name;
    std::string code;
    std::string solution; // fix status as written
    double latitude = std::numeric_limits<double>::quiet_NaN();  // degrees, south negative
    double longitude = std::numeric_limits<double>::quiet_NaN(); // degrees, west negative
    double height = std::numeric_limits<double>::quiet_NaN();    // ellipsoidal when the file has it
    double east = std::numeric_limits<double>::quiet_NaN();
    double north = std::numeric_limits<double>::quiet_NaN();
    double sigmaEast = 0;
    double sigmaNorth = 0;
    double sigmaHeight = 0;
    double antennaHeight = 0;
};

// Reads the whole text into points (appended). The separator is chosen on the header line
// (";", else TAB, else ","); with ";" or TAB a "," in a number is its decimal point. Every number
// is read by kz::surveyReading, every latitude and longitude by kz::parseLatLon: an empty column
// holds none (a height then unknown, a precision or antenna height 0), anything else that is no
// number or no latitude ("nan 30 00 S", "1.1a"), refuses the file at its line. Lines with an empty name or no coordinates give no
// point; when unread is given it receives their number (blank lines are not counted). A last
// line the end of the file cut (kz::WholeLines, the header counting as a whole line's fields) is
// left out, its number put in cutLine when given (0 for none). False with "arquivo vazio",
// "cabecalho sem a coluna do nome do ponto (Nome/Name/Ponto)", "cabecalho sem coordenadas
// (Latitude/Longitude ou E/N)", "nenhum ponto com coordenadas", or "linha N: " and why: a number
// that is none ("linha 3: cota invalida", "latitude invalida") or one no receiver gives (a plane
// coordinate, a height, precision or antenna height beyond the Earth's size: "linha 2: cota alem
// do tamanho da Terra (1e+300 m)"); nothing is appended then.
bool readGnssCsv(std::string_view text, std::vector<GnssPoint>& points, std::string& error, size_t* unread = nullptr,
                 size_t* cutLine = nullptr);

} // namespace kz
