// CHAMADA, COTADECLIV and COTAAREA through the Editor: the entities they draw and what they print.
#include <cmath>
#include <string>
#include <vector>

#include "core/document/model/dim_style.h"
#include "core/document/model/dim_text.h"
#include "core/document/model/document.h"
#include "core/document/text/number_text.h"
#include "core/document/text/text_metrics.h"
#include "tests/commands/command_session.h"

namespace kztest {
namespace {

using kz::Entity;
using kz::Vec2;

class AnnotationCommands : public CommandSession {
protected:
    // Collects by index what was appended since the count was read, so a test must take the size
    // before it runs the command.
    std::vector<const Entity*> added(size_t before) const {
        std::vector<const Entity*> out;
        for (size_t i = before; i < ed->doc.entities.size(); ++i) out.push_back(&std::as_const(ed->doc.entities)[i]);
        return out;
    }
};

TEST_F(AnnotationCommands, LeaderToTheRightAndToTheLeft) {
    const kz::DimStyle st = ed->doc.currentDimStyle();
    size_t before = ed->doc.entities.size();
    answer({"CHAMADA", "0,0", "10,5", "Marco"});
    std::vector<const Entity*> e = added(before);
    ASSERT_EQ(e.size(), 3u);
    EXPECT_EQ(e[0]->type, kz::EntPolyline);
    EXPECT_EQ(e[0]->layer, st.layer);
    const double w = kz::textWidth("Marco", st.textHeight);
    // The last leg runs under the whole text with one gap at either end, hence twice the gap plus
    // the text width.
    EXPECT_NEAR(e[0]->vertices[2].x, 10 + 2 * st.textGap + w, 1e-12);
    EXPECT_EQ(e[1]->type, kz::EntHatch);
    EXPECT_EQ(e[1]->text, "SOLID");
    EXPECT_EQ(e[1]->loops[0][0], (Vec2{0, 0}));
    EXPECT_EQ(e[2]->text, "Marco");
    EXPECT_NEAR(e[2]->vertices[0].x, 10 + st.textGap, 1e-12);
    EXPECT_NEAR(e[2]->vertices[0].y, 5 + st.textGap, 1e-12);

    before = ed->doc.entities.size();
    answer({"CHAMADA", "0,0", "-10,5", "Marco"});
    e = added(before);
    ASSERT_EQ(e.size(), 3u);
    EXPECT_NEAR(e[0]->vertices[2].x, -10 - (2 * st.textGap + w), 1e-12);
    // A text still reads left to right on this side, so it starts a full width back and ends one
    // gap short of the elbow at x = -10.
    EXPECT_NEAR(e[2]->vertices[0].x, -10 - (w + st.textGap), 1e-12);
    // No text, or the two points together: nothing.
    before = ed->doc.entities.size();
    answer({"CHAMADA", "0,0", "5,5", ""});
    answer({"CHAMADA", "1,1", "1,1", "x"});
    EXPECT_EQ(ed->doc.entities.size(), before);
}

TEST_F(AnnotationCommands, SlopeFromTypedHeights) {
    size_t before = ed->doc.entities.size();
    size_t from = mark();
    // A rise of 2 over 50 is 4 %, or 1 in 25, and atan(0.04) is 2.291 degrees.
    answer({"COTADECLIV", "0,0", "50,0", "100", "102"});
    std::vector<const Entity*> e = added(before);
    ASSERT_EQ(e.size(), 3u);
    EXPECT_EQ(e[0]->vertices[0].z, 102); // from the high point
    EXPECT_EQ(e[0]->vertices[1].x, 0);
    EXPECT_EQ(e[2]->text, "i = 4,00% (1:25,0)   dH = 2,000   L = 50,000");
    EXPECT_TRUE(printedSince(from, "Declividade 4,000% (2,291 graus), desnivel 2,000 em 50,000 m."));

    from = mark();
    // The sign follows the order of the points: from 102 down to 100 gives -2 over 50, while the
    // length stays positive.
    answer({"COTADECLIV", "50,0", "0,0", "102", "100"});
    EXPECT_TRUE(printedSince(from, "Declividade -4,000% (-2,291 graus), desnivel -2,000 em 50,000 m."));
    // Right to left the text is turned to read from left to right.
    EXPECT_NEAR(ed->doc.entities.items().back().rotation, 0, 1e-12);

    before = ed->doc.entities.size();
    from = mark();
    answer({"COTADECLIV", "0,0", "0,10", "5", "5"});
    e = added(before);
    // Level points have no high end to point from, so the text moves up to index 1, and the 1:n
    // part is dropped because 10 / 0 has no value.
    ASSERT_EQ(e.size(), 2u); // no arrowhead
    EXPECT_EQ(e[1]->text, "i = 0,00%   dH = 0,000   L = 10,000");
    EXPECT_TRUE(printedSince(from, "Declividade 0,000% (0,000 graus), desnivel 0,000 em 10,000 m."));
}

TEST_F(AnnotationCommands, AreaLabels) {
    const int32_t big = addPolyline({{0, 0, 0}, {200, 0, 0}, {200, 100, 0}, {0, 100, 0}}, true);
    // An open outline is measured as if closed: the triangle has 50 * 40 / 2 = 1000 m2, and its
    // perimeter of 154.03 includes the missing side of 64.03.
    const int32_t open = addPolyline({{0, 0, 0}, {50, 0, 0}, {50, 40, 0}}, false);
    const int32_t two = addPolyline({{0, 0, 0}, {5, 0, 0}}, false);
    const size_t from = mark();
    answer({"COTAAREA"});
    pick(big);
    EXPECT_TRUE(printedSince(from, "A = 20000,00 m2 (2,0000 ha)   P = 600,00 m"));
    pick(open);
    EXPECT_TRUE(printedSince(from, "A = 1000,00 m2   P = " + kz::formatComma(50 + 40 + std::hypot(50, 40), 2) + " m"));
    // Two vertices enclose nothing, so the pick is refused, but the command keeps waiting until
    // the empty line ends it.
    pick(two);
    EXPECT_TRUE(printedSince(from, "Escolha um contorno fechado."));
    EXPECT_EQ(running(), "COTAAREA");
    line("");
    EXPECT_EQ(running(), "");
    // The label sits on the centroid.
    const kz::DimStyle st = ed->doc.currentDimStyle();
    // Four back from the end belongs to the rectangle's label, centred on y = 50; the triangle's
    // centroid is at y = 13.33. The refused pick must add nothing, or this index would land
    // elsewhere.
    const Entity& a = std::as_const(ed->doc.entities)[ed->doc.entities.size() - 4];
    EXPECT_NEAR(a.vertices[0].y, 50 + 0.3 * st.textHeight, 1e-9);
}

} // namespace
} // namespace kztest
