/*
 * Drives modal dialogs, cached panels and interface actions through a test editor and checks the
 * state they leave. Most tests push a form on the editor's dialog stack, send it action strings,
 * keys or mouse presses, then read the field values, the stack's depth and a log written by the
 * form's callbacks. Hit regions come from painting, so a test that looks one up or clicks on it
 * paints first, while an action string needs no frame. The later tests watch which panel images a
 * frame draws again and how a change made by a callback enters the undo history.
 */
#include "core/commands/api/dialog.h"
#include "core/commands/api/key.h"
#include "core/document/editor/editor.h"
#include "core/document/editor/undo_snapshot.h"
#include "core/document/model/document.h"
#include "core/document/model/entity.h"
#include "core/paint/recording_painter.h"
#include "core/document/editor/inline_edit_state.h"
#include "tests/ui/panels/panel_support.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace kz::test {
namespace {

// Builds the form that most dialog tests share. Its callbacks hold log by reference, so the vector
// must be alive whenever one of them runs. The order of the fields is part of the contract: tests
// address them by index, as in "dlg:dd:3" for Lista or "dlg:f:6" for Arquivo, so a field added
// before the end shifts those numbers.
std::unique_ptr<Dialog> sampleForm(std::vector<std::string>& log) {
    auto d = std::make_unique<Dialog>();
    d->title = "Teste";
    d->fields.push_back(numberField("Altura", 2.5));
    d->fields.push_back(textField("Nome", "abc"));
    d->fields.push_back(choiceField("Modo", {"A", "B"}, "A"));
    d->fields.push_back(choiceField("Lista", {"um", "dois", "tres", "quatro", "cinco"}, "dois"));
    d->fields.push_back(checkField("Ligado", false));
    d->fields.push_back(colorField("Cor", 3));
    DialogField file = textField("Arquivo", "");
    file.kind = DialogField::kFile;
    d->fields.push_back(file);
    // The entry carries the text of Nome at the moment of confirming, so a test sees from the log
    // alone that typed text reached the callback.
    d->onOk = [&log](Editor&, Dialog& self) { log.push_back("ok " + self.fields[1].value); };
    d->onClose = [&log](Editor&) { log.push_back("close"); };
    d->onChange = [&log](Editor&, Dialog&, int i) { log.push_back("change " + std::to_string(i)); };
    return d;
}

TEST(DialogRecord, DefaultsBuildersAndReaders) {
    Dialog d;
    EXPECT_EQ(d.okLabel, "OK");
    EXPECT_EQ(d.cancelLabel, "Cancelar");
    EXPECT_EQ(d.width, 470);
    EXPECT_EQ(d.selected, -1);
    EXPECT_EQ(d.number, 7);
    EXPECT_EQ(d.anchorTop, -1);
    // The cases cover rounding noise (2.0000000001 shows "2"), trailing zeros dropped (1.5 with 3
    // decimals shows "1,5"), zeros of a whole number kept (13200 stays "13200") and a tiny
    // negative that shows "0" without a sign.
    struct Case {
        double v;
        int decimals;
        const char* text;
    } cases[] = {{2.0000000001, -1, "2"}, {2.5, -1, "2,5"},    {2.5, 1, "2,5"},        {7.0, -1, "7"},
                 {1.5, 3, "1,5"},         {1.0, 3, "1"},       {13200, 3, "13200"},   {10000, 3, "10000"},
                 {0.013, 4, "0,013"},     {-0.00001, 3, "0"},  {1234.5678, 2, "1234,57"}};
    // A number as a Brazilian reads it (a decimal comma; "1.500" reads as fifteen hundred), a
    // whole number without decimals, and read back to the value the field shows.
    for (const Case& c : cases) {
        Dialog form;
        form.fields.push_back(numberField("x", c.v, c.decimals, ""));
        EXPECT_EQ(form.fields[0].value, c.text);
        // The tolerance allows for what the shown decimals drop: 1234.5678 with 2 decimals shows
        // "1234,57" and reads back about 0.002 away.
        EXPECT_NEAR(form.numberAt(0, -1), c.v, 0.005) << c.text;
    }
    d.fields.push_back(checkField("c", true));
    EXPECT_EQ(d.fields[0].value, "1");
    // The value "zz" is none of the options, and such a choice reads as the first one, index 0.
    d.fields.push_back(choiceField("m", {"a", "b"}, "zz"));
    EXPECT_EQ(d.choiceAt(1), 0);
    d.fields[1].value = "b";
    EXPECT_EQ(d.choiceAt(1), 1);
    d.fields.push_back(textField("n", "12,5"));
    EXPECT_EQ(d.numberAt(2, -1), 12.5);
    // Only three fields exist, so index 9 yields the fallback passed as the second argument.
    EXPECT_EQ(d.numberAt(9, -1), -1);
    const char* names[] = {"a", nullptr};
    // A null name inside the range must raise an exception instead of ending the list early.
    EXPECT_THROW(stringList(names, names + 2), std::logic_error);
}

// A word typed in a number field ("dez") keeps the form open with the field marked, on Enter and on
// OK alike; a number then confirms it.
TEST(DialogStack, ANonNumberInANumberFieldKeepsTheFormOpenAndMarksTheField) {
    auto ed = panelEditor();
    std::vector<std::string> log;
    ed->pushDialog(sampleForm(log));
    // The field opens focused with its number in it, and the first character replaces that text:
    // the value becomes "dez", not "2,5dez".
    for (char c : std::string("dez")) ed->charTyped(uint32_t(c));
    ed->keyDown(Key::Enter);
    ASSERT_EQ(ed->dialogs.size(), 1u);
    EXPECT_EQ(ed->dialogs.back()->fields[0].value, "dez");
    EXPECT_TRUE(ed->dialogs.back()->fields[0].invalid);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(ed->history.back(), "Valor invalido em \"Altura\": \"dez\" nao e um numero.");
    // Applying is refused as well, so onOk has not run and the log is still empty.
    ed->dialogAction("dlg:apply");
    EXPECT_TRUE(log.empty());
    ASSERT_EQ(ed->dialogs.size(), 1u);

    // Assigned directly instead of typed, so OK has to judge the text as it stands now, after the
    // earlier refusals.
    ed->dialogs.back()->fields[0].value = "10";
    ed->dialogAction("dlg:ok");
    EXPECT_TRUE(ed->dialogs.empty());
    EXPECT_EQ(log, (std::vector<std::string>{"ok abc"}));
}

TEST(DialogStack, OkAndCancelRunTheirCallbacksInOrder) {
    auto ed = panelEditor();
    std::vector<std::string> log;
    // With no dialog open the action is reported as not handled.
    EXPECT_FALSE(ed->dialogAction("dlg:ok"));
    ed->pushDialog(sampleForm(log));
    // Pushing a form puts the inline editor on its first typable field, here Altura at index 0;
    // the field index is kept as text.
    EXPECT_EQ(ed->inlineEdit->mode, 3);
    EXPECT_EQ(ed->inlineEdit->field, "0");
    ed->dialogAction("dlg:ok");
    EXPECT_TRUE(ed->dialogs.empty());
    // The whole log is compared: confirming runs onOk alone, and onClose is left to the cancelling
    // path that Esc takes below.
    EXPECT_EQ(log, (std::vector<std::string>{"ok abc"}));
    ed->pushDialog(sampleForm(log));
    ed->keyDown(Key::Esc);
    EXPECT_TRUE(ed->dialogs.empty());
    EXPECT_EQ(log.back(), "close");

    // A form of checks only opens without focus.
    auto checks = std::make_unique<Dialog>();
    checks->fields.push_back(checkField("a", true));
    ed->pushDialog(std::move(checks));
    EXPECT_EQ(ed->inlineEdit->mode, 0);
}

TEST(DialogStack, KeysTypeIntoTheFocusedFieldVerbatim) {
    auto ed = panelEditor();
    std::vector<std::string> log;
    ed->pushDialog(sampleForm(log));
    // Focusing by a field action keeps the text and types at its end, so "abc" grows to "abc  (x".
    // The spaces and the bracket must stay in the field and not reach the command line.
    ed->dialogAction("dlg:f:1");
    for (char c : std::string("  (x")) ed->charTyped(uint32_t(c));
    EXPECT_EQ(ed->dialogs.back()->fields[1].value, "abc  (x");
    EXPECT_TRUE(ed->commandText.empty());
    ed->keyDown(Key::Backspace);
    EXPECT_EQ(ed->dialogs.back()->fields[1].value, "abc  (");
    ed->keyDown(Key::Tab); // to the file field, whose text the next character replaces
    // Tab went from field 1 to field 6, past the two choices, the check box and the colour, which
    // take no typing.
    EXPECT_EQ(ed->inlineEdit->field, "6");
    ed->charTyped(0xE9); // é
    // The code point 0xE9 is stored as UTF-8, which takes two bytes, C3 A9.
    EXPECT_EQ(ed->dialogs.back()->fields[6].value, "\xC3\xA9");
    ed->keyDown(Key::Enter);
    EXPECT_EQ(log.back(), "ok abc  (");
}

// How a choice is laid out depends on its options: Modo with two gets a region for each
// ("dlg:ch:2:0" and "dlg:ch:2:1"), while Lista with five gets a single drop-down region.
TEST(DialogRender, FormRegistersOneRegionPerWidgetAndClicksReachTheFields) {
    auto ed = panelEditor();
    std::vector<std::string> log;
    ed->pushDialog(sampleForm(log));
    FreshPainter p;
    ed->paint(p);
    for (const char* id : {"dlg:cancel", "dlg:ok", "dlg:f:0", "dlg:f:1", "dlg:ch:2:0", "dlg:ch:2:1", "dlg:dd:3",
                           "dlg:f:4", "dlg:color:5", "dlg:f:6", "dlg:browse:6"})
        EXPECT_NE(findHit(*ed, id), nullptr) << id;
    // Nothing of the panels under the modal form can be clicked.
    for (const HitRegion& h : ed->hitRegions) EXPECT_EQ(h.action.rfind("dlg:", 0), 0u) << h.action;

    const HitRegion* check = findHit(*ed, "dlg:f:4");
    ed->mouseDown(MouseButton::Left, check->x + 2, check->y + 2, false);
    // The press alone toggles the box and runs onChange; the release comes only afterwards.
    EXPECT_EQ(ed->dialogs.back()->fields[4].value, "1");
    EXPECT_EQ(log.back(), "change 4");
    ed->mouseUp(MouseButton::Left, check->x + 2, check->y + 2);

    // A click outside a form does nothing; the form stays.
    ed->paint(p);
    ed->mouseDown(MouseButton::Left, 2, 2, false);
    EXPECT_EQ(ed->dialogs.size(), 1u);
}

TEST(DialogActions, DropDownAndColourPicksFindTheirForm) {
    auto ed = panelEditor();
    std::vector<std::string> log;
    ed->pushDialog(sampleForm(log));
    ed->dialogAction("dlg:dd:3");
    ASSERT_EQ(ed->dialogs.size(), 2u);
    EXPECT_EQ(ed->dialogs.back()->kind, 3);
    // The list opens on the form's current value: "dois" is option 1, counting from 0.
    EXPECT_EQ(ed->dialogs.back()->selected, 1);
    FreshPainter p;
    ed->paint(p);
    EXPECT_NE(findHit(*ed, "dlg:li:4"), nullptr);
    ed->dialogAction("dlg:li:4");
    ASSERT_EQ(ed->dialogs.size(), 1u);
    EXPECT_EQ(ed->dialogs.back()->fields[3].value, "cinco");
    EXPECT_EQ(log.back(), "change 3");

    // Emptied so that the check after the colour pick sees only what that pick logged.
    log.clear();
    ed->dialogAction("dlg:color:5");
    ASSERT_EQ(ed->dialogs.back()->kind, 2);
    ed->paint(p);
    EXPECT_NE(findHit(*ed, "dlg:aci:256"), nullptr);
    ed->dialogAction("dlg:aci:256");
    // Index 256 is stored as "0", not as its own number.
    EXPECT_EQ(ed->dialogs.back()->fields[5].value, "0");
    EXPECT_TRUE(log.empty()) << "a colour pick runs no onChange";

    // A drop-down whose form was closed changes nothing.
    ed->dialogAction("dlg:dd:3");
    // The form lies at the front of the stack with its list above it. Removing the front leaves
    // the list without an owner, and the pick must then close the list without writing to any
    // field.
    ed->dialogs.erase(ed->dialogs.begin());
    ed->dialogAction("dlg:li:0");
    EXPECT_TRUE(ed->dialogs.empty());
}

TEST(DialogActions, ChoicesTabsAndSetAll) {
    auto ed = panelEditor();
    auto d = std::make_unique<Dialog>();
    d->tabs = {"Um", "Dois"};
    d->panelHeight = 0;
    d->fields.push_back(headingField("Grupo"));
    // The heading is field 0, so the checks are fields 1 to 3, in columns 0, 1 and 0, and the
    // choice added after them is field 4.
    for (int i = 0; i < 3; ++i) {
        d->fields.push_back(checkField("c", true));
        d->fields.back().column = i % 2;
    }
    d->fields.push_back(choiceField("m", {"a", "b"}, "b"));
    ed->pushDialog(std::move(d));
    // All the checks start on, so the first call switches them off and the second switches them on
    // again.
    ed->dialogAction("dlg:setall:1");
    EXPECT_EQ(ed->dialogs.back()->fields[2].value, "0");
    ed->dialogAction("dlg:setall:1");
    EXPECT_EQ(ed->dialogs.back()->fields[3].value, "1");
    // Without an option number the action moves the choice on from its present value, so "b"
    // becomes "a".
    ed->dialogAction("dlg:ch:4");
    EXPECT_EQ(ed->dialogs.back()->fields[4].value, "a");
    // A scroll offset belongs to the tab being shown, so changing tabs must bring it back to 0.
    ed->dialogs.back()->scroll = 40;
    ed->dialogAction("dlg:tab:1");
    EXPECT_EQ(ed->dialogs.back()->currentTab, 1);
    EXPECT_EQ(ed->dialogs.back()->scroll, 0);
    // While a dialog is open, even an unknown "dlg:" action counts as handled.
    EXPECT_TRUE(ed->dialogAction("dlg:nothing"));
    FreshPainter p;
    ed->dialogAction("dlg:tab:0");
    ed->paint(p);
    EXPECT_NE(findHit(*ed, "dlg:setall:1"), nullptr);
    EXPECT_NE(findHit(*ed, "dlg:tab:1"), nullptr);
}

TEST(DialogActions, ACallbackThatChangesTheDrawingIsUndoable) {
    auto ed = panelEditor();
    auto d = std::make_unique<Dialog>();
    // The callback adds the line without pushing an undo step or marking the drawing changed, so
    // both must come from the code that runs the callback.
    d->onOk = [](Editor& e, Dialog&) {
        Entity line;
        line.type = EntLine;
        line.vertices = {{0, 0, 0}, {1, 1, 0}};
        e.doc.addEntity(line);
    };
    ed->pushDialog(std::move(d));
    // Counted after the push, so that only the step taken by OK is measured.
    const size_t before = ed->undoStack.size();
    ed->dialogAction("dlg:ok");
    EXPECT_EQ(ed->undoStack.size(), before + 1);
    EXPECT_TRUE(ed->modified);
}

TEST(PanelLayout, CachedPanelsReplayTheirRegionsAndRedrawWhenWhatTheyShowChanges) {
    auto ed = panelEditor();
    ed->panel = true;
    ed->rightPanel = true;
    ed->fitCommandRows();
    const Box area = ed->drawingArea();
    EXPECT_EQ(area.xmin, 264);
    EXPECT_EQ(area.xmax - area.xmin, 636);

    // A painter that keeps each panel image for the stamp it was drawn with.
    class SlotPainter : public FreshPainter {
    public:
        uint64_t stamps[5] = {0, 0, 0, 0, 0};
        std::vector<int> drawn;
        bool supportsCache() override { return true; }
        bool beginSlotCache(int i, uint64_t s, double, double, double, double) override {
            // Returning true tells the caller that the kept image is still good, so the panel is
            // not drawn. The stamps start at 0, so a slot counts as missing until a frame offers
            // it a stamp other than 0.
            if (stamps[i] == s) return true;
            stamps[i] = s;
            drawn.push_back(i);
            return false;
        }
    } p;
    ed->cursorScreen = {500, 400}; // over the drawing
    ed->paint(p);
    EXPECT_EQ(p.drawn, (std::vector<int>{0, 1, 2, 3, 4}));
    const std::vector<HitRegion> first = ed->hitRegions;
    ed->mouseMove(510, 405);
    // The letter is typed and erased before the next frame, so the command line shows the same
    // text again and its stamp must match the kept one.
    ed->charTyped('L');
    ed->keyDown(Key::Backspace);
    ed->paint(p);
    EXPECT_EQ(p.drawn.size(), 5u) << "keys and moves that change no panel redraw none";
    // No panel was drawn in this frame, yet its regions must come back equal and in the same
    // order, or the kept panels would stop answering clicks.
    EXPECT_EQ(ed->hitRegions, first);
    EXPECT_NE(findHit(*ed, "#OSNAP"), nullptr);

    // What the command line shows changed: only it is drawn again.
    p.drawn.clear();
    ed->charTyped('L');
    ed->paint(p);
    EXPECT_EQ(p.drawn, std::vector<int>{3});

    // A toggle of the status bar changes only the status bar.
    p.drawn.clear();
    ed->grid = !ed->grid;
    ed->paint(p);
    EXPECT_EQ(p.drawn, std::vector<int>{4});
}

TEST(UiAction, PrefixesReachTheirHandlers) {
    auto ed = panelEditor();
    ed->uiAction("rib:min");
    EXPECT_TRUE(ed->ribbonMin);
    EXPECT_EQ(ed->layout.topBandHeight, 88);
    ed->uiAction("rib:tab:2");
    // Choosing a tab also opens the minimised ribbon again.
    EXPECT_FALSE(ed->ribbonMin);
    EXPECT_EQ(ed->ribbonTab, 2);
    ed->layout.ribbonScroll = 100;
    ed->uiAction("rib:scroll:-1");
    EXPECT_EQ(ed->layout.ribbonScroll, 0);
    ed->uiAction("panel");
    EXPECT_TRUE(ed->panel);
    ed->uiAction("rp:tab:1");
    EXPECT_EQ(ed->layout.rightPanelTab, 1);
    // Set first to show that switching ORTO on switches polar off: the two modes exclude each
    // other.
    ed->polar = true;
    ed->uiAction("#ORTO");
    EXPECT_TRUE(ed->ortho);
    EXPECT_FALSE(ed->polar);
    // The step goes to the next multiple of 15 degrees instead of adding 15: from 7 it reaches 15,
    // not 22.
    ed->setPlanRotation(7 * 3.14159265358979323846 / 180, false);
    ed->uiAction("vcrot:+");
    EXPECT_NEAR(ed->planRotation * 180 / 3.14159265358979323846, 15, 1e-9);
    std::vector<std::string> log;
    // With no dialog open this must pass without effect; the same action confirms the form once it
    // is pushed.
    ed->uiAction("dlg:ok");
    ed->pushDialog(sampleForm(log));
    ed->uiAction("dlg:ok");
    EXPECT_EQ(log.back(), "ok abc");
}

// A dialog's callback that changes the drawing takes one undo step, under the same limit as every
// other step: a full history loses its oldest step and never grows past the limit.
TEST(DialogActions, AChangeFromADialogKeepsAFullHistoryAtItsLimit) {
    // The first action picks option B of Modo and so runs onChange, the second runs onOk; both
    // routes must record their step alike.
    for (const char* action : {"dlg:ch:2:1", "dlg:ok"}) {
        SCOPED_TRACE(action);
        auto ed = panelEditor();
        for (size_t i = 0; i < kUndoMaxSnapshots; ++i) {
            ed->pushUndo();
            Entity e = makeEntity(EntPoint, "0");
            e.vertices = {{double(i), 0, 0}};
            e.id = ed->doc.nextId++;
            ed->doc.pushEntity(std::move(e));
        }
        ASSERT_EQ(ed->undoStack.size(), kUndoMaxSnapshots);
        // One more step pushes out the oldest, so this serial must be the one at the front
        // afterwards.
        const uint64_t secondOldest = ed->undoStack[1].serial;
        std::vector<std::string> log;
        auto d = sampleForm(log);
        // Marks the drawing changed but pushes no undo step itself, so the single step expected
        // below is the one taken around the callback.
        auto addPoint = [](Editor& editor) {
            Entity e = makeEntity(EntPoint, "0");
            e.vertices = {{-1, -1, 0}};
            e.id = editor.doc.nextId++;
            editor.doc.pushEntity(std::move(e));
            editor.markChanged();
        };
        d->onChange = [addPoint](Editor& editor, Dialog&, int) { addPoint(editor); };
        d->onOk = [addPoint](Editor& editor, Dialog&) { addPoint(editor); };
        ed->pushDialog(std::move(d));
        ed->dialogAction(action);
        EXPECT_EQ(ed->undoStack.size(), kUndoMaxSnapshots);
        EXPECT_EQ(ed->undoStack.front().serial, secondOldest);
        EXPECT_EQ(ed->undoStack.back().serial, ed->revision);
        ed->undo();
        // The fill added one point per step and the callback one more; undoing once removes only
        // the callback's point.
        EXPECT_EQ(ed->doc.entities.size(), kUndoMaxSnapshots);
    }
}

} // namespace
} // namespace kz::test
