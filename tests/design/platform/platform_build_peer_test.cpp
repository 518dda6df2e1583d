// The exact volume line of a platform build against Shapely prisms: the terrain and the design
// surface go out through the DXF writer and tests/data/platform/tin_volume_peer.py measures them
// again. A live run only, skipped where Debian's Python lacks ezdxf, numpy or shapely.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>

#include "core/design/platform/platform_build.h"
#include "core/design/platform/platform_state.h"
#include "core/document/model/document.h"
#include "core/geometry/tin/surface.h"
#include "core/io/dxf/dxf_write.h"
#include "design/grading/terrain_fixtures.h"
#include "support/editor_session.h"
#include "support/peer_table.h"
#include "support/temp_folder.h"

#ifndef _WIN32
using namespace kz;

namespace {

// Builds one platform on a rippled terrain and returns the peer's figures, while the program's own
// stay in the document's volume rows for the tests to compare.
class PlatformBuildPeer : public kztest::EditorSession {
protected:
    // The figures mean something only when ran is true; it stays false if the Python modules are
    // missing or the script fails.
    struct Measured {
        bool ran = false;
        double area = 0, cut = 0, fill = 0;
    };
    // Builds the platform and measures it again with the peer.
    Measured buildAndMeasure(VolAxisParams p) {
        ed->doc.surfaces.push_back(kztest::gridTin("TN", 40, 70, 160, 130, 8, [](double x, double y) {
            return 100 + 0.03 * x + 0.01 * y + 0.6 * std::sin(x / 17.0) * std::cos(y / 23.0);
        }));
        ed->doc.assignIds();
        Entity centre = makeEntity(EntPolyline, "0");
        centre.vertices = {{50, 100, 0}, {150, 100, 0}};
        p.axis = ed->doc.addEntity(centre).id;
        Entity contour = makeEntity(EntPolyline, "0");
        contour.vertices = {{50, 85, 0}, {150, 88, 0}, {150, 112, 0}, {50, 115, 0}};
        contour.closed = true;
        // One closed contour serves as both edges. It narrows from 30 m at x = 50 to 24 m at x =
        // 150, so the sections differ along the axis.
        p.left = p.right = ed->doc.addEntity(contour).id;
        p.contour = true;
        p.talude = true;
        p.cmp = false;
        // The build works on the current platform, so the parameters must be set before it runs.
        setCurrentPlatform(*ed, p);
        runVolAxis(*ed, false, {0, 0});
        Measured m;
        for (Surface& s : ed->doc.surfaces) {
            // The layers tell the script which mesh is which: it is asked for BASE-TIN and
            // PROJ-TIN. Every surface except the terrain becomes PROJ.
            s.layer = s.name == "TN" ? "BASE" : "PROJ";
            s.showTriangles = true;
            s.showContours = false;
            s.contourLabels.clear();
        }
        // Asked only after the build, so a machine without the modules still runs the build and
        // the caller can check its volume row.
        if (kztest::runTool(std::string(kztest::debianPython()) + " -c 'import ezdxf, numpy, shapely'").status != 0)
            return m;
        kztest::TempFolder dir;
        const std::string dxf = (dir.path() / "plato.dxf").string();
        std::string error;
        EXPECT_TRUE(writeDXF2000(ed->doc, dxf, error)) << error;
        const kztest::ToolRun run =
            kztest::runTool(std::string(kztest::debianPython()) + " " +
                            kztest::quoted(kztest::dataPath("platform/tin_volume_peer.py").string()) + " " +
                            kztest::quoted(dxf) + " BASE-TIN PROJ-TIN");
        EXPECT_EQ(run.status, 0) << run.out;
        // The script prints area, cut and fill in this order.
        std::istringstream(run.out) >> m.area >> m.cut >> m.fill;
        m.ran = run.status == 0;
        return m;
    }
};

} // namespace

TEST_F(PlatformBuildPeer, ExactVolumeLineAgreesWithShapelyPrisms) {
    VolAxisParams p;
    // The axis falls from 104 to 103.5 while the ground under it rises from about 102.5 to 105.5,
    // give or take 0.6, so the build has both fill and cut.
    p.z0 = 104;
    p.slope = 0.5;
    const Measured m = buildAndMeasure(p);
    ASSERT_EQ(ed->doc.volumeRows.size(), 1u);
    const VolumeRow& row = ed->doc.volumeRows[0];
    if (!m.ran) GTEST_SKIP() << "ezdxf, numpy or shapely missing";
    EXPECT_NEAR(m.area, row.area, 1e-6 * row.area);
    // Cut and fill share a tolerance taken from the larger of the two; a small one would otherwise
    // be held to almost nothing.
    EXPECT_NEAR(m.cut, row.cut, 1e-6 * std::max(row.cut, row.fill));
    EXPECT_NEAR(m.fill, row.fill, 1e-6 * std::max(row.cut, row.fill));
}

TEST_F(PlatformBuildPeer, CompensatedBuildBalancesForThePeer) {
    VolAxisParams p;
    // More than 10 m below the ground along the axis: as typed this would be nearly all cut, so
    // the volumes can only match if the build moves the height itself.
    p.z0 = 90;
    p.slope = 0.5;
    p.bal = true;
    const Measured m = buildAndMeasure(p);
    if (!m.ran) GTEST_SKIP() << "ezdxf, numpy or shapely missing";
    // Keeps two volumes near zero from passing as balanced.
    ASSERT_GT(m.cut, 100);
    EXPECT_NEAR(m.cut, m.fill, 0.005 * m.cut);
}
#endif
