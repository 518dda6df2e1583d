#include "core/coords/prj_text.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

using kz::CrsDef;

namespace {

std::string fixture(const std::string& name) {
    std::ifstream f(std::string(KZ_TEST_DATA) + "/prj/" + name, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

CrsDef ofKind(int kind, int datum) {
    CrsDef c;
    c.kind = kind;
    c.datum = datum;
    c.setDefaults(-45.3, -23.5);
    return c;
}

} // namespace

TEST(PrjText, UtmZone23SouthOnSirgas) {
    const CrsDef c;
    EXPECT_EQ(kz::crsToWkt(c),
              "PROJCS[\"SIRGAS_2000___UTM_fuso_23S__MC_-45_\",GEOGCS[\"GCS_SIRGAS_2000\",DATUM[\"D_SIRGAS_2000\","
              "SPHEROID[\"GRS_1980\",6378137.0,298.257222101]],PRIMEM[\"Greenwich\",0.0],UNIT[\"Degree\","
              "0.0174532925199433]],PROJECTION[\"Transverse_Mercator\"],PARAMETER[\"False_Easting\",500000],"
              "PARAMETER[\"False_Northing\",10000000],PARAMETER[\"Central_Meridian\",-45],PARAMETER[\"Scale_"
              "Factor\",0.9996],PARAMETER[\"Latitude_Of_Origin\",0],UNIT[\"Meter\",1.0]]");
    CrsDef back;
    back.kind = 9;
    ASSERT_TRUE(kz::crsFromWkt(kz::crsToWkt(c), back));
    EXPECT_EQ(back.kind, 0);
    EXPECT_EQ(back.datum, 0);
    EXPECT_EQ(back.zone, 23);
    EXPECT_TRUE(back.south);
}

TEST(PrjText, NamesAndNumbers) {
    CrsDef ltm = ofKind(1, 0);
    ltm.centralMeridian = -45.5;
    EXPECT_NE(kz::crsToWkt(ltm).find("PROJCS[\"SIRGAS_2000___LTM_MC_-45_5\""), std::string::npos);
    CrsDef ptl = ofKind(4, 0);
    ptl.originLat = -23.5;
    ptl.centralMeridian = -46.625;
    ptl.originHeight = 850;
    const std::string w = kz::crsToWkt(ptl);
    EXPECT_NE(w.find("PROJCS[\"SIRGAS_2000___PTL__NBR_14166__origem_-23_5___-46_625\""), std::string::npos);
    EXPECT_NE(w.find("PARAMETER[\"Scale_Factor\",1.000133417]"), std::string::npos);
    CrsDef tm = ofKind(3, 0);
    tm.centralMeridian = -45.123456789;
    EXPECT_NE(kz::crsToWkt(tm).find("PARAMETER[\"Central_Meridian\",-45.12345679]"), std::string::npos);
    CrsDef huge = ofKind(3, 0);
    huge.falseEasting = 1e300;
    EXPECT_NE(kz::crsToWkt(huge).find("PARAMETER[\"False_Easting\",1e+300]"), std::string::npos);
}

TEST(PrjText, LocalAndZonelessUtmWriteNothing) {
    EXPECT_EQ(kz::crsToWkt(ofKind(9, 0)), "");
    CrsDef zoneless;
    zoneless.zone = 0;
    EXPECT_EQ(kz::crsToWkt(zoneless), ""); // never a central meridian of -183
}

TEST(PrjText, EveryKindItWritesReadsBack) {
    for (int kind = 0; kind <= 8; ++kind)
        for (int datum = 0; datum < 4; ++datum) {
            CrsDef c = ofKind(kind, datum);
            if (kind == 4) c.originHeight = 760;
            if (kind == 1) c.scaleFactor = 0.9999; // an LTM with its own scale stays an LTM
            CrsDef back;
            back.kind = 9;
            ASSERT_TRUE(kz::crsFromWkt(kz::crsToWkt(c), back)) << kind << " " << datum;
            EXPECT_EQ(back.kind, kind) << datum;
            EXPECT_EQ(back.datum, datum) << kind;
            if (kind == 0) {
                EXPECT_EQ(back.zone, c.zone);
                EXPECT_EQ(back.south, c.south);
                continue;
            }
            EXPECT_NEAR(back.centralMeridian, c.centralMeridian, 1e-9) << kind;
            EXPECT_NEAR(back.originLat, c.originLat, 1e-9) << kind;
            EXPECT_NEAR(back.falseEasting, c.falseEasting, 1e-6) << kind;
            EXPECT_NEAR(back.falseNorthing, c.falseNorthing, 1e-6) << kind;
            EXPECT_NEAR(back.parallel1, c.parallel1, 1e-9) << kind;
            EXPECT_NEAR(back.parallel2, c.parallel2, 1e-9) << kind;
            EXPECT_NEAR(back.originHeight, c.originHeight, 1e-3) << kind;
            if (kind != 4) {
                EXPECT_NEAR(back.scaleFactor, c.scaleFactor, 1e-9) << kind;
            }
        }
}

TEST(PrjText, FilesWrittenByGdal) {
    struct Case {
        const char* file;
        int kind, datum, zone;
        bool south;
    } cases[] = {
        {"gdal_31983.prj", 0, 0, 23, true}, {"gdal_31982.prj", 0, 0, 22, true}, {"gdal_31972.prj", 0, 0, 18, false},
        {"gdal_29193.prj", 0, 1, 23, true}, {"gdal_22523.prj", 0, 2, 23, true}, {"gdal_32724.prj", 0, 3, 24, true},
        {"gdal_5880.prj", 5, 0, 23, true},  {"gdal_5641.prj", 8, 0, 23, true},  {"gdal_102033.prj", 7, 1, 23, true},
    };
    for (const Case& k : cases) {
        const std::string text = fixture(k.file);
        ASSERT_FALSE(text.empty()) << k.file;
        CrsDef c;
        c.kind = 9;
        ASSERT_TRUE(kz::crsFromWkt(text, c)) << k.file;
        EXPECT_EQ(c.kind, k.kind) << k.file;
        EXPECT_EQ(c.datum, k.datum) << k.file;
        EXPECT_EQ(c.zone, k.zone) << k.file;
        EXPECT_EQ(c.south, k.south) << k.file;
    }
    CrsDef poly;
    ASSERT_TRUE(kz::crsFromWkt(fixture("gdal_5880.prj"), poly));
    EXPECT_EQ(poly.epsgCode(), 5880);
    CrsDef merc;
    ASSERT_TRUE(kz::crsFromWkt(fixture("gdal_5641.prj"), merc));
    EXPECT_EQ(merc.epsgCode(), 5641);
}

TEST(PrjText, RefusedTextsLeaveTheRecordAlone) {
    for (const char* file :
         {"gdal_3857.prj", "gdal_26918.prj", "gdal_4674_geographic.prj", "broken_truncated.prj", "broken_zone61.prj"}) {
        CrsDef c;
        c.kind = 9;
        c.zone = 7;
        EXPECT_FALSE(kz::crsFromWkt(fixture(file), c)) << file;
        EXPECT_EQ(c.kind, 9) << file;
        EXPECT_EQ(c.zone, 7) << file;
    }
    CrsDef c;
    EXPECT_FALSE(kz::crsFromWkt("", c));
    EXPECT_FALSE(kz::crsFromWkt("PROJCS[\"x\",GEOGCS[\"GCS_SIRGAS_2000\"],PROJECTION[\"Lambert\"]]", c));
    // A Mercator given by a scale factor other than 1 cannot be held.
    EXPECT_FALSE(
        kz::crsFromWkt("PROJCS[\"x\",GEOGCS[\"SIRGAS\"],PROJECTION[\"Mercator\"],PARAMETER[\"Scale_Factor\",0.9]]", c));
    // A transverse Mercator that is no UTM with a latitude of origin.
    EXPECT_FALSE(kz::crsFromWkt("PROJCS[\"x\",GEOGCS[\"SIRGAS\"],PROJECTION[\"Transverse_Mercator\"],"
                                "PARAMETER[\"Latitude_Of_Origin\",-10],PARAMETER[\"Scale_Factor\",1]]",
                                c));
}

TEST(PrjText, ReaderDetails) {
    CrsDef c;
    // Lower case accepted; a space after the bracket hides that parameter.
    ASSERT_TRUE(kz::crsFromWkt("projcs[\"x\",geogcs[\"wgs84\"],projection[\"transverse_mercator\"],"
                               "parameter[\"false_easting\",500000],parameter[\"false_northing\",0],"
                               "parameter[\"central_meridian\",-51],parameter[\"scale_factor\",0.9996],"
                               "parameter[\"latitude_of_origin\",0]]",
                               c));
    EXPECT_EQ(c.kind, 0);
    EXPECT_EQ(c.zone, 22);
    EXPECT_FALSE(c.south);
    EXPECT_EQ(c.datum, 3);
    ASSERT_TRUE(kz::crsFromWkt("PROJCS[\"SIRGAS\",GEOGCS[\"GCS_WGS_1984\"],PROJECTION[\"Mercator\"],"
                               "PARAMETER[ \"Central_Meridian\",-43]]",
                               c));
    EXPECT_EQ(c.kind, 8);
    EXPECT_EQ(c.datum, 0); // SIRGAS named anywhere wins
    EXPECT_EQ(c.centralMeridian, 0);
    EXPECT_EQ(c.scaleFactor, 1);
    EXPECT_EQ(kz::wktParameter("PARAMETER[\"A\",  12.5X", {"B", "A"}, 3), 12.5);
    EXPECT_EQ(kz::wktParameter("PARAMETER[\"A\"", {"A"}, 3), 3);
    EXPECT_EQ(kz::wktParameter("PARAMETER[\"A\",Z", {"A"}, 3), 0);
}
