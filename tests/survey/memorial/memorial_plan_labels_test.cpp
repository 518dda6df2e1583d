// What the memorial's plan page writes by itself along the parcel (each side's azimuth and
// distance, its neighbour, the vertex names) keeps off what the drawing already shows there: the
// lot's own side labels, an alignment and a corridor's edge. At a fixed offset from each side the
// labels stood over the lot's labels on most sides and under the lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>
#include <vector>

#include "core/document/model/document.h"
#include "core/geometry/base/free_place.h"
#include "core/geometry/tin/surface.h"
#include "core/geometry/alignment/alignment.h"
#include "core/lots/lot_dimensions.h"
#include "core/paint/recording_painter.h"
#include "core/pdf/pdf_painter.h"
#include "core/sheets/plot/plot_pdf.h"
#include "core/sheets/space/sheet_geometry.h"
#include "core/survey/memorial/memorial_plan.h"
#include "core/survey/memorial/memorial_vertices.h"
#include "support/editor_session.h"
#include "support/ink_pixels.h"

namespace {

using Op = kz::RecPainter::Op;
using Poly = std::vector<kz::Vec2>;
constexpr double kPage = 96.0 / 25.4;

// Convex polygons (a segment is one of two points) that overlap: no edge normal separates them.
bool overlap(const Poly& a, const Poly& b) {
    for (const Poly* p : {&a, &b})
        for (size_t i = 0; i < p->size(); ++i) {
            const kz::Vec2 e = (*p)[(i + 1) % p->size()] - (*p)[i];
            const kz::Vec2 n{-e.y, e.x};
            if (n.x == 0 && n.y == 0) continue;
            double a0 = 1e300, a1 = -1e300, b0 = 1e300, b1 = -1e300;
            for (kz::Vec2 q : a) a0 = std::min(a0, n.x * q.x + n.y * q.y), a1 = std::max(a1, n.x * q.x + n.y * q.y);
            for (kz::Vec2 q : b) b0 = std::min(b0, n.x * q.x + n.y * q.y), b1 = std::max(b1, n.x * q.x + n.y * q.y);
            if (a1 <= b0 || b1 <= a0) return false;
        }
    return true;
}

// The glyphs of a text as drawn: its measured advance along the baseline, from Helvetica's
// descenders (0.21 em) below it to its capitals (0.72 em) above it, turned with it.
Poly glyphs(const Op& op, kz::Painter& measure) {
    const double w = measure.textWidth(op.text, op.c), s = op.c;
    const kz::Vec2 along{std::cos(op.d), -std::sin(op.d)}, up{-std::sin(op.d), -std::cos(op.d)};
    const kz::Vec2 p{op.a, op.b};
    return {p - up * (0.21 * s), p + along * w - up * (0.21 * s), p + along * w + up * (0.72 * s), p + up * (0.72 * s)};
}

class MemorialPlanLabels : public kztest::EditorSession {
protected:
    void SetUp() override {
        kztest::EditorSession::SetUp();
        // An octagon of radius 60 m, its sides labelled by COTARLOTES inside; an alignment through
        // the middles of two opposite sides; a corridor's edge 2 m inside another side.
        kz::Entity lot = kz::makeEntity(kz::EntPolyline, "LOTES");
        for (int i = 0; i < 8; ++i) {
            const double a = -std::numbers::pi / 4 * i;
            lot.vertices.push_back({500000 + 60 * std::cos(a), 7400000 + 60 * std::sin(a), 0});
        }
        lot.closed = true;
        id = ed->doc.addEntity(lot).id;
        kz::labelLotSides(*ed, {id}, kz::kDimBoth);
        const double c = std::cos(std::numbers::pi / 8), s = std::sin(std::numbers::pi / 8);
        kz::Alignment axis;
        axis.pis = {{500000 - 90 * c, 7400000 + 90 * s}, {500000 + 90 * c, 7400000 - 90 * s}};
        axis.radii = {0, 0};
        axis.spiralLengths = {0, 0};
        axis.rebuildElements();
        ed->doc.alignments.push_back(axis);
        const kz::Vec2 v0{lot.vertices[2].x, lot.vertices[2].y}, v1{lot.vertices[3].x, lot.vertices[3].y};
        const kz::Vec2 in = kz::Vec2{500000, 7400000} - (v0 + v1) * 0.5;
        const kz::Vec2 shift = in * (2 / std::hypot(in.x, in.y));
        kz::Entity edge = kz::makeEntity(kz::EntPolyline, "COR-BORDO");
        edge.vertices = {{v0.x + shift.x, v0.y + shift.y, 0}, {v1.x + shift.x, v1.y + shift.y, 0}};
        ed->doc.addEntity(edge);
        lines.push_back(axis.pis);
        lines.push_back({edge.vertices[0].xy(), edge.vertices[1].xy()});
        ed->doc.memorial.neighbours = "Fazenda S\xC3\xA3o Jos\xC3\xA9\nRua das Palmeiras\nLote 13\nLote 14\n"
                                      "Estrada Municipal\nC\xC3\xB3rrego Fundo\nLote 2\nPra\xC3\xA7" "a Central";
        ed->doc.assignIds();
    }
    // Model to device on the plan page's main plan.
    kz::Vec2 device(const kz::Sheet& s, kz::Vec2 p) const {
        const kz::Box plan = kz::mainViewRect(s);
        const double f = 1000.0 / s.scale;
        return {kPage * ((plan.xmin + plan.xmax) / 2 + (p.x - s.mainCenter.x) * f),
                kPage * ((plan.ymin + plan.ymax) / 2 - (p.y - s.mainCenter.y) * f)};
    }
    int32_t id = 0;
    std::vector<Poly> lines; // model
};

TEST_F(MemorialPlanLabels, SideLabelsNeighboursAndNamesKeepOffWhatIsDrawn) {
    const std::vector<kz::MemorialVertex> vertices = kz::memorialVertices(ed->doc, id);
    ASSERT_EQ(vertices.size(), 8u);
    const kz::Sheet sheet = kz::memorialPlanSheet(*ed, id, vertices);
    kz::pdfw::PdfPainter measure(100, 100); // the page's own widths
    kz::RecPainter rec(measure);
    kz::plotSheetOnto(*ed, rec, sheet, kPage, 1);

    std::vector<std::string> lotTexts, names;
    for (const kz::Entity& e : std::as_const(ed->doc).entities)
        if (e.layer == "LOTES-COTAS") lotTexts.push_back(e.text);
    for (const kz::MemorialVertex& v : vertices) names.push_back(v.name);
    std::vector<Poly> placed, others;
    std::vector<std::string> placedText;
    int sides = 0, neighbours = 0, vertexNames = 0;
    const kz::Box plan = kz::mainViewRect(sheet);
    const kz::Box planDevice{plan.xmin * kPage, plan.ymin * kPage, plan.xmax * kPage, plan.ymax * kPage};
    for (const Op& op : rec.ops()) {
        if (op.kind != kz::RecPainter::kText || !planDevice.contains({op.a, op.b})) continue;
        const bool side = op.color == 0xFF1E1E1Eu, neighbour = op.color == 0xFF964614u;
        // The names the coordinate table also lists; on the plan they are 2.4 mm high.
        const bool name = std::find(names.begin(), names.end(), op.text) != names.end() &&
            std::fabs(op.c - 2.4 * kPage) < 1e-9;
        sides += side;
        neighbours += neighbour;
        vertexNames += name;
        if (side || neighbour || name) {
            placed.push_back(glyphs(op, measure));
            placedText.push_back(op.text);
        } else if (std::find(lotTexts.begin(), lotTexts.end(), op.text) != lotTexts.end()) {
            others.push_back(glyphs(op, measure));
        }
    }
    EXPECT_EQ(sides, 8);
    EXPECT_EQ(neighbours, 8);
    EXPECT_EQ(vertexNames, 8);
    ASSERT_EQ(others.size(), lotTexts.size()) << "the lot's side labels are on the page";
    for (const Poly& l : lines) {
        Poly d;
        for (kz::Vec2 p : l) d.push_back(device(sheet, p));
        others.push_back(d);
    }
    int meets = 0;
    for (size_t i = 0; i < placed.size(); ++i) {
        for (const Poly& o : others)
            if (overlap(placed[i], o)) {
                ++meets;
                ADD_FAILURE() << "\"" << placedText[i] << "\" stands on what the drawing shows";
            }
        for (size_t j = i + 1; j < placed.size(); ++j)
            if (overlap(placed[i], placed[j])) {
                ++meets;
                ADD_FAILURE() << "\"" << placedText[i] << "\" on \"" << placedText[j] << "\"";
            }
    }
    EXPECT_EQ(meets, 0);
    // Each side label and neighbour still stands by a side: its centre within 12 mm of the outline.
    std::vector<kz::Vec2> ring;
    for (const kz::MemorialVertex& v : vertices) ring.push_back(device(sheet, {v.e, v.n}));
    for (size_t i = 0; i < placed.size(); ++i) {
        kz::Vec2 c{0, 0};
        for (kz::Vec2 p : placed[i]) c = c + p * 0.25;
        double nearest = 1e300;
        for (size_t k = 0; k < ring.size(); ++k) {
            const kz::Vec2 a = ring[k], b = ring[(k + 1) % ring.size()], ab = b - a;
            const double t = std::clamp(((c.x - a.x) * ab.x + (c.y - a.y) * ab.y) / (ab.x * ab.x + ab.y * ab.y), 0.0, 1.0);
            nearest = std::min(nearest, std::hypot(c.x - a.x - t * ab.x, c.y - a.y - t * ab.y));
        }
        EXPECT_LT(nearest, 12 * kPage) << placedText[i];
    }
}

// Over a terrain whose contours run every metre across the parcel (10 mm apart on the page) and,
// in the second case, whose elevation colours fill it, every side label, neighbour and vertex name
// the page places stands clear of what the page draws or the plot names it where it stands. The
// contours were the surfaces' painting, which the page did not note: the labels sat on them and
// nothing was said. Measured on what the page drew (its recorded calls): each label's letters
// against every other call's ink but the parcel's own outline, by their convex pieces and by the
// pixels they leave.
TEST_F(MemorialPlanLabels, OverAContouredTerrainEveryLabelIsClearOrNamed) {
    for (bool colours : {false, true}) {
        SCOPED_TRACE(colours ? "contours and colours" : "contours");
        kz::Surface terrain;
        terrain.name = "TN";
        for (int i = -5; i <= 5; ++i)
            for (int j = -5; j <= 5; ++j) {
                const double x = 500000 + 30.0 * i + 3 * std::sin(j), y = 7400000 + 30.0 * j + 3 * std::cos(i);
                terrain.vertices.push_back({x, y, 800 + 0.08 * (x - 500000) + 0.06 * (y - 7400000)});
            }
        terrain.showElevationColours = colours;
        terrain.build({}, 0);
        ed->doc.surfaces = {terrain};
        const std::vector<kz::MemorialVertex> vertices = kz::memorialVertices(ed->doc, id);
        const kz::Sheet sheet = kz::memorialPlanSheet(*ed, id, vertices);
        kz::pdfw::PdfPainter measure(100, 100);
        kz::RecPainter rec(measure);
        ed->history.clear();
        kz::plotSheetSaying(*ed, rec, sheet, kPage, 1);
        std::vector<std::string> names;
        for (const kz::MemorialVertex& v : vertices) names.push_back(v.name);
        std::vector<kz::Vec2> ring;
        for (const kz::MemorialVertex& v : vertices) ring.push_back(device(sheet, {v.e, v.n}));
        auto onOutline = [&ring](kz::Vec2 q) {
            for (size_t k = 0; k < ring.size(); ++k) {
                const kz::Vec2 a = ring[k], b = ring[(k + 1) % ring.size()], ab = b - a;
                const double t = std::clamp(kz::dot(q - a, ab) / kz::dot(ab, ab), 0.0, 1.0);
                if (kz::distance(q, a + ab * t) < 0.5) return true;
            }
            return false;
        };
        const kz::Box plan = kz::mainViewRect(sheet);
        const kz::Box planDevice{plan.xmin * kPage, plan.ymin * kPage, plan.xmax * kPage, plan.ymax * kPage};
        std::vector<std::pair<const Op*, Poly>> labels;
        std::vector<Poly> ink;
        for (const Op& op : rec.ops()) {
            if (op.kind == kz::RecPainter::kText) {
                if (!planDevice.contains({op.a, op.b})) continue;
                const bool placed = op.color == 0xFF1E1E1Eu || op.color == 0xFF964614u ||
                    (std::find(names.begin(), names.end(), op.text) != names.end() && std::fabs(op.c - 2.4 * kPage) < 1e-9);
                (placed ? labels.push_back({&op, glyphs(op, measure)}) : ink.push_back(glyphs(op, measure)));
            } else if (op.kind == kz::RecPainter::kPolyline || op.kind == kz::RecPainter::kSegments) {
                const bool outline = std::all_of(op.points.begin(), op.points.end(), onOutline);
                const size_t step = op.kind == kz::RecPainter::kSegments ? 2 : 1;
                for (size_t i = 0; !outline && i + 1 < op.points.size(); i += step) ink.push_back({op.points[i], op.points[i + 1]});
            } else if (op.kind == kz::RecPainter::kLine) {
                ink.push_back({{op.a, op.b}, {op.c, op.d}});
            } else if (op.kind == kz::RecPainter::kFillPolygon && op.points.size() >= 3) {
                ink.push_back(op.points);
            }
        }
        ASSERT_EQ(labels.size(), 24u); // 8 sides, 8 neighbours, 8 names
        int clear = 0, named = 0;
        for (size_t i = 0; i < labels.size(); ++i) {
            const auto& [op, letters] = labels[i];
            kz::Box near;
            for (kz::Vec2 q : letters) near.add(q);
            kztest::InkRaster mine(kz::grownBox(near, 1), 0.25), others(kz::grownBox(near, 1), 0.25);
            mine.draw(letters);
            bool pieces = false;
            auto against = [&](const Poly& p) {
                if (!kztest::pieceBox(p).intersects(kz::grownBox(near, 1))) return;
                others.draw(p);
                pieces = pieces || kztest::piecesMeet(p, letters);
            };
            for (const Poly& p : ink) against(p);
            for (size_t j = 0; j < labels.size(); ++j)
                if (j != i) against(labels[j].second);
            if (!pieces && mine.shared(others) == 0) {
                ++clear;
                continue;
            }
            // The plot's warning names it, at its paper place (mm from the left and the top).
            bool said = false;
            for (const std::string& l : ed->history)
                said = said || l.find("\"" + op->text + "\" (a ") != std::string::npos;
            named += said;
            EXPECT_TRUE(said) << "\"" << op->text << "\" stands on what the page draws and is not named";
        }
        if (colours) {
            EXPECT_EQ(clear, 0); // every label stands on the colours
        } else {
            EXPECT_GT(clear, 12);
        }
        std::printf("%s: %d labels clear, %d named over the drawing\n", colours ? "colours" : "contours", clear, named);
    }
}

} // namespace
