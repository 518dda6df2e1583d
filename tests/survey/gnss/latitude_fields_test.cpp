// Every latitude and longitude a list holds is read whole or refused at its line: a GNSS list's
// latitude "nan 30 00 S" read 30°00'S (720 km from the point's true place), "1.1a" read 1,1°N; a
// geoid list's first line "-23.5x -46.5 1" was taken for a heading and its node left empty.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/survey/geoid/geoid_reader.h"
#include "core/survey/gnss/gnss_csv.h"

namespace {

const char* const kDamages[] = {"nan 30 00 S", "1.1a",    "15O.1143",      "23 3O 00 S", "1e9",
                                "nan",         "-23.5 x", "23 30 00 99 S", "- 23",       "23::30"};

TEST(LatitudeFields, AGnssListRefusesADamagedLatitudeOrLongitudeAtItsLine) {
    for (const bool longitude : {false, true}) {
        for (const char* damaged : kDamages) {
            SCOPED_TRACE(std::string(longitude ? "longitude " : "latitude ") + damaged);
            const std::string lat = longitude ? "-23,5" : damaged, lon = longitude ? damaged : "-46,5";
            const std::string text = "Nome;Latitude;Longitude;h\nP1;-23,5;-46,5;700\nP2;" + lat + ";" + lon + ";700\n";
            std::vector<kz::GnssPoint> points;
            std::string error;
            EXPECT_FALSE(kz::readGnssCsv(text, points, error));
            EXPECT_EQ(error, longitude ? "linha 3: longitude invalida" : "linha 3: latitude invalida");
            EXPECT_TRUE(points.empty());
        }
    }
}

TEST(LatitudeFields, AGeoidListRefusesADamagedPointOnItsFirstLineAsOnAnyOther) {
    const std::string rest[] = {"-23.5 -46.0 2\n", "-23.0 -46.5 3\n", "-23.0 -46.0 4\n"};
    for (const char* damaged : {"-23.5x", "1.1a", "-23.5e", "nan"}) {
        for (int at = 0; at < 4; ++at) {
            for (const bool longitude : {false, true}) {
                SCOPED_TRACE(std::string(damaged) + " na linha " + std::to_string(at + 1) +
                             (longitude ? " (longitude)" : " (latitude)"));
                const std::string bad =
                    longitude ? std::string("-23.5 ") + damaged + " 1\n" : std::string(damaged) + " -46.5 1\n";
                std::string text;
                for (int line = 0, k = 0; line < 4; ++line)
                    text += line == at ? bad : line == 0 ? "-23.5 -46.5 1\n" : rest[k++];
                kz::GeoidGrid grid;
                std::string error;
                EXPECT_FALSE(kz::parseGeoidGrid(text, grid, error));
                EXPECT_EQ(error, "linha " + std::to_string(at + 1) + ": ponto do modelo geoidal invalido");
            }
        }
    }
    // A height with a letter after it is no height either.
    kz::GeoidGrid grid;
    std::string error;
    EXPECT_FALSE(kz::parseGeoidGrid("-23.5 -46.5 1\n-23.5 -46.0 2\n-23.0 -46.5 3.5x\n-23.0 -46.0 4\n", grid, error));
    EXPECT_EQ(error, "linha 3: ponto do modelo geoidal invalido");
}

} // namespace
