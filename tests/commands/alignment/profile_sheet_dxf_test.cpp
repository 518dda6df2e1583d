// Longitudinal profile sheets exported as DXF: their cut and fill, a quadrilateral per terrain
// sample between the terrain line and the grade, go out as one solid HATCH per cut or fill area
// (R2000) or two SOLIDs per quadrilateral (R12), so that a sheet takes a few MB where horizontal
// strips of the fills took hundreds, and reads back with the same filled area: by our reader, and
// where they are installed by ezdxf and GDAL. Also where the grade meets the terrain at a sample
// (a PVI set on it) or lies on it over a stretch, which gives fill corners a hair apart.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <ostream>
#include <sstream>
#include <string>

#include "core/geometry/edit/region_area.h"
#include "core/io/dxf/dxf_read.h"
#include "core/io/dxf/dxf_write.h"
#include "tests/commands/alignment/alignment_fixture.h"
#include "tests/commands/alignment/long_profiles.h"
#include "tests/support/capped_text.h"
#include "tests/support/peer_table.h"
#include "tests/support/temp_folder.h"

namespace kztest {
namespace {

constexpr size_t kFewMegabytes = size_t(4) << 20;
constexpr size_t kTenMegabytes = size_t(10) * 1000 * 1000;

class ProfileSheetDxf : public AlignmentSession {
protected:
    void drawSheet(LongProfile kind = LongProfile::Waves) {
        addLongProfile(ed->doc, kind);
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

// The filled area of the fill layer as ezdxf and GDAL read the file: the fill tables' script
// (tests/data/dxf/peer/make_fill_tables.py) run on it. Negative when the tools are missing.
struct PeerAreas {
    double ezdxf = -1, ogr = -1;
    int errors = -1;
};

PeerAreas peerAreas(const kz::Document& doc, int version, const std::string& name) {
    PeerAreas a;
#ifndef _WIN32
    if (runTool(std::string(debianPython()) + " -c 'import ezdxf, shapely'").status != 0 || !haveTool("ogr2ogr"))
        return a;
    const TempFolder folder;
    std::string error;
    const std::string file = "fill_" + name + (version == 1 ? "_r2000" : "_r12");
    EXPECT_TRUE(kz::writeDXF(doc, folder / (file + ".dxf"), error, version)) << error;
    const ToolRun made = runTool(std::string(debianPython()) + " " +
                                 quoted(dataPath("dxf/peer/make_fill_tables.py").string()) + " " + quoted(folder.text()));
    EXPECT_EQ(made.status, 0) << made.out;
    for (const std::string& line : readPeerTable(folder.path() / (file + ".areas.txt")).lines) {
        std::istringstream in(line);
        std::string word, layer;
        in >> word;
        if (word == "ERRORS") in >> a.errors;
        if ((word == "EZDXF" || word == "OGR") && (in >> layer) && layer == "PRF-EIXO-1-PROJ")
            in >> (word == "EZDXF" ? a.ezdxf : a.ogr);
    }
#else
    (void)doc, (void)version, (void)name;
#endif
    return a;
}

// A 5 km sheet whose grade meets the terrain at every PVI, and one whose grade lies on the terrain
// over 2 km: the fills' corners where the two lines meet stood 1e-13 apart, the triangulation
// took them as one, and the writer cut the whole sheet into horizontal pieces (over 100 MB). Each
// now exports in under 10 MB with its filled area, as our reader, ezdxf and GDAL read it.
TEST_F(ProfileSheetDxf, WhereTheGradeMeetsTheTerrainTheSheetStaysSmall) {
    const struct {
        const char* name;
        LongProfile kind;
    } cases[] = {{"pvis_on_terrain", LongProfile::PvisOnTerrain}, {"grade_on_terrain", LongProfile::GradeOnTerrain}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ed->doc = kz::Document{};
        drawSheet(c.kind);
        size_t quads = 0;
        const double want = drawnFillArea(quads);
        ASSERT_GT(quads, 500u);
        ASSERT_GT(want, 1000);
        for (int version : {0, 1}) {
            SCOPED_TRACE(version == 1 ? "R2000" : "R12");
            const Export x = exportSheet(ed->doc, version);
            EXPECT_LT(x.bytes, kTenMegabytes);
            EXPECT_NEAR(x.area, want, 1e-6 * want);
            if (version == 1) EXPECT_LT(x.hatches + x.solids, 1000u);
            else EXPECT_LE(x.solids, 2 * quads);
            std::printf("%s %s: %.2f MB, %zu HATCH + %zu SOLID\n", c.name, version == 1 ? "R2000" : "R12",
                        double(x.bytes) / 1e6, x.hatches, x.solids);
            const PeerAreas peer = peerAreas(ed->doc, version, c.name);
            if (peer.ezdxf < 0) continue; // the tools are not installed
            EXPECT_EQ(peer.errors, 0);
            EXPECT_NEAR(peer.ezdxf, want, 1e-6 * want);
            EXPECT_NEAR(peer.ogr, want, 1e-6 * want);
        }
    }
}

} // namespace
} // namespace kztest
