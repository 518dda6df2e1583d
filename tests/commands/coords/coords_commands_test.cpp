/*
 * Types MAPCORD and DISTTOPO into a drawing session line by line and checks what they leave
 * behind: the printed history, the coordinate system read back through drawingCrs, and the command
 * still running. An empty running() means the command has finished, while a name means it is still
 * waiting, usually after refusing an answer. The last test leaves the command line aside and calls
 * lineHeightDefault on a document of its own.
 */
#include "core/commands/coords/coords_commands.h"

#include <gtest/gtest.h>

#include <string>

#include "core/coords/crs_def.h"
#include "core/document/model/drawing_crs.h"
#include "tests/commands/draw_fixture.h"

namespace kztest {

class CoordCommands : public DrawSession {
protected:
    // Command state carries over from one call to the next, so a test can have an answer refused
    // in one call and give a good one in the next.
    void answer(const std::vector<std::string>& answers) {
        for (const std::string& a : answers) line(a);
    }
    bool printedStart(const std::string& start) const {
        // Searches the whole history, so a match printed by an earlier command in the same test
        // counts too.
        for (const std::string& l : ed->history)
            if (l.rfind(start, 0) == 0) return true;
        return false;
    }
};

TEST_F(CoordCommands, MapCordUtmByDefault) {
    // The two empty answers take the defaults, UTM and south; only the zone is typed.
    answer({"MAPCORD", "", "23", ""});
    EXPECT_TRUE(printed("UTM fuso 23 Sul (SIRGAS 2000).")) << lastLine();
    const kz::CrsDef c = kz::drawingCrs(ed->doc);
    EXPECT_EQ(c.kind, 0);
    EXPECT_EQ(c.zone, 23);
    EXPECT_TRUE(c.south);
    EXPECT_TRUE(ed->modified);
    EXPECT_EQ(running(), "");
}

TEST_F(CoordCommands, MapCordZoneAndNorth) {
    answer({"MAPCORD", "UTM", "22", "norte"});
    EXPECT_TRUE(printed("UTM fuso 22 Norte (SIRGAS 2000)."));
    const kz::CrsDef c = kz::drawingCrs(ed->doc);
    EXPECT_EQ(c.zone, 22);
    EXPECT_FALSE(c.south);
    // The meridian follows from the zone: 6 * 22 - 183 = -51.
    EXPECT_DOUBLE_EQ(c.centralMeridian, -51);
}

TEST_F(CoordCommands, MapCordZoneOutOfRangeFallsBack) {
    ed->doc.utmZone = 24;
    // 1e300 reads as a number but fits no zone, so the zone 24 set above must survive.
    answer({"MAPCORD", "U", "1e300", "S"});
    EXPECT_EQ(ed->doc.utmZone, 24);
}

TEST_F(CoordCommands, MapCordEpsgCodes) {
    answer({"MAPCORD", "31983"});
    EXPECT_TRUE(printed("Sistema do desenho: SIRGAS 2000 / UTM fuso 23S (MC -45)."));
    EXPECT_EQ(running(), "");
    answer({"MAPCORD", "4326"});
    EXPECT_TRUE(printed("Codigo EPSG nao reconhecido (ex.: 31983, 29193, 22523, 32723, 5880, 5641)."));
    EXPECT_EQ(running(), "MAPCORD");
    // Twenty nines exceed even a 64-bit integer; the code must be refused like an unknown one,
    // with the prompt kept open for 29193.
    answer({"99999999999999999999"});
    EXPECT_EQ(running(), "MAPCORD");
    answer({"29193"});
    EXPECT_EQ(kz::drawingCrs(ed->doc).datum, 1);
}

// A central meridian typed beyond half a turn is refused at its prompt: 500 made a transverse
// Mercator no .prj reader takes back. The edges themselves are meridians.
TEST_F(CoordCommands, MapCordCentralMeridianWithinHalfATurn) {
    for (const char* far : {"500", "-180.5", "1e300"}) {
        answer({"MAPCORD", "LTM", far});
        // 1e300 is turned down as a number, with its own message, before the check on degrees that
        // stops 500 and -180.5.
        EXPECT_EQ(lastLine(),
                  far == std::string("1e300") ? "Numero fora do intervalo: 1e300"
                                              : "Meridiano central fora de -180 a 180 graus.")
            << far;
        EXPECT_EQ(running(), "MAPCORD") << far;
        // The accepted edge value also ends the command, so the next pass starts a new MAPCORD.
        answer({"-180"});
        EXPECT_EQ(running(), "") << far;
        EXPECT_DOUBLE_EQ(kz::drawingCrs(ed->doc).centralMeridian, -180) << far;
    }
    answer({"MAPCORD", "TM", "180"});
    EXPECT_DOUBLE_EQ(kz::drawingCrs(ed->doc).centralMeridian, 180);
}

TEST_F(CoordCommands, MapCordKindWords) {
    struct Case {
        const char* word;
        int kind;
    } cases[] = {{"ALBERS", 6}, {"PTLX", 4}, {"pol", 5}, {"MERCATOR", 8}, {"LOCAL", 9}};
    for (const Case& k : cases) {
        answer({"MAPCORD", k.word});
        EXPECT_EQ(kz::drawingCrs(ed->doc).kind, k.kind) << k.word;
        EXPECT_EQ(running(), "") << k.word;
    }
    // TMX begins with the valid word TM, yet it must not be taken for it.
    answer({"MAPCORD", "TMX"});
    EXPECT_TRUE(printed("Opcao invalida."));
    EXPECT_EQ(running(), "MAPCORD");
    // The comma is a decimal separator here, both typed and printed, not a break between two
    // coordinates.
    answer({"LTM", "-45,5"});
    const kz::CrsDef c = kz::drawingCrs(ed->doc);
    EXPECT_EQ(c.kind, 1);
    EXPECT_DOUBLE_EQ(c.centralMeridian, -45.5);
    EXPECT_TRUE(printed("Sistema do desenho: SIRGAS 2000 / LTM MC -45,5."));
}

TEST_F(CoordCommands, DistTopoNeedsAZone) {
    // Zone 0 stands for no zone, and the command must end at once instead of asking for points.
    ed->doc.utmZone = 0;
    line("DISTTOPO");
    EXPECT_TRUE(printed("Defina o fuso UTM do desenho (MAPCORD)."));
    EXPECT_EQ(running(), "");
}

TEST_F(CoordCommands, DistTopoReport) {
    ed->doc.utmZone = 23;
    ed->doc.utmSouth = true;
    kz::CogoPoint p;
    p.easting = 397514.834;
    p.northing = 7456130.761;
    p.elevation = 800;
    ed->doc.points.push_back(p);
    // The ends lie 1000 m apart on the grid. The point stored above sits on the first end, so the
    // final Enter accepts its 800 m as the height.
    answer({"DISTTOPO", "397514.834,7456130.761", "398514.834,7456130.761", ""});
    EXPECT_TRUE(printedStart("Distancia UTM (plano de projecao): 1000,000 m   azimute de quadricula "));
    EXPECT_TRUE(printedStart("Fator de escala k medio: 0,9997"));
    // Dividing 1000 by a k of about 0.99973 gives 1000.27, and rising to 800 m adds about 0.13,
    // hence 1000,39 and further digits.
    EXPECT_TRUE(printedStart("Distancia no terreno (topografica): 1000,39"));
    EXPECT_TRUE(printedStart("Convergencia meridiana: 0,3"));
    bool height = false;
    for (const std::string& l : ed->history) height = height || l.find("(h = 800,00 m)") != std::string::npos;
    EXPECT_TRUE(height);
}

TEST_F(CoordCommands, HeightDefaultFromPoints) {
    kz::Document d;
    kz::CogoPoint a, b;
    a.easting = 10;
    a.elevation = 100;
    b.easting = 20;
    b.elevation = 200;
    d.points = {a, b};
    // Points at both ends average, (100 + 200) / 2 = 150; a point at one end alone gives its own
    // 100; with none the height is 0.
    EXPECT_DOUBLE_EQ(kz::lineHeightDefault(d, {10, 0}, {20, 0}), 150);
    EXPECT_DOUBLE_EQ(kz::lineHeightDefault(d, {10, 0}, {50, 0}), 100);
    EXPECT_DOUBLE_EQ(kz::lineHeightDefault(d, {30, 0}, {50, 0}), 0);
}

} // namespace kztest
