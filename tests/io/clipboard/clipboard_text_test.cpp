/*
 * Follows drawing content through the clipboard: selected ids become a small document, that
 * document becomes text, the text is read back, and the result is pasted into a drawing. Some
 * tests go through the text form, while others hand a document straight to the paste to look at
 * numbering, names and groups. Each test starts and ends with the process state reset, so nothing
 * kept there passes from one to the next.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "core/document/model/document.h"
#include "core/host/process_state.h"
#include "core/io/clipboard/clipboard_text.h"

namespace {

struct ClipboardText : ::testing::Test {
    void SetUp() override { kz::resetProcessState(); }
    void TearDown() override { kz::resetProcessState(); }
};

// Builds a flat line with z = 0 at both ends. The entity has no place in a document until the
// caller adds it, which is where its id comes from.
kz::Entity lineFrom(kz::Vec2 a, kz::Vec2 b, const std::string& layer = "0") {
    kz::Entity e;
    e.type = kz::EntLine;
    e.layer = layer;
    e.vertices = {{a.x, a.y, 0}, {b.x, b.y, 0}};
    return e;
}

TEST_F(ClipboardText, TheHeaderCarriesTheBasePointWithSixDecimals) {
    kz::Document drawing;
    const int32_t id = drawing.addEntity(lineFrom({10, 20}, {30, 50})).id;
    const std::string text = kz::clipboardText(kz::clipboardDocument(drawing, {id}), {250, -12.5});
    EXPECT_EQ(text.substr(0, text.find('\n')), "VORLANDIX-CLIP|1|250.000000|-12.500000");
    // The drawing's own text starts right after the header's line feed; 11 is the length of
    // "VORLANDIX|1".
    EXPECT_EQ(text.substr(text.find('\n') + 1, 11), "VORLANDIX|1");
    EXPECT_EQ(text.substr(text.size() - 4), "END\n");
    kz::Document back;
    kz::Vec2 base;
    ASSERT_TRUE(kz::readClipboardText(text, back, &base));
    // Exact comparison works because 250 and -12.5 are exact in binary and survive six decimals
    // unchanged.
    EXPECT_EQ(base.x, 250);
    EXPECT_EQ(base.y, -12.5);
    ASSERT_EQ(back.entities.size(), 1u);
}

// Refusal depends on the line feed and on the drawing part, not on the numbers: a missing or empty
// coordinate reads as 0, and a drawing part without its END line is still accepted.
TEST_F(ClipboardText, DamagedTextsAreRefused) {
    const struct {
        const char* text;
        bool ok;
        double x, y;
    } rows[] = {
        {"texto qualquer", false, 0, 0},
        {"VORLANDIX-CLIP|1|1|2", false, 0, 0},                  // no line feed
        {"VORLANDIX-CLIP|1|1|2\nnao e desenho\n", false, 0, 0}, // native part refused
        {"VORLANDIX-CLIP|1|7.5\nVORLANDIX|1\nEND\n", true, 7.5, 0},
        {"VORLANDIX-CLIP|1|\nVORLANDIX|1\n", true, 0, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text);
        kz::Document doc;
        // The document holds an entity beforehand, so the refused rows can show that a failed read
        // neither clears nor adds to it.
        doc.addEntity(lineFrom({0, 0}, {1, 1}));
        // Starting at -1 tells a coordinate that was really set to 0 from one that was never
        // written.
        kz::Vec2 base{-1, -1};
        EXPECT_EQ(kz::readClipboardText(row.text, doc, &base), row.ok);
        if (row.ok) {
            EXPECT_EQ(base.x, row.x);
            EXPECT_EQ(base.y, row.y);
        } else {
            EXPECT_EQ(doc.entities.size(), 1u); // untouched
        }
    }
}

TEST_F(ClipboardText, CopyCarriesLayersGroupsAndNestedBlocks) {
    kz::Document drawing;
    drawing.ensureLayer("MURO", 3).lineweight = 50;
    // This line's layer is used by nothing that is selected and is not added to the drawing by the
    // test. The copy reaches it only by following the outer insert to EXTERNO, from there to
    // INTERNO, and then to that block's contents.
    kz::BlockDef inner{"INTERNO", {0, 0}, {lineFrom({0, 0}, {1, 0}, "DETALHE")}};
    kz::Entity nest;
    nest.type = kz::EntInsert;
    nest.text = "INTERNO";
    nest.vertices = {{0, 0, 0}};
    kz::BlockDef outer{"EXTERNO", {0, 0}, {nest}};
    drawing.blocks = {inner, outer};
    // Keeps the type and position of the nested insert; the text field holds the name of the block
    // it places.
    kz::Entity insert = nest;
    insert.text = "EXTERNO";
    const int32_t a = drawing.addEntity(insert).id;
    kz::Entity wall = lineFrom({0, 0}, {5, 0}, "MURO");
    wall.group = drawing.addGroup("Paredes", true);
    const int32_t b = drawing.addEntity(wall).id;
    const kz::Document clip = kz::clipboardDocument(drawing, {a, b});
    EXPECT_EQ(clip.blocks.size(), 2u);
    ASSERT_NE(clip.findLayer("MURO"), nullptr);
    EXPECT_EQ(clip.findLayer("MURO")->lineweight, 50);
    EXPECT_NE(clip.findLayer("DETALHE"), nullptr);
    // The copy keeps the group's number, so the entity's own group value still finds the name.
    EXPECT_EQ(clip.groups.at(wall.group), "Paredes");
}

TEST_F(ClipboardText, PasteRenumbersClashingPointsAndNamesSurfaces) {
    kz::Document drawing;
    // The points are pushed directly, so each takes its id from the drawing's counter by hand;
    // otherwise later ids could repeat them.
    for (int32_t n : {1, 2, 3, 4, 5, 12}) drawing.points.push_back(kz::CogoPoint{n, 0, 0, 0, "", drawing.nextId++});
    kz::Surface tn, tn2;
    tn.name = "TN";
    tn2.name = "TN (2)";
    drawing.surfaces = {tn, tn2};
    kz::Document clip;
    clip.points = {kz::CogoPoint{5, 1, 2, 3, "", 1}, kz::CogoPoint{7, 0, 0, 0, "", 2},
                   kz::CogoPoint{13, 0, 0, 0, "", 3}};
    kz::Surface pasted;
    pasted.name = "TN";
    clip.surfaces = {pasted};
    const auto ids = kz::pasteClipboardDocument(drawing, clip, {10, 0});
    // Three points and one surface make four ids. The last argument is a shift added to the
    // coordinates: easting 1 becomes 11.
    EXPECT_EQ(ids.size(), 4u);
    ASSERT_EQ(drawing.points.size(), 9u);
    EXPECT_EQ(drawing.points[6].number, 13); // 5 was taken: 1 + the highest (12)
    EXPECT_EQ(drawing.points[6].easting, 11);
    EXPECT_EQ(drawing.points[7].number, 7);
    EXPECT_EQ(drawing.points[8].number, 14); // 13 is taken now by the first pasted point
    // "TN" and "TN (2)" are both in use, so the suffix counts on to the first free number.
    EXPECT_EQ(drawing.surfaces.back().name, "TN (3)");
}

TEST_F(ClipboardText, PastingTwiceMakesTwoNewGroupsAndKeepsByLayerLineweight) {
    kz::Document source;
    kz::Entity e = lineFrom({0, 0}, {1, 0});
    e.group = source.addGroup("", true);
    const int32_t id = source.addEntity(e).id;
    const kz::Document clip = kz::clipboardDocument(source, {id});
    kz::Document drawing;
    drawing.currentLineweight = 35;
    kz::pasteClipboardDocument(drawing, clip, {0, 0});
    kz::pasteClipboardDocument(drawing, clip, {0, 0});
    ASSERT_EQ(drawing.entities.size(), 2u);
    // The same copy is pasted twice, so reusing its group number would join both pastes in one
    // group; each paste has to take a new one.
    EXPECT_NE(drawing.entities[0].group, drawing.entities[1].group);
    EXPECT_EQ(drawing.groups.at(drawing.entities[0].group), "Grupo");
    // -1 stands for the layer's lineweight and has to survive the paste, even though the target
    // drawing's current lineweight is 35.
    EXPECT_EQ(drawing.entities[0].lineweight, -1);
}

} // namespace

namespace {

TEST_F(ClipboardText, TextsWithBackslashesPasteAsTyped) {
    kz::Document drawing;
    kz::Entity text;
    text.type = kz::EntText;
    text.vertices = {{0, 0, 0}};
    // The text holds real backslashes and a real line break, while the clipboard format is made of
    // lines. Both must be written so that reading can tell them apart; otherwise a path could turn
    // into a line break or the second line be lost.
    text.text = "Arquivo em C:\\Projetos\\Pasta\nlinha 2";
    const int32_t id = drawing.addEntity(text).id;
    kz::Document clip;
    // The base point is optional: a caller that does not need it passes nullptr.
    ASSERT_TRUE(kz::readClipboardText(kz::clipboardText(kz::clipboardDocument(drawing, {id}), {0, 0}), clip, nullptr));
    kz::Document target;
    ASSERT_EQ(kz::pasteClipboardDocument(target, clip, {5, 5}).size(), 1u);
    EXPECT_EQ(target.entities.items()[0].text, text.text);
}

} // namespace
