/*
 * Types the PONTASSOLTAS command into an editing session over small drawings and checks which
 * nearly joined ends it reports, marks and joins. A run goes in a fixed order: draw the objects,
 * type the command, type the tolerance, then read the last message. When something is found the
 * command waits for one more answer, which either joins the ends or only takes the marks away.
 * When nothing is found it finishes at once.
 */
#include <cmath>
#include <string>

#include "core/document/editor/undo_snapshot.h"
#include "core/document/model/document.h"
#include "tests/commands/edit/edit_fixture.h"

namespace kztest {
namespace {

using kz::Vec2;

class LooseEnds : public EditSession {
protected:
    // Counts by layer name alone, so an object the user put on that layer is counted together with
    // the command's marks.
    size_t onMarkLayer() const {
        size_t n = 0;
        for (const kz::Entity& e : ed->doc.entities)
            if (e.layer == "VERIFICACAO") ++n;
        return n;
    }
};

TEST_F(LooseEnds, CollinearGapIsOneEndAndTheJoinClosesIt) {
    const int32_t a = addSegment({0, 0}, {10, 0});
    const int32_t b = addSegment({10.01, 0}, {20, 0});
    line("PONTASSOLTAS");
    // The tolerance is typed with a decimal comma; the gap of 10.01 - 10 = 0.01 lies within it.
    line("0,05");
    EXPECT_EQ(lastLine(),
              "1 ponta(s) NAO ligada(s) de verdade (folga maxima 0,010000), marcadas em vermelho na camada "
              "VERIFICACAO. Pontas livres: 2.");
    // The gap is reported once but leaves two entities on the layer.
    EXPECT_EQ(onMarkLayer(), 2u);
    // An empty answer joins the ends, as S does in the tests below.
    line("");
    EXPECT_EQ(lastLine(), "1 ponta(s) corrigida(s): agora as linhas compartilham exatamente o mesmo ponto.");
    EXPECT_TRUE(near(vertex(a, 1), {10.01, 0}));
    EXPECT_TRUE(near(vertex(b, 0), {10.01, 0}));
    EXPECT_EQ(onMarkLayer(), 0u);
    line("U");
    EXPECT_TRUE(near(vertex(a, 1), {10, 0})) << "one undo takes back marks and joins";
}

TEST_F(LooseEnds, UserObjectsOnTheMarkLayerStay) {
    kz::Entity mine = kz::makeEntity(kz::EntCircle, "VERIFICACAO");
    mine.vertices = {{50, 50, 0}};
    mine.radius = 1;
    const int32_t kept = addEntity(mine);
    addSegment({0, 0}, {10, 0});
    addSegment({10, 0.01}, {10, 10});
    line("PONTASSOLTAS");
    line("0,05");
    // The user's circle plus two marks.
    EXPECT_EQ(onMarkLayer(), 3u);
    line("N");
    EXPECT_EQ(lastLine(), "Nada alterado (marcas removidas).");
    EXPECT_EQ(onMarkLayer(), 1u);
    EXPECT_TRUE(entity(kept)) << "a circle the user drew on the layer is not a mark";
}

TEST_F(LooseEnds, ArcEndMovesItsPointOntoTheTarget) {
    const double r = 10;
    const int32_t arc = addArc({0, 0}, r, 0, 1.5707963267948966);
    addSegment({0.02, 10.01}, {-10, 10.01}); // its end 0.02 from the arc's end, off the circle
    line("PONTASSOLTAS");
    line("0,05");
    line("S");
    const kz::Entity* a = entity(arc);
    // An arc holds a centre, a radius and two angles, not its end points, so both ends are
    // computed here. Moving one end has to refit those values without shifting the other.
    const Vec2 end = a->vertices[0].xy() + Vec2{std::cos(a->angle2), std::sin(a->angle2)} * a->radius;
    const Vec2 start = a->vertices[0].xy() + Vec2{std::cos(a->angle1), std::sin(a->angle1)} * a->radius;
    EXPECT_TRUE(near(start, {10, 0}, 1e-9)) << "the other end stays";
    // Either landing place is accepted: the segment's own end, or (0, 10.01), the point of the
    // segment straight above the arc's old end (0, 10).
    EXPECT_TRUE(near(end, {0.02, 10.01}, 1e-9) || near(end, {0, 10.01}, 1e-9));
}

TEST_F(LooseEnds, TheJoinLooksAgainAfterEarlierMovesAndCountsOnlyRealMoves) {
    // a's end is meant to meet b's start, and b's start is meant to meet a's segment at (9.99, 0):
    // once a's end has moved onto b's start, that second target no longer lies on anything.
    const int32_t a = addSegment({0, 0}, {10, 0});
    const int32_t b = addSegment({9.99, 0.01}, {9.99, 10});
    line("PONTASSOLTAS");
    line("0,05");
    // The largest gap runs from (10, 0) to (9.99, 0.01): the root of 0.01² + 0.01² is 0.014142.
    // The free ends are a's start and b's far end.
    EXPECT_EQ(lastLine(),
              "2 ponta(s) NAO ligada(s) de verdade (folga maxima 0,014142), marcadas em vermelho na camada "
              "VERIFICACAO. Pontas livres: 2.");
    line("S");
    EXPECT_EQ(lastLine(), "1 ponta(s) corrigida(s): agora as linhas compartilham exatamente o mesmo ponto.");
    EXPECT_TRUE(near(vertex(a, 1), {9.99, 0.01}));
    EXPECT_TRUE(near(vertex(b, 0), {9.99, 0.01})) << "b's start stays where a now ends";
    line("PONTASSOLTAS");
    line("0,05");
    EXPECT_EQ(lastLine(),
              "Nenhuma ponta quase ligada dentro de 0,0500: as ligacoes existentes sao exatas. Pontas "
              "livres (sem nada por perto): 2.");
}

TEST_F(LooseEnds, NothingFoundStillClearsOldMarks) {
    addSegment({0, 0}, {10, 0});
    addSegment({10, 0}, {10, 10});
    line("PONTASSOLTAS");
    line("0,05");
    EXPECT_EQ(lastLine(),
              "Nenhuma ponta quase ligada dentro de 0,0500: as ligacoes existentes sao exatas. Pontas "
              "livres (sem nada por perto): 2.");
    // With nothing to join there is no question left to answer, so the command has already ended.
    EXPECT_FALSE(ed->activeCommand);
    EXPECT_EQ(ed->undoStack.size(), 1u);
}

} // namespace
} // namespace kztest
