/*
 * Checks the text box drawn beside the cursor while a command asks for input, along with the
 * dimension lines, tips and crosshair that go with it. Tests drive a drawing session with typed
 * lines and cursor moves, then either read the box's data from dynamicInputBox or record what
 * drawDynamicInput paints and search the recording for colours, texts and positions. Colours stand
 * for parts of the picture here, so changing one in the drawing code breaks the lookups. Two small
 * tests at the end of the first group need no session, as they call the field painter and the text
 * splitter directly.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <stdexcept>

#include "core/commands/snap/dynamic_input.h"
#include "core/host/process_state.h"
#include "core/ui/shell/tooltip.h"
#include "core/commands/api/step_machine.h"
#include "core/document/text/number_text.h"
#include "tests/commands/draw_fixture.h"

namespace kztest {
namespace {

using kz::Vec2;
constexpr double kPi = 3.14159265358979323846;
// UTF-8 bytes of the degree sign, written as escapes so that the comparison does not depend on the
// encoding the source is read in.
const std::string kDeg = "\xC2\xB0";

// Starts with polar tracking and dimension lines off, so a test that needs either switches it on
// itself. Settings changed in the middle of a test stay in force for the rest of it.
class DynamicInput : public DrawSession {
protected:
    void SetUp() override {
        DrawSession::SetUp();
        ed->polar = false;
        ed->dynDim = false;
    }
    // Answers the first prompt of LINHA so that the next point has a base. Distance and angle
    // fields are measured from that base; without one the step shows other fields.
    void lineFromOrigin() {
        line("LINHA");
        line("0;0");
    }
    kz::RecPainter overlay() {
        kz::RecPainter rec(measure);
        kz::drawDynamicInput(*ed, rec);
        return rec;
    }
    // Replaces the running command by a bare step machine with one step.
    void run(std::unique_ptr<kz::W> w) {
        // Ends the running command first. The new one is started through w before the move,
        // because w is null afterwards.
        key(kz::Key::Esc);
        w->start(*ed);
        ed->activeCommand = std::move(w);
        ed->updateSnap();
    }
    // The result points into rec, so the caller must keep the recording in a variable while using
    // it. Null means that no filled rectangle has that colour.
    static const kz::RecPainter::Op* firstFill(const kz::RecPainter& rec, uint32_t color) {
        for (const kz::RecPainter::Op& op : rec.ops())
            if (op.kind == kz::RecPainter::kFillRect && op.color == color) return &op;
        return nullptr;
    }
};

using Fields = std::vector<std::pair<std::string, std::string>>;

Fields fieldsOf(const kz::DynBox& box) {
    Fields out;
    for (const kz::DynField& f : box.fields) out.push_back({f.label, f.value});
    return out;
}

// With the base at the origin, a cursor at (0, 10) lies due north: azimuth 0, counted clockwise
// from north, but angle 90, counted from east. The three values of dynFormat give distance with
// azimuth, distance with angle, and east with north.
TEST_F(DynamicInput, FieldsFollowTheFormat) {
    lineFromOrigin();
    hover({0, 10});
    kz::DynBox box = kz::dynamicInputBox(*ed);
    ASSERT_TRUE(box.shown);
    EXPECT_EQ(box.prompt, "Proximo ponto [Desfazer]");
    EXPECT_EQ(box.header, "");
    EXPECT_EQ(fieldsOf(box), (Fields{{"Dist", "10.000"}, {"Az", "0d00'00.0\""}}));
    ed->dynFormat = 1;
    EXPECT_EQ(fieldsOf(kz::dynamicInputBox(*ed)), (Fields{{"Dist", "10.000"}, {"Ang", "90.00" + kDeg}}));
    ed->dynFormat = 2;
    // This stays set for the checks below, which is why the distance later reads 10.0 instead of
    // 10.000.
    ed->coordDec = 1;
    EXPECT_EQ(fieldsOf(kz::dynamicInputBox(*ed)), (Fields{{"E", "0.0"}, {"N", "10.0"}}));
    ed->dynFormat = 0;
    ed->angFormat = 1;
    // Due west of the base, so the azimuth is 270; angFormat 1 writes it in decimal degrees.
    hover({-10, 0});
    EXPECT_EQ(fieldsOf(kz::dynamicInputBox(*ed)), (Fields{{"Dist", "10.0"}, {"Az", "270.0000" + kDeg}}));
    ed->dynPrompt = false;
    EXPECT_EQ(kz::dynamicInputBox(*ed).prompt, "");
}

TEST_F(DynamicInput, TypedTextFillsTheFields) {
    lineFromOrigin();
    hover({0, 10});
    struct Row {
        const char* typed;
        Fields fields;
        int32_t active;
    };
    // The separator picks the labels, whatever the format setting: one "<" makes the second field
    // an angle, two an azimuth, "@" makes both offsets. A plain 12 has no separator, so the first
    // field stays active and the second keeps the value at the cursor.
    const Row rows[] = {
        {"12<", {{"Dist", "12"}, {"Ang", ""}}, 1},     {"12<<", {{"Dist", "12"}, {"Az", ""}}, 1},
        {"12<<45", {{"Dist", "12"}, {"Az", "45"}}, 1}, {"@3,4", {{"dE", "3"}, {"dN", "4"}}, 1},
        {"3;4", {{"E", "3"}, {"N", "4"}}, 1},          {"12", {{"Dist", "12"}, {"Az", "0d00'00.0\""}}, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.typed);
        ed->commandText.clear();
        type(r.typed);
        kz::DynBox box = kz::dynamicInputBox(*ed);
        EXPECT_EQ(fieldsOf(box), r.fields);
        EXPECT_EQ(box.active, r.active);
        EXPECT_TRUE(box.typed);
        // The first field is checked off once the second is being typed.
        EXPECT_EQ(hasPen(overlay(), 0xFF8CC800), r.active == 1);
    }
    // With dynComma off the separator no longer moves on to the second field: "12<" stays whole in
    // the first and the azimuth still follows the cursor.
    ed->dynComma = false;
    ed->commandText = "12<";
    EXPECT_EQ(fieldsOf(kz::dynamicInputBox(*ed)), (Fields{{"Dist", "12<"}, {"Az", "0d00'00.0\""}}));
}

TEST_F(DynamicInput, StepsWithoutABasePoint) {
    line("LINHA");
    hover({3, 4});
    EXPECT_EQ(fieldsOf(kz::dynamicInputBox(*ed)), (Fields{{"", ""}})) << "one empty field";
    // One typed character is enough to replace the single empty field by east and north; the 1
    // goes to east while north still shows the cursor's 4.
    type("1");
    EXPECT_EQ(fieldsOf(kz::dynamicInputBox(*ed)), (Fields{{"E", "1"}, {"N", "4.000"}}));
    ed->commandText.clear();
    key(kz::Key::Esc);
    line("PONTO");
    EXPECT_EQ(fieldsOf(kz::dynamicInputBox(*ed)), (Fields{{"E", "3.000"}, {"N", "4.000"}})) << "PONTO shows E and N";
    key(kz::Key::Esc);
    // Number and text steps have one field for what is typed.
    line("TEXTO");
    // These two answers bring TEXTO to its rotation prompt, a number step.
    line("0;0");
    line("2");
    type("30");
    kz::DynBox box = kz::dynamicInputBox(*ed);
    EXPECT_EQ(box.prompt, "Rotacao (graus) <0>");
    EXPECT_EQ(fieldsOf(box), (Fields{{"", "30"}}));
}

TEST_F(DynamicInput, LongPromptsAreCut) {
    struct Row {
        size_t length;
        std::string shown;
    };
    // The limit is 48 bytes including the dots, so 49 bytes lose four letters to make room for
    // three dots, while exactly 48 pass unchanged.
    const Row rows[] = {
        {60, std::string(45, 'p') + "..."}, // cut to the same 48 bytes, ending in "..." as every cut text
        {49, std::string(45, 'p') + "..."},
        {48, std::string(48, 'p')},
    };
    hover({0, 0});
    for (const Row& r : rows) {
        auto w = std::make_unique<kz::W>();
        // The handler answers kStay, so the bare step remains the current one while its prompt is
        // read.
        w->addP(std::string(r.length, 'p'), [](kz::Editor&, const kz::Input&) { return kz::kStay; });
        run(std::move(w));
        EXPECT_EQ(kz::dynamicInputBox(*ed).prompt, r.shown) << r.length;
    }
}

// The two cursors, 20 and 30 units from the base, fall on either side of the limit; the exact
// limit is not tested. Below it the full box is drawn, above it the values move to the dimension
// lines and the box keeps just the prompt.
TEST_F(DynamicInput, DimensionsNeedMoreThan24Pixels) {
    ed->dynDim = true;
    lineFromOrigin();
    hover({20, 0});
    kz::RecPainter rec = overlay();
    EXPECT_FALSE(hasPen(rec, 0xDCDCAA78));
    EXPECT_TRUE(hasFill(rec, 0x5A000000)) << "the full box with its shadow";

    hover({30, 0});
    kz::RecPainter dims = overlay();
    EXPECT_TRUE(hasPen(dims, 0xDCDCAA78));
    EXPECT_FALSE(hasFill(dims, 0x5A000000)) << "the box shrinks to the prompt";
    std::vector<std::string> shown = texts(dims);
    auto has = [&](const std::string& t) { return std::find(shown.begin(), shown.end(), t) != shown.end(); };
    EXPECT_TRUE(has("30.000"));
    // The cursor is due east of the base, a quarter turn clockwise from north.
    EXPECT_TRUE(has(kz::formatAzimuth(kPi / 2)));
    EXPECT_TRUE(has("Proximo ponto [Desfazer]   \xE2\x96\xBC"));

    // Typed text replaces the values of the boxes.
    ed->commandText = "12<";
    shown = texts(overlay());
    EXPECT_TRUE(has("12"));
    EXPECT_FALSE(has("30.000"));

    // Rectangles are measured along both axes, outside the rectangle.
    ed->commandText.clear();
    // Renaming the running LINHA is enough to get the rectangle's dimensions, since the drawing
    // goes by the command's name, and it keeps the base at the origin. At (30, 40) the sides read
    // 30 and 40, where a line would show its length of 50.
    ed->activeCommand->name = "RETANGULO";
    hover({30, 40});
    shown = texts(overlay());
    EXPECT_TRUE(has("30.000"));
    EXPECT_TRUE(has("40.000"));

    ed->dynFormat = 2;
    EXPECT_FALSE(hasPen(overlay(), 0xDCDCAA78)) << "not with east and north fields";
}

// A base point far beyond the screen has no usable screen position: its dimensions are left out
// and nothing drawn carries a coordinate that is not a number. At a scale of 1e300 its position
// is infinite, and the sweep of the angle would not be a number.
TEST_F(DynamicInput, DimensionsOfABasePointOffTheScreenRange) {
    ed->dynDim = true;
    ed->ortho = true;
    line("LINHA");
    line("9.9e9,9.9e9"); // as far as a typed point goes
    // Without a base there would be no dimension lines anyway, and the checks below would pass
    // without testing the range.
    ASSERT_TRUE(ed->activeCommand && ed->activeCommand->hasBase);
    // 9.9e9 times 1e290 is 9.9e299, huge but still finite; times 1e300 it is 9.9e309, past the
    // largest double of about 1.8e308, and becomes infinite. Both cases have to be caught.
    for (double scale : {1e290, 1e300}) {
        SCOPED_TRACE(scale);
        ed->viewScale = scale;
        for (Vec2 at : {Vec2{30, 40}, Vec2{-300, 5}, Vec2{0, 0}}) {
            hover(at);
            kz::RecPainter rec = overlay();
            EXPECT_FALSE(hasPen(rec, 0xDCDCAA78)) << "no dimension lines";
            for (const kz::RecPainter::Op& op : rec.ops()) {
                EXPECT_TRUE(std::isfinite(op.a) && std::isfinite(op.b) && std::isfinite(op.c) && std::isfinite(op.d))
                    << "operation " << op.kind;
                for (Vec2 q : op.points)
                    EXPECT_TRUE(std::isfinite(q.x) && std::isfinite(q.y)) << "operation " << op.kind;
            }
        }
    }
}

TEST_F(DynamicInput, SelectionStepsShowOnlyThePickBox) {
    auto w = std::make_unique<kz::W>();
    w->addSel();
    run(std::move(w));
    hover({0, 0});
    EXPECT_FALSE(kz::dynamicInputBox(*ed).shown);
    kz::RecPainter rec = overlay();
    EXPECT_FALSE(hasFill(rec, 0xEC211A16));
    EXPECT_FALSE(hasFill(rec, 0xFFFFFFFF)) << "no centre dot";
    // The pick box is recognised by its pen, colour and width 1.2 together, as the recording keeps
    // pen changes as operations of their own.
    bool pickBox = false;
    for (const kz::RecPainter::Op& op : rec.ops())
        pickBox = pickBox || (op.kind == kz::RecPainter::kSetPen && op.color == 0xFFF2EEEB && op.a == 1.2);
    EXPECT_TRUE(pickBox);
}

// The box normally stands 22 pixels right of and 24 below the cursor. Where it would not fit it
// moves to the other side; those rows check just that its far edge stops short of the cursor,
// because the offset there depends on the box's size.
TEST_F(DynamicInput, BoxFlipsNearTheRightAndBottomEdges) {
    line("LINHA");
    kz::Box area = ed->drawingArea();
    struct Row {
        const char* where;
        Vec2 cursor;
        bool left, above;
    };
    const Row rows[] = {
        {"middle", {(area.xmin + area.xmax) / 2, (area.ymin + area.ymax) / 2}, false, false},
        {"right edge", {area.xmax - 20, (area.ymin + area.ymax) / 2}, true, false},
        {"bottom edge", {(area.xmin + area.xmax) / 2, area.ymax - 20}, false, true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.where);
        // Moves the mouse in screen pixels, the unit of the drawing area, whereas hover takes
        // drawing coordinates.
        ed->mouseMove(r.cursor.x, r.cursor.y);
        kz::RecPainter rec = overlay();
        const kz::RecPainter::Op* box = firstFill(rec, 0xEC211A16);
        ASSERT_TRUE(box);
        if (r.left) EXPECT_LT(box->a + box->c, r.cursor.x);
        else EXPECT_DOUBLE_EQ(box->a, r.cursor.x + 22);
        if (r.above) EXPECT_LT(box->b + box->d, r.cursor.y);
        else EXPECT_DOUBLE_EQ(box->b, r.cursor.y + 24);
    }
}

TEST_F(DynamicInput, TipWhenDynamicInputIsOff) {
    ed->dyn = false;
    ed->polar = true;
    lineFromOrigin();
    Vec2 c{50 * std::cos(31 * kPi / 180), 50 * std::sin(31 * kPi / 180)};
    hover(c);
    // The cursor is 50 away at 31 degrees and is pulled to the 30 degree ray. The distance shown
    // is the projection on that ray, 50 times the cosine of 1 degree, or 49,992.
    double d = 50 * std::cos(kPi / 180);
    EXPECT_EQ(texts(overlay()), std::vector<std::string>{"Polar: " + kz::formatComma(d, 3) + " < 30" + kDeg});
    // Polar tracking is still on, so this also shows that ortho takes precedence. The point (40,
    // 3) is projected on the east axis and gives 40.
    ed->ortho = true;
    hover({40, 3});
    EXPECT_EQ(texts(overlay()), std::vector<std::string>{"Orto: 40,000 < 0" + kDeg});
}

TEST_F(DynamicInput, CrosshairAndAngleTexts) {
    line("LINHA");
    hover({0, 0});
    kz::RecPainter rec = overlay();
    EXPECT_TRUE(hasFill(rec, 0xFFFFFFFF)) << "the centre dot of a point step";
    EXPECT_FALSE(hasPen(rec, 0x6E9696EB));
    ed->cursor2 = 100;
    EXPECT_TRUE(hasPen(overlay(), 0x6E9696EB)) << "lines across the whole drawing area";

    ed->angFormat = 1;
    // A negative angle is brought into the range 0 to 360 before it is written.
    EXPECT_EQ(kz::angleText(*ed, -kPi / 2), "270.0000" + kDeg);
    ed->angFormat = 0;
    EXPECT_EQ(kz::angleText(*ed, kPi / 2), kz::formatAzimuth(kPi / 2));
}

// Checks go by position in the recording: background at 0, text at 3, caret at 4. Two characters
// need 0.6 * 11.5 * 2 + 14 = 27.8, so the minimum of 46 applies and the field, centred on x = 100,
// starts at 77. Nine characters need 76.1 and exceed the minimum.
TEST(DynamicField, TypedTextIsWhiteWithACaret) {
    MeasurePainter measure;
    kz::RecPainter rec(measure);
    kz::drawDynamicField(rec, {100, 50}, "12", true, true);
    const auto& ops = rec.ops();
    ASSERT_GE(ops.size(), 5u);
    EXPECT_EQ(ops[0].color, 0xF548280Eu);
    EXPECT_DOUBLE_EQ(ops[0].c, 46) << "at least 46 wide";
    EXPECT_DOUBLE_EQ(ops[0].d, 19);
    EXPECT_DOUBLE_EQ(ops[0].a, 100 - 23);
    EXPECT_EQ(ops[3].kind, kz::RecPainter::kText);
    EXPECT_EQ(ops[3].color, 0xFFFFFFFFu);
    EXPECT_EQ(ops[4].color, 0xFFF2EEEBu) << "caret";

    kz::RecPainter idle(measure);
    kz::drawDynamicField(idle, {100, 50}, "123456789", false, false);
    EXPECT_EQ(idle.ops()[0].color, 0xEB2C231Eu);
    EXPECT_DOUBLE_EQ(idle.ops()[0].c, 0.6 * 11.5 * 9 + 14);
    EXPECT_EQ(idle.ops().back().color, 0xFFE6DED7u) << "no caret";
}

// A leading "@" is dropped and "<<" counts as one separator. Later separators stay in the second
// part, as in "4,5"; with none, the whole text is the first part and cut is false.
TEST(TypedParts, SplitAtTheFirstSeparator) {
    kz::TypedParts p = kz::splitTyped("@12<<30");
    EXPECT_EQ(p.first, "12");
    EXPECT_EQ(p.second, "30");
    EXPECT_TRUE(p.cut);
    p = kz::splitTyped("3;4,5");
    EXPECT_EQ(p.first, "3");
    EXPECT_EQ(p.second, "4,5");
    p = kz::splitTyped("7");
    EXPECT_FALSE(p.cut);
    EXPECT_EQ(p.first, "7");
}

} // namespace
} // namespace kztest

namespace kztest {
namespace {

// While a window of the platform is up (a file dialog, a question box) the cursor is over it:
// the box by the cursor does not stand there still saying the prompt before it (SIGEF's "Tipo de
// limite ..." while its model is chosen), nor the snap marker with its tip, nor the polar tip,
// nor a hovered region's tooltip; all come back when it closes, a cancelled dialog and one left
// by an exception too. The file dialog's title is what the command line says meanwhile.
TEST_F(DynamicInput, NothingStandsByTheCursorWhileAWindowOfThePlatformIsUp) {
    auto asking = std::make_unique<kz::W>();
    // The step keeps a pointer to this string, so it must outlive the command.
    std::string limit;
    asking->addTextLine("Tipo de limite (codigo do Manual Tecnico do INCRA)", &limit);
    run(std::move(asking));
    hover({3, 4});
    // The cases run in order in one session and build on each other's state. The first needs no
    // setup because its command is already running.
    struct Case {
        const char* what;
        std::function<void()> set;
        std::function<bool()> shown;
    } cases[] = {
        {"the dynamic-input box", [] {}, [&] { return kz::dynamicInputBox(*ed).shown && !texts(overlay()).empty(); }},
        {"the snap marker and its tip",
         [&] {
             key(kz::Key::Esc);
             addSegment({0, 0}, {20, 0});
             line("LINHA");
             hover({0.5, 0.5});
         },
         [&] {
             const std::vector<std::string> shown = texts(overlay());
             return ed->snapEngine.kind == 1 &&
                 std::find(shown.begin(), shown.end(), "Extremidade") != shown.end();
         }},
        {"the polar tip",
         [&] {
             key(kz::Key::Esc);
             // With the box off, the polar tip is what puts text in the overlay; otherwise the
             // box's own text would satisfy the check.
             ed->dyn = false;
             ed->polar = true;
             lineFromOrigin();
             hover({50 * std::cos(31 * kPi / 180), 50 * std::sin(31 * kPi / 180)}); // near the 30 degrees
         },
         [&] { return !texts(overlay()).empty(); }},
        {"a region's tooltip",
         [&] {
             key(kz::Key::Esc);
             ed->hitRegions.push_back(kz::HitRegion{0, 0, 2000, 2000, "qualquer", "Uma dica"});
             // Marks the region as hovered by its index, without a mouse move.
             ed->hoveredHit = int32_t(ed->hitRegions.size()) - 1;
         },
         [&] {
             kz::RecPainter rec(measure);
             kz::drawTooltip(*ed, rec);
             return !texts(rec).empty();
         }},
    };
    const std::string title = "Modelo oficial do SIGEF para preencher (Cancelar = nao usar)";
    for (const Case& c : cases) {
        c.set();
        for (const char* window : {"file dialog", "question box"}) {
            SCOPED_TRACE(std::string(c.what) + ", " + window);
            const bool file = window[0] == 'f';
            EXPECT_TRUE(c.shown()) << "before the window";
            {
                // The window counts as up for as long as this object lives, so the closing brace
                // ends it. The question box passes an empty title, which leaves fileDialogAsking
                // empty.
                const kz::PlatformWindowScope up(file ? title : std::string());
                EXPECT_TRUE(kz::platformWindowUp());
                EXPECT_EQ(kz::processState().fileDialogAsking, file ? title : std::string());
                EXPECT_FALSE(c.shown()) << "while the window is up";
            }
            EXPECT_TRUE(c.shown()) << "after it closed";
            // Unwinding destroys the scope before the handler runs, so the state must already be
            // restored by the checks after it.
            try {
                const kz::PlatformWindowScope up(file ? title : std::string());
                throw std::runtime_error("while it was up");
            } catch (const std::runtime_error&) {}
            EXPECT_FALSE(kz::platformWindowUp());
            EXPECT_EQ(kz::processState().fileDialogAsking, "");
            EXPECT_TRUE(c.shown()) << "after an exception left it";
        }
    }
}

} // namespace
} // namespace kztest
