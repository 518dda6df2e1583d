/*
 * Runs the lot check two ways: by calling kz::checkLots on chosen ids, and by typing its commands
 * into the editor session. The lots are closed polylines put straight into the document; a name,
 * where one is needed, goes into doc.meta under the lot's record key. Problems come back as
 * finished Portuguese sentences and are compared word for word, so a change of wording breaks
 * these tests. Tests about shape or overlap set LOT:AMIN to 0, because their small lots would
 * otherwise add area problems to the list.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/document/editor/undo_snapshot.h"
#include "core/document/model/document.h"
#include "core/lots/lot_check.h"
#include "core/lots/lot_records.h"
#include "lots/lot_fixture.h"

namespace kztest {
namespace {

class LotCheck : public LotSession {
protected:
    std::vector<std::string> check(const std::vector<int32_t>& ids, std::vector<kz::Vec2>* markers = nullptr) {
        return kz::checkLots(*ed, ids, markers);
    }
    // The record starts with an empty part before the semicolon, so messages name the lot by what
    // follows: ";A" is reported as "Lote A".
    int32_t named(const std::vector<kz::Vec2>& ring, const std::string& name) {
        const int32_t id = addLot(ring);
        ed->doc.meta[kz::lotRecordKey(id)] = ";" + name;
        return id;
    }
};

std::vector<kz::Vec2> box(double x0, double y0, double x1, double y1) { return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}; }

TEST_F(LotCheck, Minimums) {
    ed->setNumSetting("LOT:AMIN", 125);
    // Its area is 5e-7 below 125 and must pass as rounding noise, while the next lot, at 124.99,
    // is 0.01 short and must be reported.
    const int32_t just = named({{0, 0}, {124.9999995, 0}, {124.9999995, 1}, {0, 1}}, "A");
    const int32_t small = named({{10, 10}, {134.99, 10}, {134.99, 11}, {10, 11}}, "B");
    // With no record to take a name from, the message falls back to the entity id after a "#".
    const int32_t unnamed = addLot(box(0, 50, 5, 55));
    const std::vector<std::string> p = check({just, small, unnamed});
    ASSERT_EQ(p.size(), 2u);
    EXPECT_EQ(p[0], "Lote B: area 124,99 m2 abaixo do minimo de 125,00 m2.");
    EXPECT_EQ(p[1], "Lote #" + std::to_string(unnamed) + ": area 25,00 m2 abaixo do minimo de 125,00 m2.");
    // Frontage on record below the minimum; a lot without one never counts.
    ed->setNumSetting("LOT:AMIN", 0);
    // The lot is 4 by 50, and its record states the frontage of 4 that falls below the minimum of
    // 5,00.
    const int32_t narrow = addLot(box(100, 0, 104, 50));
    ed->doc.meta[kz::lotRecordKey(narrow)] = kz::lotRecordText("Q", "N1", 4, 50, box(100, 0, 104, 50));
    EXPECT_EQ(check({narrow, unnamed}), (std::vector<std::string>{"Lote N1: frente 4,00 m abaixo do minimo de 5,00 m."}));
}

TEST_F(LotCheck, BowTieCrossesItselfOnce) {
    ed->setNumSetting("LOT:AMIN", 0);
    // The first edge, (0,0) to (10,10), and the third, (10,0) to (0,10), meet at (5,5), where the
    // marker is expected.
    const int32_t bow = named({{0, 0}, {10, 10}, {10, 0}, {0, 10}}, "X");
    std::vector<kz::Vec2> markers;
    const auto p = check({bow}, &markers);
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(p[0], "Lote X: o contorno se cruza (poligono invalido).");
    EXPECT_NEAR(markers[0].x, 5, 1e-12);
    EXPECT_NEAR(markers[0].y, 5, 1e-12);
}

TEST_F(LotCheck, PairsOfLots) {
    ed->setNumSetting("LOT:AMIN", 0);
    // Sharing a side or a corner is no problem. Identical outlines get their own message,
    // whichever way round they were drawn.
    struct Case {
        std::vector<kz::Vec2> a, b;
        std::string problem; // empty: none
    } cases[] = {
        {box(0, 0, 10, 10), box(10, 0, 20, 10), ""},                                     // neighbours
        {box(0, 0, 10, 10), box(5, 5, 15, 15), "sobrepostos."},                          // crossing edges
        {box(0, 0, 10, 10), box(5, 0, 15, 10), "sobrepostos."},                          // along collinear edges
        {box(0, 0, 20, 10), box(0, 0, 10, 10), "sobrepostos."},                          // inside, sharing sides
        {box(0, 0, 10, 10), box(2, 2, 4, 4), "sobrepostos."},                            // wholly inside
        {box(0, 0, 10, 10), box(0, 0, 10, 10), "repetidos (um sobre o outro)."},         // drawn twice
        {box(0, 0, 10, 10), {{0, 0}, {0, 10}, {10, 10}, {10, 0}}, "repetidos (um sobre o outro)."}, // opposite ways
        {box(0, 0, 10, 10), box(10, 10, 20, 20), ""},                                    // a corner only
    };
    for (const Case& c : cases) {
        // A new editor per case drops the lots of the case before, and its settings too, so the
        // area minimum has to be set again.
        ed = std::make_unique<kz::Editor>();
        ed->setNumSetting("LOT:AMIN", 0);
        const int32_t a = named(c.a, "A"), b = named(c.b, "B");
        const auto p = check({a, b});
        if (c.problem.empty()) {
            // The streamed part is evaluated only when the expectation fails, so front() is not
            // called on an empty list.
            EXPECT_TRUE(p.empty()) << p.front();
        } else {
            ASSERT_EQ(p.size(), 1u) << c.problem;
            EXPECT_EQ(p[0], "Lotes A e B: " + c.problem);
        }
    }
}

TEST_F(LotCheck, SmallLotInsideIsMarkedAtItsFirstVertex) {
    ed->setNumSetting("LOT:AMIN", 0);
    const int32_t big = named(box(0, 0, 10, 10), "G"), small = named(box(2, 3, 4, 5), "P");
    std::vector<kz::Vec2> markers;
    check({big, small}, &markers);
    ASSERT_EQ(markers.size(), 1u);
    EXPECT_EQ(markers[0].x, 2);
    EXPECT_EQ(markers[0].y, 3);
    markers.clear();
    // Swapping the ids must not move the marker: it stays at (2,3), the inner lot's first vertex,
    // not at a corner of the big one.
    check({small, big}, &markers);
    EXPECT_EQ(markers[0].x, 2);
    EXPECT_EQ(markers[0].y, 3);
}

TEST_F(LotCheck, CommandReplacesItsCirclesAndListsAtMostForty) {
    // Each lot is 5 m wide and starts 20 m after the last, so none touch. Each has 25 m2, under
    // the area minimum of a fresh editor, which gives exactly one problem per lot.
    for (int i = 0; i < 41; ++i) addLot(box(20.0 * i, 0, 20.0 * i + 5, 5));
    const size_t from = mark();
    line("VERIFICARLOTES");
    const auto out = since(from);
    // Counted from the end, the output is the heading, forty problems and the ellipsis, 42 lines
    // in all, so the heading sits at size - 42. The circles are not cut short: 41 are drawn.
    ASSERT_GE(out.size(), 42u);
    EXPECT_EQ(out[out.size() - 42], "41 problema(s) em 41 lote(s); marcados com circulos vermelhos na camada "
                                    "VERIFICAR-LOTES:");
    EXPECT_EQ(out.back(), "  ...");
    EXPECT_EQ(onLayer("VERIFICAR-LOTES", kz::EntCircle).size(), 41u);
    EXPECT_EQ(ed->doc.findLayer("VERIFICAR-LOTES")->color, 1);
    EXPECT_DOUBLE_EQ(onLayer("VERIFICAR-LOTES", kz::EntCircle)[0]->radius, 2.25);
    line("VLOTES");
    // Still 41 and not 82: a new run takes away the circles of the run before.
    EXPECT_EQ(onLayer("VERIFICAR-LOTES", kz::EntCircle).size(), 41u);
    // Mended lots: the circles go, and the message says all is well.
    ed->setNumSetting("LOT:AMIN", 0);
    // Clearing the old circles is one undo step. The run after it finds nothing to remove or draw
    // and must leave the undo stack alone.
    const size_t undo = ed->undoStack.size();
    line("VERIFICARLOTES");
    EXPECT_EQ(lastLine(), "Lotes verificados (41): nenhum problema de sobreposicao, contorno ou minimos.");
    EXPECT_TRUE(onLayer("VERIFICAR-LOTES", kz::EntCircle).empty());
    EXPECT_EQ(ed->undoStack.size(), undo + 1);
    line("VERIFICARLOTES");
    EXPECT_EQ(ed->undoStack.size(), undo + 1);
}

TEST_F(LotCheck, ExactlyFortyProblemsHaveNoEllipsis) {
    // The edge of the listing limit: the fortieth problem is still printed, and it is the last
    // line.
    for (int i = 0; i < 40; ++i) addLot(box(20.0 * i, 0, 20.0 * i + 5, 5));
    line("VERIFICARLOTES");
    EXPECT_NE(lastLine(), "  ...");
    EXPECT_EQ(lastLine().rfind("  Lote #", 0), 0u);
}

} // namespace
} // namespace kztest
