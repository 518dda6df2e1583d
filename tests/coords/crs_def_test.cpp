/*
 * Checks the record that describes a coordinate system: its defaults for a place, its names and
 * descriptions, its EPSG codes, its stored text and its comparison. The kind number decides which
 * of the other fields count, so many tests are tables with one row for each kind or code. Several
 * cases feed NaN, 1e300 or numbers out of range, which have to end in a valid record or a plain
 * refusal.
 */
#include "core/coords/crs_def.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using kz::CrsDef;

TEST(CrsDef, ZoneOfLongitudeIsClampedAndSafeForAnyDouble) {
    // Zones are 6 degrees wide and start at -180: (-45 + 180) / 6 = 22.5 gives zone 23, and -39
    // gives 23.5 and zone 24. Longitude 180 would come out as 61 and is held at 60.
    EXPECT_EQ(kz::utmZoneOf(-45), 23);
    EXPECT_EQ(kz::utmZoneOf(-39), 24);
    EXPECT_EQ(kz::utmZoneOf(180), 60);
    EXPECT_EQ(kz::utmZoneOf(-200), 1);
    // Turning a double this large, or NaN, into an int is undefined in C++, so the limits have to
    // be applied before the conversion. NaN ends in zone 1.
    EXPECT_EQ(kz::utmZoneOf(1e300), 60);
    EXPECT_EQ(kz::utmZoneOf(-1e300), 1);
    EXPECT_EQ(kz::utmZoneOf(std::numeric_limits<double>::quiet_NaN()), 1);
}

TEST(CrsDef, NamesByNumber) {
    // Kinds run from 0 to 9. A number outside the table gives "?" and must not index past it.
    EXPECT_EQ(kz::crsKindName(0), "UTM (fusos de 6 graus)");
    EXPECT_EQ(kz::crsKindName(9), "Local / sem georreferencia");
    EXPECT_EQ(kz::crsKindName(10), "?");
    EXPECT_EQ(kz::datumName(2), "Corrego Alegre");
    EXPECT_EQ(kz::datumName(-1), "?");
    EXPECT_EQ(kz::crsKindNames().size(), 10u);
    EXPECT_EQ(kz::datumNames().back(), "WGS84");
}

TEST(CrsDef, FreshRecordTextAndDescription) {
    const CrsDef c;
    // The order is kind, datum, zone, south, central meridian, origin latitude, scale, false
    // easting, false northing, two parallels, origin height and height offset. Stored text depends
    // on it.
    EXPECT_EQ(c.toText(), "0;0;23;1;-45;0;0.9996;500000;10000000;0;0;0;0");
    EXPECT_EQ(kz::crsText(c), "SIRGAS 2000 / UTM fuso 23S (MC -45)");
    EXPECT_TRUE(c.isGeoreferenced());
    // SIRGAS 2000 south zones are 31960 plus the zone, here 31960 + 23.
    EXPECT_EQ(c.epsgCode(), 31983);
}

TEST(CrsDef, DescriptionOfEachKind) {
    // Each kind shows just some of its fields: the scale appears for TM but not for LTM or RTM,
    // and the local kind leaves out the datum even when one is set.
    struct Case {
        int kind, datum;
        double cm, k0, lat0;
        const char* text;
    } cases[] = {
        {1, 0, -45.5, 0.999995, 0, "SIRGAS 2000 / LTM MC -45,5"},
        {2, 1, -45, 0.999995, 0, "SAD69 / RTM MC -45"},
        {3, 0, -51, 0.9996, 0, "SIRGAS 2000 / TM MC -51 k0 0,9996"},
        {4, 0, -46.625, 1, -23.5, "SIRGAS 2000 / PTL (NBR 14166) origem -23,5 ; -46,625"},
        {5, 0, -54, 1, 0, "SIRGAS 2000 / Policonica do Brasil"},
        {6, 3, -54, 1, 0, "WGS84 / Albers IBGE"},
        {7, 0, -60, 1, 0, "SIRGAS 2000 / Albers America do Sul"},
        {8, 0, -43, 1, 0, "SIRGAS 2000 / Mercator do Brasil"},
        {9, 1, 0, 1, 0, "Local (sem georreferencia)"},
    };
    for (const Case& k : cases) {
        CrsDef c;
        c.kind = k.kind;
        c.datum = k.datum;
        c.centralMeridian = k.cm;
        c.scaleFactor = k.k0;
        c.originLat = k.lat0;
        EXPECT_EQ(kz::crsText(c), k.text) << k.kind;
    }
}

TEST(CrsDef, NumberWithCommaIsBoundedAndLocaleFree) {
    // Zeros at the end are dropped after the decimal mark only: two decimals of -45.5 give
    // "-45,5", while 150000 keeps its zeros.
    EXPECT_EQ(kz::fmtNumComma(-45.5, 2), "-45,5");
    EXPECT_EQ(kz::fmtNumComma(0.9996, 6), "0,9996");
    EXPECT_EQ(kz::fmtNumComma(-45, 0), "-45");
    EXPECT_EQ(kz::fmtNumComma(150000, 6), "150000");
    // Far beyond any fixed buffer of 48 characters, printed whole.
    const std::string huge = kz::fmtNumComma(1e300, 6);
    // 1e300 is a 1 followed by 300 digits, with no decimals left to print.
    EXPECT_EQ(huge.size(), 301u);
    EXPECT_EQ(huge.substr(0, 2), "10");
}

TEST(CrsDef, DefaultsOfEachKindForAPlace) {
    // The central meridian follows the longitude for the first kinds. UTM puts -60.2 in zone 20,
    // so 6 * 20 - 183 = -63. Kind 1 has zones of one degree, with -45.3 falling to -45.5; kind 2
    // has zones of two degrees, centred on -45; kind 3 takes the nearest whole degree, and -45.5
    // goes to -46. Kind 4 has its origin at the place itself, and kinds 5 to 8 have fixed
    // meridians.
    struct Case {
        int kind;
        double lon, lat, cm, lat0, k0, fe, fn, p1, p2;
    } cases[] = {
        {0, -39.5, -8, -39, 0, 0.9996, 500000, 10000000, 0, 0},
        {0, -60.2, 2, -63, 0, 0.9996, 500000, 0, 0, 0},
        {1, -45.3, -23, -45.5, 0, 0.999995, 200000, 5000000, 0, 0},
        {2, -45.3, -23, -45, 0, 0.999995, 400000, 5000000, 0, 0},
        {3, -45.5, -23, -46, 0, 1, 500000, 10000000, 0, 0},
        {3, -45.4, 3, -45, 0, 1, 500000, 0, 0, 0},
        {4, -46.6, -23.5, -46.6, -23.5, 1, 150000, 250000, 0, 0},
        {5, -47, -15, -54, 0, 1, 5000000, 10000000, 0, 0},
        {6, -47, -15, -54, -12, 1, 5000000, 10000000, -2, -22},
        {7, -47, -15, -60, -32, 1, 0, 0, -5, -42},
        {8, -47, -15, -43, 0, 1, 5000000, 10000000, -2, 0},
    };
    for (const Case& k : cases) {
        CrsDef c;
        c.kind = k.kind;
        // Starts away from zero to show that the defaults also reset the height offset.
        c.heightOffset = 3;
        c.setDefaults(k.lon, k.lat);
        EXPECT_DOUBLE_EQ(c.centralMeridian, k.cm) << k.kind;
        EXPECT_DOUBLE_EQ(c.originLat, k.lat0) << k.kind;
        EXPECT_DOUBLE_EQ(c.scaleFactor, k.k0) << k.kind;
        EXPECT_DOUBLE_EQ(c.falseEasting, k.fe) << k.kind;
        EXPECT_DOUBLE_EQ(c.falseNorthing, k.fn) << k.kind;
        EXPECT_DOUBLE_EQ(c.parallel1, k.p1) << k.kind;
        EXPECT_DOUBLE_EQ(c.parallel2, k.p2) << k.kind;
        EXPECT_EQ(c.heightOffset, 0) << k.kind;
    }
    CrsDef utm;
    utm.setDefaults(-60.2, 2);
    EXPECT_EQ(utm.zone, 20);
    // Latitude 2 lies north of the equator, so the false northing for these kinds is 0 instead of
    // 10000000.
    EXPECT_FALSE(utm.south);
}

TEST(CrsDef, EpsgCodesBothWays) {
    // The last column is the code written back, which can differ from the one read: 29183 comes
    // back as 29193, and 102033 is understood but has no EPSG code, so 0 is returned.
    struct Case {
        int code, kind, datum, zone;
        bool south;
        int back;
    } cases[] = {
        {31983, 0, 0, 23, true, 31983},  {31977, 0, 0, 17, true, 31977},  {31985, 0, 0, 25, true, 31985},
        {31965, 0, 0, 11, false, 31965}, {31976, 0, 0, 22, false, 31976}, {6210, 0, 0, 23, false, 6210},
        {6211, 0, 0, 24, false, 6211},   {29193, 0, 1, 23, true, 29193},  {29183, 0, 1, 23, true, 29193},
        {29168, 0, 1, 18, false, 29168}, {22523, 0, 2, 23, true, 22523},  {32723, 0, 3, 23, true, 32723},
        {32601, 0, 3, 1, false, 32601},  {5880, 5, 0, 23, true, 5880},    {5641, 8, 0, 23, true, 5641},
        {102033, 7, 0, 23, true, 0},
    };
    for (const Case& k : cases) {
        CrsDef c;
        ASSERT_TRUE(kz::crsFromEpsg(k.code, c)) << k.code;
        EXPECT_EQ(c.kind, k.kind) << k.code;
        EXPECT_EQ(c.datum, k.datum) << k.code;
        // Zone and hemisphere mean something for UTM alone; other kinds are not checked for them.
        if (k.kind == 0) {
            EXPECT_EQ(c.zone, k.zone) << k.code;
            EXPECT_EQ(c.south, k.south) << k.code;
            // The middle of the 6 degree zone: zone 23 gives 138 - 183 = -45.
            EXPECT_DOUBLE_EQ(c.centralMeridian, 6.0 * k.zone - 183);
            EXPECT_DOUBLE_EQ(c.falseNorthing, k.south ? 10000000 : 0);
        }
        EXPECT_EQ(c.epsgCode(), k.back) << k.code;
    }
    CrsDef untouched;
    untouched.zone = 5;
    // 4326 is plain longitude and latitude, with no projection, and 31986 would be zone 26, past
    // the end of the SIRGAS 2000 south series. A refused code must leave the record as it was,
    // which the odd zone 5 shows.
    EXPECT_FALSE(kz::crsFromEpsg(4326, untouched));
    EXPECT_FALSE(kz::crsFromEpsg(31986, untouched));
    EXPECT_EQ(untouched.zone, 5);
}

// SAD69 / UTM south zones carry today's codes wherever a code is named, also after a file gave
// the deprecated one of the same zone (29160 + zone, another ellipsoid).
TEST(CrsDef, Sad69SouthZonesNamedByTheirCurrentCodes) {
    for (int zone = 17; zone <= 25; ++zone) {
        CrsDef fresh;
        fresh.datum = 1;
        fresh.zone = zone;
        fresh.south = true;
        EXPECT_EQ(fresh.epsgCode(), 29170 + zone) << zone;
        for (int read : {29160 + zone, 29170 + zone}) {
            CrsDef c;
            ASSERT_TRUE(kz::crsFromEpsg(read, c)) << read;
            EXPECT_EQ(c.epsgCode(), 29170 + zone) << read;
        }
    }
}

TEST(CrsDef, SameAsComparesWhatTheKindUses) {
    CrsDef a, b;
    b.south = false;
    EXPECT_FALSE(a.sameAs(b));
    // From here on both are polyconic, so the zone and the hemisphere changed above no longer
    // count.
    a.kind = b.kind = 5;
    b.zone = 40;
    EXPECT_TRUE(a.sameAs(b));
    // A hundred-millionth of a metre is already a difference, so the tolerance is smaller than
    // that.
    b.falseEasting += 1e-8;
    EXPECT_FALSE(a.sameAs(b));
    // A test written as "difference greater than the tolerance" is false for NaN and would call
    // the two equal.
    b.falseEasting = std::numeric_limits<double>::quiet_NaN();
    EXPECT_FALSE(a.sameAs(b));
}

TEST(CrsDef, StoredTextParsing) {
    CrsDef c;
    // Nine pieces are enough. The parallels and the two heights, absent here, are read as 0.
    ASSERT_TRUE(kz::parseCrsDef("0;1;23;1;-45;0;0.9996;500000;10000000", c));
    EXPECT_EQ(c.datum, 1);
    EXPECT_EQ(c.parallel1, 0);
    EXPECT_EQ(c.heightOffset, 0);
    // Kind 12 and datum 7 are past the ends of their tables and are held at the last entries, 9
    // and 3.
    ASSERT_TRUE(kz::parseCrsDef("12;7;0;0;-54;0;1;5000000;10000000", c));
    EXPECT_EQ(c.kind, 9);
    EXPECT_EQ(c.datum, 3);
    // The fourteenth piece is ignored and does not come back in the written text.
    ASSERT_TRUE(kz::parseCrsDef("4;0;23;1;-46.6;-23.5;1;150000;250000;0;0;760;2.5;99", c));
    EXPECT_EQ(c.originHeight, 760);
    EXPECT_EQ(c.heightOffset, 2.5);
    EXPECT_EQ(c.toText(), "4;0;23;1;-46.6;-23.5;1;150000;250000;0;0;760;2.5");
    // An empty piece is a value, a trailing ';' is not.
    CrsDef d;
    // The trailing ';' adds no piece, so there are eight and the text is refused. In the next one
    // the empty origin latitude counts as a piece, and "x", which is no number, is read as 0.
    EXPECT_FALSE(kz::parseCrsDef("0;0;23;1;-45;0;0.9996;500000;", d));
    EXPECT_TRUE(kz::parseCrsDef("0;0;23;1;-45;;0.9996;500000;x", d));
    EXPECT_EQ(d.falseNorthing, 0);
    // Huge and NaN numbers clamp while still doubles.
    ASSERT_TRUE(kz::parseCrsDef("1e300;-1e300;1e300;nan;1e300;0;1;0;0", d));
    EXPECT_EQ(d.kind, 9);
    EXPECT_EQ(d.datum, 0);
    EXPECT_FALSE(d.isGeoreferenced() && d.kind == 0);
    ASSERT_TRUE(kz::parseCrsDef("nan;nan;nan;0;0;0;1;0;0", d));
    EXPECT_EQ(d.kind, 0);
    EXPECT_FALSE(d.isGeoreferenced());
    // A value of 1e300 prints whole in the stored text.
    CrsDef big;
    big.falseEasting = 1e300;
    EXPECT_NE(big.toText().find("1e+300"), std::string::npos);
}
