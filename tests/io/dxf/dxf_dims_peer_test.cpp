// Dimensions of every kind and arrowhead written as DXF R12 and R2000 and read back by ezdxf
// (Debian python3-ezdxf): what it found is kept in tables made by the script in
// tests/data/dxf/dims/, each with the CRC-32 of the file it speaks of. The tests check that the
// writer still writes those files, that ezdxf found per dimension the entities the dimension
// explodes into (every filled arrowhead as SOLIDs), the lines of the linear example, and each
// text at the lower-left corner of its box. Where ezdxf is installed the files are written and
// read again.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "core/document/model/dim_explode.h"
#include "core/document/model/dim_style.h"
#include "core/document/model/dim_text.h"
#include "core/document/model/document.h"
#include "core/geometry/base/geom2d.h"
#include "core/io/dxf/dxf_write.h"
#include "core/io/dxf/dxf_write_explode.h"
#include "core/document/text/text_metrics.h"
#include "io/dxf/dxf_write_support.h"
#include "support/peer_table.h"
#include "support/temp_folder.h"

namespace kztest {
namespace {

using kz::Entity;

constexpr double kTolerance = 1e-6;
// Where the drawing lies. Away from the axes: a coordinate computed as 0 plus a sine's last bit
// would be written as that bit (4.3e-16), which differs between the platforms' maths libraries.
constexpr kz::Vec3 kOrigin{100, 100, 0};

// Every kind, each on a layer of its own; then the seven arrowheads on the linear example's shape.
kz::Document dimsDrawing() {
    kz::Document d;
    auto style = [&d](const std::string& name, void (*setup)(kz::DimStyle&)) {
        kz::DimStyle s;
        s.name = name;
        s.annotative = false;
        setup(s);
        d.dimStyles.push_back(s);
    };
    style("CENTRO", [](kz::DimStyle& s) { s.textPosition = 1; });
    style("MOLDURA", [](kz::DimStyle& s) {
        s.textFrame = true;
        s.textColor = 2;
    });
    for (int k = 0; k < 7; ++k) {
        kz::DimStyle s;
        s.name = "SETA" + std::to_string(k);
        s.arrowKind = k;
        d.dimStyles.push_back(s);
    }
    auto add = [&d](const std::string& layer, int32_t kind, std::vector<kz::Vec3> v, const std::string& styleName = "",
                    double radius = 0, double a1 = 0, double a2 = 0) {
        Entity e = kz::makeEntity(kz::EntDimension, layer);
        e.style = kind;
        for (kz::Vec3& p : v) p = p + kOrigin;
        e.vertices = std::move(v);
        e.dimStyle = styleName;
        e.radius = radius;
        e.angle1 = a1;
        e.angle2 = a2;
        d.addEntity(e);
    };
    add("LINEAR", 0, {{0, 0, 0}, {10, 0, 0}, {5, 3, 0}});
    add("ALIGNED", 1, {{20, 0, 0}, {28, 6, 0}, {17, 4, 0}});
    add("SHORT", 0, {{40, 0, 0}, {42, 0, 0}, {41, 3, 0}});
    add("CENTRED", 1, {{50, 0, 0}, {60, 0, 0}, {55, 3, 0}}, "CENTRO");
    add("FRAMED", 0, {{70, 0, 0}, {80, 0, 0}, {75, -3, 0}}, "MOLDURA");
    add("ANGULAR", 2, {{0, 20, 0}, {10, 20, 0}, {0, 30, 0}, {5, 25, 0}});
    add("REFLEX", 2, {{20, 20, 0}, {30, 20, 0}, {20, 30, 0}, {15, 15, 0}});
    add("RADIUS", 3, {{40, 20, 0}, {46, 20, 0}}, "", 3);
    add("DIAMETER", 4, {{55, 20, 0}, {56, 21, 0}}, "", 3);
    add("ARCLENGTH", 5, {{70, 20, 0}, {70, 25, 0}}, "", 3, 0, kz::kPi);
    add("NORTHING", 6, {{0, 40, 0}, {10, 42, 0}});
    add("EASTING", 6, {{20, 40, 0}, {21, 50, 0}});
    for (int k = 0; k < 7; ++k) {
        const double y = 60 + 10 * k;
        add("ARROW" + std::to_string(k), 0, {{0, y, 0}, {10, y, 0}, {5, y + 3, 0}}, "SETA" + std::to_string(k));
    }
    return d;
}

// What the writer means to write per layer: each exploded piece, a filled polygon as its SOLIDs.
std::map<std::string, int> expectedCounts(const kz::Document& d) {
    std::map<std::string, int> out;
    for (const Entity& e : d.entities)
        for (const Entity& piece : kz::explodeDim(e, d.dimStyleOf(e))) {
            switch (piece.type) {
            case kz::EntLine: ++out["LINE " + e.layer]; break;
            case kz::EntArc: ++out["ARC " + e.layer]; break;
            case kz::EntText: ++out["TEXT " + e.layer]; break;
            case kz::EntPolyline: out["SOLID " + e.layer] += int(kz::convexFillPieces(piece.vertices).size()); break;
            default: ADD_FAILURE() << "a piece of type " << piece.type;
            }
        }
    return out;
}

std::vector<double> numbers(std::istringstream& in, int n) {
    std::vector<double> v(static_cast<size_t>(n), 0.0);
    for (double& x : v) in >> x;
    return v;
}

void checkTable(const std::vector<std::string>& got, const kz::Document& d) {
    ASSERT_GE(got.size(), 2u);
    EXPECT_EQ(got[0], "ERRORS 0");
    EXPECT_EQ(got[1], "FIXES 0");
    std::map<std::string, int> counts;
    std::vector<std::vector<double>> linearLines;
    std::map<std::string, int> textsSeen;
    for (const std::string& l : got) {
        std::istringstream in(l);
        std::string kind, layer;
        in >> kind >> layer;
        if (kind == "COUNT") {
            std::string type = layer;
            int n = 0;
            in >> layer >> n;
            counts[type + " " + layer] = n;
        } else if (kind == "LINE" && layer == "LINEAR") {
            linearLines.push_back(numbers(in, 4));
        } else if (kind == "TEXT") {
            const std::vector<double> v = numbers(in, 4);
            std::string text;
            std::getline(in >> std::ws, text);
            // The one text of the dimension on that layer, where the exploder put it.
            for (const Entity& e : d.entities) {
                if (e.layer != layer) continue;
                for (const Entity& piece : kz::explodeDim(e, d.dimStyleOf(e))) {
                    if (piece.type != kz::EntText) continue;
                    ++textsSeen[layer];
                    EXPECT_EQ(text, piece.text) << layer;
                    EXPECT_NEAR(v[0], piece.vertices[0].x, kTolerance) << layer;
                    EXPECT_NEAR(v[1], piece.vertices[0].y, kTolerance) << layer;
                    const double turn = std::remainder(v[2] - piece.rotation * 180 / kz::kPi, 360.0);
                    EXPECT_NEAR(turn, 0, kTolerance) << layer;
                    EXPECT_NEAR(v[3], piece.height, kTolerance) << layer;
                }
            }
        }
    }
    EXPECT_EQ(counts, expectedCounts(d));
    EXPECT_EQ(textsSeen.size(), d.entities.size()); // one text on every dimension's layer
    EXPECT_EQ(counts["SOLID ARROW2"], 10);          // the two 12-sided dots, filled
    EXPECT_EQ(counts["LINE ARROW6"], 3 + 24);       // the hollow dots as chords

    // The linear example as drawn: extension lines from 0.5 to 3.5, the dimension line at 3,
    // the text centred above it.
    const std::vector<std::vector<double>> want = {{0, 0.5, 0, 3.5}, {10, 0.5, 10, 3.5}, {0, 3, 10, 3}};
    ASSERT_EQ(linearLines.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i)
        for (size_t k = 0; k < 4; ++k)
            EXPECT_NEAR(linearLines[i][k], want[i][k] + (k % 2 == 0 ? kOrigin.x : kOrigin.y), kTolerance) << i;
    bool linearText = false;
    for (const std::string& l : got)
        if (l.rfind("TEXT LINEAR ", 0) == 0) {
            std::istringstream in(l.substr(12));
            const std::vector<double> v = numbers(in, 4);
            EXPECT_NEAR(v[0], kOrigin.x + 5 - kz::textWidth("10.00", 1.5) / 2, kTolerance);
            EXPECT_NEAR(v[1], kOrigin.y + 3 + 0.4, kTolerance);
            linearText = true;
        }
    EXPECT_TRUE(linearText);
}

// A quadrilateral's area by the shoelace formula (ring order; a triangle repeats its last corner).
double pieceArea(const std::array<kz::Vec2, 4>& k) {
    double a = 0;
    for (size_t i = 0; i < 4; ++i) a += kz::cross(k[i], k[(i + 1) % 4]);
    return a / 2;
}

TEST(DxfDimFill, ConvexPolygonsAsFourCornerPieces) {
    struct Case {
        size_t points, pieces;
    } cases[] = {{2, 0}, {3, 1}, {4, 1}, {5, 2}, {12, 5}};
    for (const Case& c : cases) {
        std::vector<kz::Vec3> ring;
        for (size_t i = 0; i < c.points; ++i) {
            const double a = kz::kTwoPi * double(i) / double(c.points);
            ring.push_back({std::cos(a), std::sin(a), 0});
        }
        const auto pieces = kz::convexFillPieces(ring);
        ASSERT_EQ(pieces.size(), c.pieces) << c.points;
        double area = 0;
        for (const auto& k : pieces) area += pieceArea(k);
        // Together they cover the polygon once: its area, n/2 sin(2 pi/n).
        if (c.points >= 3) {
            EXPECT_NEAR(area, double(c.points) / 2 * std::sin(kz::kTwoPi / double(c.points)), 1e-12);
        }
    }
    const auto triangle = kz::convexFillPieces({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    EXPECT_EQ(triangle[0][2], triangle[0][3]);
}

std::string versionName(int version) { return version == 1 ? "r2000" : "r12"; }
std::string written(const kz::Document& d, int version) {
    return version == 1 ? kz::dxftest::r2000Text(d) : kz::dxftest::r12Text(d);
}

class DxfDimsPeer : public ::testing::TestWithParam<int> {};

TEST_P(DxfDimsPeer, TheCommittedTableOfEzdxf) {
    const kz::Document d = dimsDrawing();
    const std::string text = written(d, GetParam());
    const std::string name = "dims_" + versionName(GetParam());
    const PeerTable table = readPeerTable(dataPath("dxf/dims/" + name + ".ezdxf.txt"));
    ASSERT_TRUE(table.found);
    ASSERT_EQ(table.crc, hex8(crc32(text)))
        << "the writer's output changed since the table was made: where ezdxf is installed, "
           "KZ_WRITE_PEER_TABLES=1 test_io --gtest_filter='*DxfDimsPeer.TheInstalled*' remakes it";
    checkTable(table.lines, d);
}

TEST_P(DxfDimsPeer, TheInstalledEzdxf) {
#ifdef _WIN32
    GTEST_SKIP() << "ezdxf is not reachable under Wine; the committed tables stand for it";
#else
    if (runTool(std::string(debianPython()) + " -c 'import ezdxf'").status != 0)
        GTEST_SKIP() << "python3-ezdxf is not installed";
    const TempFolder folder;
    const kz::Document d = dimsDrawing();
    const std::string name = "dims_" + versionName(GetParam());
    std::string error;
    ASSERT_TRUE(kz::writeDXF(d, folder / (name + ".dxf"), error, GetParam())) << error;
    const ToolRun made =
        runTool(std::string(debianPython()) + " " + quoted(dataPath("dxf/dims/make_dim_tables.py").string()) + " " +
                quoted(folder.text()));
    ASSERT_EQ(made.status, 0) << made.out;
    const std::string text = readWhole(folder.path() / (name + ".dxf"));
    EXPECT_EQ(text, written(d, GetParam()));
    const std::filesystem::path fresh = folder.path() / (name + ".ezdxf.txt");
    const PeerTable table = readPeerTable(fresh);
    ASSERT_TRUE(table.found);
    EXPECT_EQ(table.crc, hex8(crc32(text)));
    checkTable(table.lines, d);
    keepFreshTable(fresh, "dxf/dims/" + name + ".ezdxf.txt");
#endif
}

INSTANTIATE_TEST_SUITE_P(Versions, DxfDimsPeer, ::testing::Values(0, 1),
                         [](const ::testing::TestParamInfo<int>& i) { return i.param == 1 ? "R2000" : "R12"; });

} // namespace
} // namespace kztest
