/*
 * Runs the move, copy, rotate, scale, mirror and erase commands through typed answers and clicks,
 * then checks the geometry, the selection, the printed messages and the undo stack. The tests
 * share a drawing of two short parallel lines to edit and a distant one that must stay put. The
 * main test crosses a table of commands with four ways of selecting, then undoes and redoes each
 * result. The others cover results too large for a double, answers that change nothing, records
 * tied to an alignment, groups of copies and previews. Tests that loop over cases either rebuild
 * the session by hand or rely on each case leaving it untouched.
 */
#include <algorithm>
#include <functional>

#include "tests/commands/edit/edit_fixture.h"
#include "core/document/model/document.h"
#include "core/document/model/owned_objects.h"
#include "core/document/editor/doc_tab.h"

namespace kztest {
namespace {

using kz::Vec2;

class Transform : public EditSession {
protected:
    void SetUp() override {
        EditSession::SetUp();
        a = addSegment({0, 0}, {10, 0});
        b = addSegment({0, 5}, {10, 5});
        far = addSegment({100, 100}, {110, 100});
    }
    // Runs the command with a and b selected the given way.
    void start(const std::string& command, Pick how) {
        // The selection has to be in place before the command name is typed, because the command
        // looks at it when it starts and then skips its own selection step.
        if (how == Pick::Preselected) ed->selection = {a, b};
        line(command);
        if (how == Pick::Clicked) {
            click({5, 0});
            click({5, 5});
        } else if (how == Pick::Window) {
            // Left to right around both lines: x from -1 to 11 and y from -1 to 6 hold them
            // completely, while the far line at (100, 100) stays outside.
            click({-1, -1});
            click({11, 6});
        } else if (how == Pick::Crossing) {
            // Right to left, covering only x from 5 to 9, so neither line is wholly inside. They
            // are taken just because the box crosses them.
            click({9, 6});
            click({5, -1});
        }
        // Enter closes the selection step. A preselected run has no such step, and there an extra
        // Enter would count as an answer to the command's next question.
        if (how != Pick::Preselected) line("");
    }
    size_t lines() const { return entitiesOfType(kz::EntLine).size(); }

    int32_t a = 0, b = 0, far = 0;
};

// One row of the table. The answers are typed once the selection is settled, with an empty string
// standing for Enter, and the check runs on the result before anything is undone.
struct TransformCase {
    const char* name;
    const char* command;
    std::vector<std::string> answers;
    size_t undoSteps; // snapshots the whole command pushes
    // The lambdas capture the fixture, not the ids, so they read the a, b and far that the latest
    // SetUp assigned.
    std::function<void()> check;
};

TEST_F(Transform, EachCommandWithEachKindOfSelectionUndoesAsOneStep) {
    const std::vector<TransformCase> cases = {
        {"move",
         "MOVER",
         {"0,0", "5,5"},
         1,
         [this] {
             // The displacement is second point minus base, (5, 5): the start of a goes from (0,
             // 0) to (5, 5) and the end of b from (10, 5) to (15, 10).
             EXPECT_TRUE(near(vertex(a, 0), {5, 5}));
             EXPECT_TRUE(near(vertex(b, 1), {15, 10}));
             EXPECT_TRUE(ed->selection.empty());
         }},
        {"copy three times",
         "CO",
         {"0,0", "0,20", "0,40", "0,60", ""},
         3,
         [this] {
             // Three original lines plus two copies for each of three placements make 9. The last
             // copy is that of b, whose start (0, 5) moved by 60 gives (0, 65); adding up the
             // displacements would give 125 instead.
             EXPECT_EQ(lines(), 9u);
             EXPECT_TRUE(near(vertex(a, 0), {0, 0})) << "the sources stay";
             EXPECT_TRUE(near(ed->doc.entities.back().vertices[0].xy(), {0, 65})) << "copies go from the sources";
             EXPECT_EQ(ed->selection.size(), 2u) << "the sources stay selected";
         }},
        {"rotate",
         "RO",
         {"0,0", "90"},
         1,
         [this] {
             EXPECT_TRUE(near(vertex(a, 1), {0, 10}));
             EXPECT_EQ(lastLine(), "Rotacionado 90,0000 graus.");
         }},
        {"rotate copies",
         "ROTACIONAR",
         {"0,0", "c", "90"},
         1,
         [this] {
             EXPECT_EQ(lines(), 5u);
             EXPECT_TRUE(near(vertex(a, 1), {10, 0}));
             EXPECT_EQ(lastLine(), "Rotacionado 90,0000 graus (copia).");
             EXPECT_TRUE(ed->selection.empty());
         }},
        {"rotate by typed reference",
         "RO",
         {"0,0", "R", "30", "120"},
         1,
         [this] {
             // The turn is the new angle minus the reference, 120 - 30 = 90, so the end of a lands
             // where a typed 90 would put it.
             EXPECT_TRUE(near(vertex(a, 1), {0, 10}, 1e-9));
         }},
        {"scale by a decimal comma",
         "ESCALA",
         {"0,0", "1,5"},
         1,
         [this] {
             EXPECT_TRUE(near(vertex(a, 1), {15, 0})) << "1,5 is a factor, not the point (1, 5)";
             EXPECT_TRUE(near(vertex(b, 0), {0, 7.5}));
         }},
        {"scale refuses 0 and negatives",
         "SC",
         {"0,0", "0", "-2", "2"},
         1,
         [this] {
             // The command keeps asking after 0 and -2 and takes only the 2, which brings x from
             // 10 to 20. Had -2 been accepted, the end would be at -20.
             EXPECT_TRUE(near(vertex(a, 1), {20, 0}));
         }},
        {"mirror in place",
         "ESPELHAR",
         {"0,-1", "10,-1", "s"},
         1,
         [this] {
             // Mirroring about y = -1 turns y into -2 - y, so 0 becomes -2 and 5 becomes -7. The
             // answer "s" replaces the sources, which keeps the count at 3.
             EXPECT_EQ(lines(), 3u);
             EXPECT_TRUE(near(vertex(a, 0), {0, -2}));
             EXPECT_TRUE(near(vertex(b, 0), {0, -7}));
         }},
        {"mirror keeping the sources",
         "MI",
         {"0,-1", "10,-1", ""},
         1,
         [this] {
             // Enter at the last question keeps the sources, so two mirrored copies join the three
             // lines.
             EXPECT_EQ(lines(), 5u);
             EXPECT_TRUE(near(vertex(a, 0), {0, 0}));
             EXPECT_TRUE(near(ed->doc.entities.back().vertices[0].xy(), {0, -7}));
         }},
        {"erase",
         "APAGAR",
         {},
         1,
         [this] {
             EXPECT_EQ(lines(), 1u);
             EXPECT_EQ(lastLine(), "2 objeto(s) apagado(s).");
         }},
    };
    for (const TransformCase& c : cases)
        for (Pick how : {Pick::Preselected, Pick::Clicked, Pick::Window, Pick::Crossing}) {
            SCOPED_TRACE(std::string(c.name) + ", " + pickName(how));
            // GoogleTest calls SetUp once per test, so each combination gets a fresh session by
            // hand. Tearing down first pairs with the SetUp already made, and the last SetUp is
            // left for the framework to tear down.
            TearDown();
            SetUp();
            const kz::Document before = ed->doc;
            start(c.command, how);
            // Erase asks nothing after the selection, so it has already finished here and there is
            // no pending selection to count.
            if (ed->activeCommand) {
                EXPECT_EQ(ed->selection.size(), 2u) << "the far line is not taken";
            }
            answer(c.answers);
            EXPECT_FALSE(ed->activeCommand) << prompt();
            // Fatal on purpose: the undo and redo loops below step exactly this many times, so
            // with another depth their comparisons would mean nothing.
            ASSERT_EQ(ed->undoStack.size(), c.undoSteps);
            EXPECT_TRUE(near(vertex(far, 0), {100, 100}));
            c.check();
            const kz::Document after = ed->doc;
            for (size_t k = 0; k < c.undoSteps; ++k) ed->undo();
            EXPECT_EQ(ed->doc.entities.size(), before.entities.size());
            // Objects are compared by index, so undo must restore their order as well as their
            // places. The second bound is needed because the size check above does not stop the
            // test.
            for (size_t i = 0; i < before.entities.size() && i < ed->doc.entities.size(); ++i)
                EXPECT_TRUE(near(ed->doc.entities[i].vertices[0].xy(), before.entities[i].vertices[0].xy()));
            // Redo is judged by the second vertex, since the first vertex of a lies on the base
            // point of the rotations and scalings and would not show whether they were applied
            // again.
            for (size_t k = 0; k < c.undoSteps; ++k) ed->redo();
            ASSERT_EQ(ed->doc.entities.size(), after.entities.size());
            for (size_t i = 0; i < after.entities.size(); ++i)
                EXPECT_TRUE(near(ed->doc.entities[i].vertices[1].xy(), after.entities[i].vertices[1].xy()));
        }
}

// A transform whose result would leave the range of numbers is refused: nothing changes, no undo
// step is taken, and the command says why. Typed numbers keep to the program's range, so only
// objects already far out (or a factor that multiplies them past it) can get there; a typed
// displacement past the range is refused before it reaches the transform.
TEST_F(Transform, ATransformWithAnInfiniteResultIsRefused) {
    struct Case {
        const char* name;
        kz::Vec2 at;                      // where line a is put first
        std::vector<std::string> answers; // after the command name
        const char* says;                 // what the line that says why holds
    };
    // A double ends near 1.8e308. Scaling gives 1e300 * 1e9 = 1e309, and turning (1.5e308,
    // 1.5e308) by 45 degrees gives y of about 2.1e308. The mirror line is y = x, so the exact
    // image of its point would still fit, yet a refusal is expected there too.
    const Case cases[] = {
        {"scale a far line by 1e9", {1e300, 0}, {"ESCALA", "0,0", "1e9"}, kz::kTransformNotFiniteText},
        {"move by a typed point past the range", {0, 0}, {"MOVER", "0,0", "1e308,0"},
         "fora do intervalo: "},
        {"copy by a typed point past the range", {0, 0}, {"COPIAR", "0,0", "1e308,0", ""},
         "fora do intervalo: "},
        {"rotate a far line by 45 degrees", {1.5e308, 1.5e308}, {"ROTACIONAR", "0,0", "45"},
         kz::kTransformNotFiniteText},
        {"mirror a far line", {1.7e308, 1.7e308}, {"ESPELHAR", "0,0", "10,10", "s"},
         kz::kTransformNotFiniteText},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        kz::Entity* e = ed->doc.findEntity(a);
        // At 1e300 and beyond, adding 10 is lost to rounding, so both vertices hold the same x.
        e->vertices = {{c.at.x, c.at.y, 0}, {c.at.x + 10, c.at.y, 0}};
        const std::vector<kz::Vec3> before = e->vertices;
        const size_t entities = ed->doc.entities.size();
        ed->selection = {a};
        answer(c.answers);
        key(kz::Key::Esc);
        const std::string says = c.says;
        // The whole history is searched, not just its last line, because answers echoed after the
        // refusal can follow the message.
        EXPECT_TRUE(std::any_of(ed->history.begin(), ed->history.end(),
                                [&](const std::string& line) { return line.find(says) != std::string::npos; }))
            << says;
        EXPECT_TRUE(ed->undoStack.empty());
        EXPECT_EQ(ed->doc.entities.size(), entities);
        EXPECT_EQ(ed->doc.findEntity(a)->vertices, before);
    }

    // Two scalings by 1e9 of a line at 1e295: the first is fine, the second would reach infinity.
    TearDown();
    SetUp();
    // The first scaling gives 1e295 * 1e9 = 1e304, which fits; the second would need 1e313.
    ed->doc.findEntity(a)->vertices = {{1e295, 0, 0}, {1e295 + 10, 0, 0}};
    ed->selection = {a};
    answer({"ESCALA", "0,0", "1e9"});
    ASSERT_EQ(ed->undoStack.size(), 1u);
    const kz::Vec2 scaled = vertex(a, 0);
    ed->selection = {a};
    answer({"ESCALA", "0,0", "1e9"});
    key(kz::Key::Esc);
    // The single step left belongs to the first scaling, and the exact comparison below shows that
    // the refused one did not touch its result.
    EXPECT_EQ(ed->undoStack.size(), 1u);
    EXPECT_TRUE(printed(kz::kTransformNotFiniteText));
    EXPECT_EQ(vertex(a, 0).x, scaled.x);
}

// Typed "0,0" at an angle step is the number 0 (the decimal comma): reference points are clicked.
// Erasing an alignment, by APAGAR or by cutting it, forgets the records of what was drawn for it;
// undo brings them back.
TEST_F(Transform, ErasingAnAlignmentForgetsItsRecords) {
    for (const char* command : {"APAGAR", "cut"}) {
        TearDown();
        SetUp();
        kz::Alignment al;
        al.name = "EIXO-1";
        ed->doc.alignments.push_back(al);
        // The owner key is built from the alignment's id, so ids have to be assigned before it is
        // read.
        ed->doc.assignIds();
        const int32_t id = ed->doc.alignments[0].id;
        const std::string key = kz::alignmentOwnerKey(kz::kProfileOwnerKind, id);
        kz::setOwnedObjectIds(ed->doc, key, {a});
        // The selection mixes an alignment with an ordinary line. Line a is recorded as drawn for
        // the alignment but is not selected, so it must survive.
        ed->selection = {id, b};
        if (std::string(command) == "cut") ed->copySelectionToClipboard({0, 0}, true);
        else line(command);
        EXPECT_TRUE(ed->doc.alignments.empty()) << command;
        EXPECT_FALSE(kz::hasOwnedObjects(ed->doc, key)) << command;
        EXPECT_NE(ed->doc.findEntity(a), nullptr) << command << ": what it drew stays";
        ed->undo();
        EXPECT_TRUE(kz::hasOwnedObjects(ed->doc, key)) << command;
    }
}

TEST_F(Transform, RotateByClickedReferencePoints) {
    ed->selection = {a, b};
    answer({"GIRAR", "0,0", "R"});
    click({0, 0});
    EXPECT_EQ(prompt(), "Segundo ponto da referencia");
    EXPECT_TRUE(preview({1, 1}).ops().size() > 0);
    // This point is 10 units from the first at 30 degrees. The last click, seen from the base,
    // lies at 120 degrees, so the turn is 90.
    click({8.660254037844387, 5});
    EXPECT_EQ(prompt(), "Novo angulo (clique a nova direcao ou digite o valor)");
    EXPECT_TRUE(near(ed->activeCommand->base, {0, 0})) << "the base point again";
    click({-5, 8.660254037844387});
    EXPECT_FALSE(ed->activeCommand);
    EXPECT_TRUE(near(vertex(a, 1), {0, 10}, 1e-6));
    EXPECT_EQ(lastLine(), "Rotacionado 90,0000 graus.");
}

// A turn of zero (typed "-0", a whole turn, a new angle equal to the reference) or a factor of 1
// leaves every object where it is: the line says so with a plain 0, and no undo step is taken.
TEST_F(Transform, AnswersThatChangeNothingTakeNoUndoStep) {
    // The cases share one session without a reset, which works only while each of them leaves the
    // drawing and the undo stack as they were.
    struct Case {
        std::vector<std::string> answers;
        const char* printed; // nullptr: the command prints nothing of its own
    };
    const Case cases[] = {
        {{"ROTACIONAR", "3,4", "-0"}, "Rotacionado 0,0000 graus."},
        {{"ROTACIONAR", "3,4", "-0d0'0\""}, "Rotacionado 0,0000 graus."},
        {{"ROTACIONAR", "3,4", "360"}, "Rotacionado 360,0000 graus."},
        {{"ROTACIONAR", "3,4", "R", "30", "30"}, "Rotacionado 0,0000 graus."},
        {{"ESCALA", "3,4", "1"}, nullptr},
        {{"ESCALA", "3,4", "1,0"}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answers[0] + " " + c.answers.back());
        const kz::Document before = ed->doc;
        ed->selection = {a, b};
        const size_t from = ed->history.size();
        answer(c.answers);
        EXPECT_FALSE(ed->activeCommand);
        EXPECT_TRUE(ed->undoStack.empty());
        EXPECT_FALSE(ed->modified);
        for (size_t i = 0; i < before.entities.size(); ++i)
            for (size_t k = 0; k < 2; ++k) {
                // Compared exactly, not with near(): a whole turn put through sine and cosine
                // would leave a residue around 1e-16, and that already counts as a change.
                EXPECT_EQ(ed->doc.entities[i].vertices[k].x, before.entities[i].vertices[k].x);
                EXPECT_EQ(ed->doc.entities[i].vertices[k].y, before.entities[i].vertices[k].y);
            }
        if (c.printed) EXPECT_EQ(lastLine(), c.printed);
        else EXPECT_EQ(ed->history.size(), from + c.answers.size()) << "only the echoed answers: " << lastLine();
    }
    // A copy at a turn of zero still makes its copies.
    ed->selection = {a};
    answer({"ROTACIONAR", "3,4", "C", "-0"});
    EXPECT_EQ(lines(), 4u);
    EXPECT_EQ(ed->undoStack.size(), 1u);
    EXPECT_EQ(lastLine(), "Rotacionado 0,0000 graus (copia).");
}

TEST_F(Transform, AnEnterOrAnUnreadableAnswerChangesNothing) {
    ed->selection = {a, b};
    line("M");
    line("0,0");
    EXPECT_EQ(prompt(), "Segundo ponto");
    line("");
    EXPECT_FALSE(ed->activeCommand);
    EXPECT_TRUE(near(vertex(a, 0), {0, 0}));
    EXPECT_TRUE(ed->undoStack.empty());

    ed->selection = {a};
    line("RO");
    line("0,0");
    // Text that cannot be read as an angle leaves the command at the same question, and C then
    // only switches copying on, so Esc still finds nothing to undo.
    line("xyz");
    EXPECT_EQ(prompt(), "Angulo de rotacao (graus) [Referencia/Copiar]");
    line("C");
    EXPECT_EQ(prompt(), "Angulo de rotacao (graus) [Referencia/Copiar] <copiando>");
    key(kz::Key::Esc);
    EXPECT_TRUE(ed->undoStack.empty());
}

TEST_F(Transform, CopiesOfAGroupGetOneNewGroupPerPlacement) {
    const int32_t g = ed->doc.addGroup("MURO", true);
    ed->doc.findEntity(a)->group = g;
    ed->doc.findEntity(b)->group = g;
    ed->selection = {a, b};
    answer({"COPIAR", "0,0", "20,0", "40,0", ""});
    std::vector<int32_t> groups;
    for (const kz::Entity& e : ed->doc.entities) groups.push_back(e.group);
    // Entities 0 to 2 are the originals, 3 and 4 the copies of the first placement, 5 and 6 those
    // of the second.
    ASSERT_EQ(groups.size(), 7u);
    EXPECT_EQ(groups[3], groups[4]) << "copies of one placement share a group";
    EXPECT_NE(groups[3], groups[5]) << "the next placement makes another";
    EXPECT_NE(groups[3], g);
    EXPECT_EQ(ed->doc.groups[groups[3]], "MURO (copia)");
}

TEST_F(Transform, PreviewsFollowTheCursor) {
    ed->selection = {a};
    answer({"MOVER", "0,0"});
    // The end of a at (10, 0) moved by (3, 4) is (13, 4). The painter records screen positions,
    // hence the conversion.
    EXPECT_TRUE(touches(preview({3, 4}), screen({13, 4}))) << "the selection drawn moved by cursor - base";
    key(kz::Key::Esc);

    ed->selection = {a};
    answer({"ESPELHAR", "0,0"});
    // A cursor 1e-12 from the first point gives no usable direction, so nothing may be drawn.
    EXPECT_TRUE(preview({1e-12, 0}).ops().empty()) << "no mirror line yet";
    EXPECT_FALSE(preview({0, 10}).ops().empty());
}

} // namespace
} // namespace kztest
