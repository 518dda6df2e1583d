/*
 * Checks how keys reach the field being edited in a dialog, and how the same editing state renames
 * a layer. Characters go through dialogChar and special keys through editKey, and both answer
 * whether they took the input. The state shared by the two is inlineEdit: its mode, the name of
 * its field, and the replace flag, which makes the next character overwrite the text instead of
 * being added to it.
 */
#include "core/commands/api/dialog.h"
#include "core/commands/api/key.h"
#include "core/document/editor/editor.h"
#include "core/document/editor/undo_snapshot.h"
#include "core/document/model/document.h"
#include "core/host/host.h"
#include "core/document/editor/inline_edit_state.h"
#include "tests/ui/panels/panel_support.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace kz::test {
namespace {

// Keeps the clipboard in a string, so a test can read what a copy wrote and set what a paste will
// find.
class ClipboardHost : public Host {
public:
    std::string clip;
    void setClipboardText(const std::string& t) override { clip = t; }
    std::string clipboardText() override { return clip; }
};

// The tests count on this order: field 0 is a number, field 1 a check box with no text to edit,
// field 2 a text.
std::unique_ptr<Dialog> form(const std::string& number, const std::string& text) {
    auto d = std::make_unique<Dialog>();
    d->title = "Teste";
    d->fields.push_back(textField("Numero", number));
    d->fields[0].kind = DialogField::kNumber;
    d->fields.push_back(checkField("Ligado", false));
    d->fields.push_back(textField("Texto", text));
    return d;
}

// A form opens with its first field selected, so '5' replaces "10". A click on the field puts the
// caret at the end instead, and the same key gives "105".
TEST(InlineEdit, TypingReplacesOnOpenAndAppendsAfterAClick) {
    struct Case {
        bool clickFirst;
        const char* expected;
    } cases[] = {{false, "5"}, {true, "105"}};
    for (const Case& c : cases) {
        auto ed = panelEditor();
        ed->pushDialog(form("10", ""));
        if (c.clickFirst) ed->dialogAction("dlg:f:0");
        EXPECT_TRUE(ed->dialogChar('5'));
        EXPECT_EQ(ed->dialogs.back()->fields[0].value, c.expected);
    }
}

// Key 3 must remove a whole character however many bytes it has: two for the accented letters,
// three for 0x20AC, one for 'a'. Half a character left behind would make the text invalid UTF-8.
// The last step shows that the key is still taken when the text is already empty.
TEST(InlineEdit, Utf8AppendAndBackspaceTakeWholeCharacters) {
    auto ed = panelEditor();
    ed->pushDialog(form("1", "a\xC3\xA7\xC3\xA3o")); // ação
    ed->dialogAction("dlg:f:2");
    struct Step {
        int key; // 0: type code point cp
        uint32_t cp;
        const char* expected;
    } steps[] = {
        {3, 0, "a\xC3\xA7\xC3\xA3"}, // açã
        {3, 0, "a\xC3\xA7"},         // aç
        {0, 0xE9, "a\xC3\xA7\xC3\xA9"},
        {0, 0x20AC, "a\xC3\xA7\xC3\xA9\xE2\x82\xAC"},
        {3, 0, "a\xC3\xA7\xC3\xA9"},
        {3, 0, "a\xC3\xA7"},
        {3, 0, "a"},
        {3, 0, ""},
        {3, 0, ""},
    };
    for (const Step& s : steps) {
        if (s.key) EXPECT_TRUE(ed->editKey(Key(s.key)));
        else EXPECT_TRUE(ed->dialogChar(s.cp));
        EXPECT_EQ(ed->dialogs.back()->fields[2].value, s.expected);
    }
}

TEST(InlineEdit, NothingIsTakenWithoutADialogOrEdit) {
    auto ed = panelEditor();
    // With no dialog and no edit these keys must be left to the rest of the editor, so the answer
    // has to be false.
    for (int k = 1; k <= 33; ++k) EXPECT_FALSE(ed->editKey(Key(k))) << k;
    for (uint32_t c : {uint32_t('a'), uint32_t(10), uint32_t(0xE9)}) EXPECT_FALSE(ed->dialogChar(c)) << c;
    // A list popup open without an edit swallows typed letters.
    ed->openListPopup(
        100, 100, 160, {"um", "dois"}, [](Editor&, int32_t) {}, -1);
    EXPECT_TRUE(ed->dialogChar('x'));
    // The letter must not slip through to the command line behind the popup.
    EXPECT_TRUE(ed->commandText.empty());
}

// The check box at index 1 is skipped, and after the last editable field the round starts again:
// 0, 2, 0, 2. Arriving by Tab selects the text, so typing replaces it.
TEST(InlineEdit, TabMovesToTheNextEditableFieldOnTheShownTab) {
    auto ed = panelEditor();
    ed->pushDialog(form("1", "t"));
    EXPECT_EQ(ed->inlineEdit->field, "0");
    struct Case {
        const char* expected;
    } cases[] = {{"2"}, {"0"}, {"2"}};
    for (const Case& c : cases) {
        ed->editKey(Key::Tab);
        EXPECT_EQ(ed->inlineEdit->field, c.expected);
        EXPECT_TRUE(ed->inlineEdit->replace);
    }
    // Every editable field on another tab: nothing changes.
    auto d = form("1", "t");
    d->tabs = {"A", "B"};
    d->fields[0].tab = 1;
    d->fields[2].tab = 1;
    ed->pushDialog(std::move(d));
    // Ends the edit by hand, so a Tab that wrongly started one on a hidden field would show as a
    // mode other than 0.
    ed->inlineEdit->mode = 0;
    ed->editKey(Key::Tab);
    EXPECT_EQ(ed->inlineEdit->mode, 0);
}

TEST(InlineEdit, ClipboardKeysCopyCutAndPaste) {
    auto ed = panelEditor();
    ClipboardHost host;
    ed->host = &host;
    ed->pushDialog(form("12", ""));
    ed->editKey(Key::CtrlC);
    EXPECT_EQ(host.clip, "12");
    // The line break and the \x01 must not enter the field, which leaves "3,5". The first paste
    // replaces the selected "12" and ends the selection, so the second one is added after it and
    // gives "3,53,5".
    host.clip = "3,5\n\x01";
    ed->editKey(Key::CtrlV); // replaces the selected text; control characters are dropped
    EXPECT_EQ(ed->dialogs.back()->fields[0].value, "3,5");
    ed->editKey(Key::CtrlV);
    EXPECT_EQ(ed->dialogs.back()->fields[0].value, "3,53,5");
    ed->editKey(Key::CtrlX);
    EXPECT_EQ(ed->dialogs.back()->fields[0].value, "");
    EXPECT_EQ(host.clip, "3,53,5");
    ed->host = nullptr;
}

// Ctrl+A selects the focused field's whole text: the next key typed replaces it, also after a
// click put the caret at its end; an empty field has nothing to select.
TEST(InlineEdit, CtrlASelectsTheFieldsText) {
    const struct {
        const char* value;
        const char* expected;
    } cases[] = {{"10", "7"}, {"", "7"}, {"Jo\xC3\xA3o", "7"}};
    for (const auto& c : cases) {
        auto ed = panelEditor();
        ed->pushDialog(form(c.value, ""));
        ed->dialogAction("dlg:f:0"); // the caret at the end: typing appends
        EXPECT_TRUE(ed->editKey(Key::CtrlA));
        // With an empty text the flag stays false, but the key is still taken and the next
        // character goes in as usual. The accented value shows that the whole text is replaced,
        // whatever its length in bytes.
        EXPECT_EQ(ed->inlineEdit->replace, std::string(c.value) != "") << c.value;
        EXPECT_TRUE(ed->dialogChar('7'));
        EXPECT_EQ(ed->dialogs.back()->fields[0].value, c.expected) << c.value;
    }
}

struct RenameCase {
    const char* from;
    const char* typed;
    const char* message;
    const char* layerAfter; // name the renamed layer has afterwards
};

// Layer A is used by an entity, by an entity in a block, by a surface and as the current layer,
// and a rename has to reach these four places or they would point to a name that is gone. Spaces
// after the typed name are dropped. The last row, "0" to "B", shows that a name already taken is
// reported before the rule about layer 0.
TEST(InlineEdit, LayerRenameFollowsEverythingOrExplainsWhyNot) {
    const RenameCase cases[] = {
        {"A", "Novo  ", "Camada A renomeada para Novo.", "Novo"},
        {"A", "B", "Ja existe a camada B.", "A"},
        {"0", "Zero", "A camada 0 nao pode ser renomeada.", "0"},
        {"0", "B", "Ja existe a camada B.", "0"},
    };
    for (const RenameCase& c : cases) {
        auto ed = panelEditor();
        ed->doc.ensureLayer("A", 1);
        ed->doc.ensureLayer("B", 2);
        Entity e = makeEntity(EntLine, "A");
        ed->doc.addEntity(e);
        BlockDef block;
        block.name = "BL";
        block.entities.push_back(makeEntity(EntLine, "A"));
        ed->doc.blocks.push_back(block);
        Surface s;
        s.layer = "A";
        ed->doc.surfaces.push_back(s);
        ed->doc.currentLayer = "A";
        const size_t undo = ed->undoStack.size();
        // Mode 4 is the rename of a layer, with field holding the present name. The text is
        // emptied and replace is off, so the typed characters build the new name from nothing.
        ed->inlineEdit->mode = 4;
        ed->inlineEdit->field = c.from;
        ed->inlineEdit->text.clear();
        ed->inlineEdit->replace = false;
        // The cast to unsigned char keeps a byte above 127 from becoming a huge code point through
        // sign extension.
        for (char ch : std::string(c.typed)) ed->dialogChar(uint32_t(static_cast<unsigned char>(ch)));
        ed->editKey(Key::Enter);
        EXPECT_EQ(ed->inlineEdit->mode, 0);
        EXPECT_EQ(ed->history.back(), c.message);
        const bool renamed = std::string(c.layerAfter) != c.from;
        EXPECT_NE(ed->doc.findLayer(c.layerAfter), nullptr);
        // A rename is one undo step however many places it touches, and a refused one adds no
        // step.
        EXPECT_EQ(ed->undoStack.size(), undo + (renamed ? 1 : 0));
        if (renamed) {
            EXPECT_EQ(ed->doc.entities.back().layer, c.layerAfter);
            EXPECT_EQ(ed->doc.blocks[0].entities[0].layer, c.layerAfter);
            EXPECT_EQ(ed->doc.surfaces[0].layer, c.layerAfter);
            EXPECT_EQ(ed->doc.currentLayer, c.layerAfter);
            EXPECT_TRUE(ed->modified);
        }
    }
}

TEST(InlineEdit, EscDropsTheTypedLayerName) {
    auto ed = panelEditor();
    ed->doc.ensureLayer("A", 1);
    ed->inlineEdit->mode = 4;
    ed->inlineEdit->field = "A";
    ed->inlineEdit->text = "A";
    // With the old name selected, 'Z' replaces it, so the text is "Z" and not "AZ". Esc then ends
    // the edit and layer A keeps its name.
    ed->inlineEdit->replace = true;
    ed->dialogChar('Z');
    EXPECT_EQ(ed->inlineEdit->text, "Z");
    EXPECT_TRUE(ed->editKey(Key::Esc));
    EXPECT_EQ(ed->inlineEdit->mode, 0);
    EXPECT_NE(ed->doc.findLayer("A"), nullptr);
}

} // namespace
} // namespace kz::test
