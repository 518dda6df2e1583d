/*
 * Checks how a drawing's coordinate system is kept in two places that must agree: the text under
 * the meta key "CRS:DEF" and the fields utmZone and utmSouth. setDrawingCrs writes both, and
 * drawingCrs puts a CrsDef together from them, falling back to the fields when the text is absent
 * or too short. The conversions between drawing and geographic coordinates, and the native file,
 * are then tested on what was stored.
 */
#include "core/document/model/drawing_crs.h"

#include <gtest/gtest.h>

#include <string>

#include "core/io/native/kzd_file.h"

using kz::CrsDef;
using kz::Document;

TEST(DrawingCrs, FallsBackToTheDrawingsUtmFields) {
    Document d;
    d.utmZone = 22;
    d.utmSouth = true;
    CrsDef c = kz::drawingCrs(d);
    EXPECT_EQ(c.kind, 0);
    EXPECT_EQ(c.zone, 22);
    // A UTM zone's central meridian is 6 * zone - 183, so zone 22 gives -51.
    EXPECT_DOUBLE_EQ(c.centralMeridian, -51);
    EXPECT_TRUE(kz::isUtmSirgas(d));
    d.utmZone = 0;
    EXPECT_EQ(kz::drawingCrs(d).kind, 9);
    EXPECT_FALSE(kz::isGeoreferenced(d));
    EXPECT_EQ(kz::drawingCrsText(d), "Local (sem georreferencia)");
    double lat = 1, lon = 2;
    EXPECT_FALSE(kz::drawingToGeo(d, 400000, 7400000, lat, lon));
    EXPECT_FALSE(kz::geoToDrawing(d, -23, -46, lat, lon));
    // A refused conversion leaves its output arguments untouched, so they still hold the 1 and 2
    // set above.
    EXPECT_EQ(lat, 1);
    EXPECT_EQ(lon, 2);
}

TEST(DrawingCrs, StoredRecordTakesZoneAndHemisphereFromTheFields) {
    Document d;
    // The record says zone 23 and south, and the fields below say zone 24 and north. The fields
    // win on those two, while the datum still comes from the record.
    d.meta["CRS:DEF"] = "0;1;23;1;-45;0;0.9996;500000;10000000";
    d.utmZone = 24;
    d.utmSouth = false;
    const CrsDef c = kz::drawingCrs(d);
    EXPECT_EQ(c.datum, 1);
    EXPECT_EQ(c.zone, 24);
    EXPECT_FALSE(c.south);
    EXPECT_FALSE(kz::isUtmSirgas(d));
    d.meta["CRS:DEF"] = "0;1;23";
    EXPECT_EQ(kz::drawingCrs(d).datum, 0); // too short: as if absent
}

TEST(DrawingCrs, StoringKeepsTheFieldsInStep) {
    Document d;
    CrsDef ptl;
    ptl.kind = 4;
    ptl.setDefaults(-46.6, -23.5);
    kz::setDrawingCrs(d, ptl);
    // The zone follows from the longitude: (-46.6 + 180) / 6 is 22.2, which falls in zone 23. For
    // -60.6 the quotient is 19.9, hence zone 20.
    EXPECT_EQ(d.utmZone, 23);
    EXPECT_TRUE(d.utmSouth);
    ptl.setDefaults(-60.6, 2.0);
    kz::setDrawingCrs(d, ptl);
    EXPECT_EQ(d.utmZone, 20);
    EXPECT_FALSE(d.utmSouth);
    // A system whose origin lies north of the equator stays north, whatever its kind.
    CrsDef albers;
    albers.kind = 6;
    albers.setDefaults(-47, -15);
    albers.originLat = 3;
    kz::setDrawingCrs(d, albers);
    EXPECT_FALSE(d.utmSouth);
    CrsDef local;
    local.kind = 9;
    kz::setDrawingCrs(d, local);
    // Zone 0 is also how the fields alone express a local drawing, so both places still agree.
    EXPECT_EQ(d.utmZone, 0);
    CrsDef utm;
    utm.zone = 18;
    utm.south = false;
    kz::setDrawingCrs(d, utm);
    EXPECT_EQ(d.utmZone, 18);
    EXPECT_FALSE(d.utmSouth);
    EXPECT_EQ(d.meta["CRS:DEF"], utm.toText());
}

TEST(DrawingCrs, DrawingToGeographicAndBack) {
    Document d;
    CrsDef sad;
    sad.datum = 1;
    kz::setDrawingCrs(d, sad);
    double e = 0, n = 0;
    ASSERT_TRUE(sad.project(-23, -46, e, n));
    double lat = 0, lon = 0;
    ASSERT_TRUE(kz::drawingToGeo(d, e, n, lat, lon));
    // The latitude does not come back as -23 because the drawing's datum differs from the
    // geographic one. The way back must undo that same shift.
    EXPECT_NEAR(lat, -23.000489, 1e-6);
    double e2 = 0, n2 = 0;
    ASSERT_TRUE(kz::geoToDrawing(d, lat, lon, e2, n2));
    EXPECT_NEAR(e2, e, 1e-3);
    EXPECT_NEAR(n2, n, 1e-3);
}

TEST(DrawingCrs, TravelsInTheNativeFile) {
    Document d;
    CrsDef ptl;
    ptl.kind = 4;
    ptl.setDefaults(-46.6, -23.5);
    ptl.originHeight = 760;
    ptl.heightOffset = 1.25;
    kz::setDrawingCrs(d, ptl);
    std::string text;
    kz::writeKZD(d, text);
    Document back;
    std::string error;
    ASSERT_TRUE(kz::readKZD(back, text, error)) << error;
    EXPECT_TRUE(kz::drawingCrs(back).sameAs(ptl));
    EXPECT_EQ(back.utmZone, d.utmZone);
    EXPECT_EQ(back.utmSouth, d.utmSouth);
}
