// A longitudinal profile sheet 2.2 km long exported as DXF: its cut and fill, a quadrilateral per
// terrain sample between the terrain line and the grade, go out as one solid HATCH per cut or fill
// area (R2000) or two SOLIDs per quadrilateral (R12), so that the whole sheet takes a few MB where
// horizontal strips of the fills took hundreds, and reads back with the same filled area.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <ostream>
#include <string>

#include "core/geometry/edit/region_area.h"
#include "core/io/dxf/dxf_read.h"
#include "core/io/dxf/dxf_write.h"
#include "tests/commands/alignment/alignment_fixture.h"
#include "tests/support/capped_text.h"

namespace kztest {
namespace {

constexpr double kLength = 2200;
constexpr size_t kFewMegabytes = size_t(4) << 20;

double terrainAt(double x) { return 100 + 3 * std::sin(x / 37) + 1.5 * std::sin(x / 11.3); }

class ProfileSheetDxf : public AlignmentSession {
protected:
    // A straight alignment over a terrain of waves that the grade crosses some two dozen times: a
    // TIN of columns 2 m apart whose height depends on x only.
    void drawSheet() {
        kz::Alignment& al = makeAlignment({{0, 0}, {kLength, 0}});
        al.pvis = {{0, 98, 0}, {kLength, 102.4, 0}};
        kz::Surface s;
        s.name = "TN";
        const int columns = int(kLength / 2) + 11;
        for (int c = 0; c < columns; ++c) {
            const double x = -10 + 2.0 * c;
            s.vertices.push_back({x, -50, terrainAt(x)});
            s.vertices.push_back({x, 50, terrainAt(x)});
        }
        for (int32_t c = 0; c + 1 < columns; ++c) {
            const int32_t a = 2 * c, b = a + 1, d = a + 2, e = a + 3;
            s.triangles.insert(s.triangles.end(), {a, d, e, a, e, b});
        }
        s.buildBorder();
        ed->doc.surfaces.push_back(std::move(s));
        ed->doc.labelHeight = 2;
        ASSERT_TRUE(kz::drawProfile(*ed, 0, ed->doc.surfaces[0], {0, 0}, 10));
    }

    // The area the sheet's fills cover: their quadrilaterals lie side by side, never over one
    // another, so it is the sum of theirs.
    double drawnFillArea(size_t& loops) const {
        double area = 0;
        loops = 0;
        for (const kz::Entity& e : ed->doc.entities)
            if (e.type == kz::EntHatch)
                for (const auto& loop : e.loops) area += std::fabs(kz::loopSignedArea(loop)), ++loops;
        return area;
    }
};

struct Export {
    size_t bytes = 0;
    size_t hatches = 0, solids = 0; // on the fill layer
    double area = 0;                // that those records fill, as the reader reads them back
};

Export exportSheet(const kz::Document& doc, int version) {
    CappedText text(size_t(16) << 20);
    std::ostream out(&text);
    if (version == 1) kz::writeDXF2000Stream(doc, out);
    else kz::writeDXF12Stream(doc, out);
    Export x;
    x.bytes = text.size();
    if (!text.whole()) return x; // far too large: the size alone fails the test
    kz::Document back;
    std::string error;
    EXPECT_TRUE(kz::readDXFBytes(back, text.text(), "profile.dxf", error, nullptr, 0, nullptr)) << error;
    for (const kz::Entity& e : back.entities) {
        if (e.layer != "PRF-EIXO-1-PROJ") continue;
        if (e.type == kz::EntHatch) {
            ++x.hatches;
            x.area += kz::regionArea(e.loops);
        } else if (e.type == kz::EntPolyline && e.closed) { // a SOLID as the reader makes it
            ++x.solids;
            std::vector<kz::Vec2> ring;
            for (const kz::Vec3& v : e.vertices) ring.push_back(v.xy());
            x.area += std::fabs(kz::loopSignedArea(ring));
        }
    }
    return x;
}

TEST_F(ProfileSheetDxf, ExportsInAFewMegabytesWithTheSameFilledArea) {
    drawSheet();
    size_t quads = 0;
    const double want = drawnFillArea(quads);
    ASSERT_GT(quads, 1000u);
    ASSERT_GT(want, 1000);
    const Export r2000 = exportSheet(ed->doc, 1), r12 = exportSheet(ed->doc, 0);
    EXPECT_LT(r2000.bytes, kFewMegabytes);
    EXPECT_LT(r12.bytes, kFewMegabytes);
    // R2000: a HATCH per cut or fill area (26); R12: two triangles per quadrilateral.
    EXPECT_GT(r2000.hatches, 0u);
    EXPECT_LT(r2000.hatches, 300u);
    EXPECT_EQ(r2000.solids, 0u);
    EXPECT_EQ(r12.hatches, 0u);
    EXPECT_LE(r12.solids, 2 * quads);
    EXPECT_NEAR(r2000.area, want, 1e-6 * want);
    EXPECT_NEAR(r12.area, want, 1e-6 * want);
    std::printf("2.2 km profile sheet: R2000 %.2f MB, %zu HATCH; R12 %.2f MB, %zu SOLID (%zu fill quadrilaterals)\n",
                double(r2000.bytes) / 1e6, r2000.hatches, double(r12.bytes) / 1e6, r12.solids, quads);
}

} // namespace
} // namespace kztest
