#include "core/commands/api/dialog.h"
#include "core/commands/api/key.h"
#include "core/document/editor/editor.h"
#include "core/document/editor/undo_snapshot.h"
#include "core/document/model/document.h"
#include "core/document/text/accents.h"
#include "core/paint/recording_painter.h"
#include "core/ui/layers/layer_usage.h"
#include "core/document/editor/inline_edit_state.h"
#include "tests/ui/panels/panel_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

namespace kz::test {
namespace {

std::unique_ptr<Editor> withLayers() {
    auto ed = panelEditor();
    ed->doc.ensureLayer("A", 1);
    ed->doc.ensureLayer("B", 2);
    ed->doc.ensureLayer("C", 3);
    ed->doc.currentLayer = "A";
    return ed;
}

// Paints a frame and clicks the middle of the region with the action, as the user would.
bool click(Editor& ed, const std::string& action) {
    FreshPainter p;
    ed.paint(p);
    const HitRegion* h = findHit(ed, action);
    if (!h) return false;
    const double x = h->x + h->w / 2, y = h->y + h->h / 2;
    ed.mouseMove(x, y);
    ed.mouseDown(MouseButton::Left, x, y, false);
    ed.mouseUp(MouseButton::Left, x, y);
    return true;
}

TEST(LayerManager, OpensOnTheCurrentLayerRow) {
    struct Case {
        const char* current;
        int32_t selected;
    } cases[] = {{"A", 1}, {"C", 3}, {"nenhuma", -1}};
    for (const Case& c : cases) {
        auto ed = withLayers();
        ed->doc.currentLayer = c.current;
        ed->openLayerManager();
        ASSERT_EQ(ed->dialogs.size(), 1u);
        EXPECT_EQ(ed->dialogs.back()->kind, 1);
        EXPECT_EQ(ed->dialogs.back()->title, "Gerenciador de camadas");
        EXPECT_EQ(ed->dialogs.back()->width, 720);
        EXPECT_EQ(ed->dialogs.back()->selected, c.selected);
    }
}

TEST(LayerManager, RowsRegisterTheirActions) {
    auto ed = withLayers();
    ed->openLayerManager();
    FreshPainter p;
    ed->paint(p);
    for (int row = 0; row < 4; ++row)
        for (const char* id : {"dlg:lrow:", "dlg:lcur:", "dlg:lon:", "dlg:lcol:", "dlg:llw:"})
            EXPECT_NE(findHit(*ed, id + std::to_string(row)), nullptr) << id << row;
    for (const char* id : {"dlg:lnew", "dlg:ldel", "dlg:lsetcur", "dlg:lallon", "dlg:close"})
        EXPECT_NE(findHit(*ed, id), nullptr) << id;
    EXPECT_NE(findText(p, "4 camadas  |  atual: A   -   clique no nome selecionado para renomear"), nullptr);
    // Few layers: the list cannot scroll.
    ed->dialogs.back()->scroll = 500;
    ed->paint(p);
    EXPECT_EQ(ed->dialogs.back()->scroll, 0);
}

// The OBJETOS column is counted once and kept while the drawing stays as it is; every change of
// the drawing (a new entity, an entity moved to another layer, an undo) is counted again.
TEST(LayerManager, ObjectCountsFollowEveryChangeOfTheDrawing) {
    auto ed = withLayers();
    auto add = [&](const char* layer) {
        Entity e = makeEntity(EntPoint, layer);
        e.vertices = {{0, 0, 0}};
        e.id = ed->doc.nextId++;
        ed->doc.pushEntity(std::move(e));
    };
    add("A");
    add("A");
    add("B");
    ed->markChanged();
    ed->openLayerManager();
    FreshPainter p;
    ed->paint(p);
    auto counts = [&] {
        return std::to_string(layerEntityCount(*ed, "A")) + std::to_string(layerEntityCount(*ed, "B")) +
               std::to_string(layerEntityCount(*ed, "C"));
    };
    EXPECT_EQ(counts(), "210");
    ed->pushUndo();
    add("C");
    ed->markChanged();
    EXPECT_EQ(counts(), "211");
    ed->pushUndo();
    ed->doc.entities[0].layer = "C";
    ed->markChanged();
    EXPECT_EQ(counts(), "112");
    ed->undo();
    EXPECT_EQ(counts(), "211");
    ed->undo();
    EXPECT_EQ(counts(), "210");
    ed->paint(p);
    for (const char* layer : {"A", "B", "C"}) EXPECT_EQ(layerEntityCount(*ed, layer), layerEntityCount(ed->doc, layer));
}

TEST(LayerManager, OnOffAndCurrentAreUndoableChanges) {
    struct Case {
        const char* action;
        bool bOn;
        const char* current;
    } cases[] = {{"dlg:lon:2", false, "A"}, {"dlg:lcur:2", true, "B"}};
    for (const Case& c : cases) {
        auto ed = withLayers();
        ed->openLayerManager();
        const size_t undo = ed->undoStack.size();
        ASSERT_TRUE(click(*ed, c.action)) << c.action;
        EXPECT_EQ(ed->doc.findLayer("B")->on, c.bOn);
        EXPECT_EQ(ed->doc.currentLayer, c.current);
        EXPECT_EQ(ed->undoStack.size(), undo + 1) << c.action;
        EXPECT_TRUE(ed->modified);
        ed->keyDown(Key::CtrlZ);
    }
    // Switching a layer off and making it current again switches it on.
    auto ed = withLayers();
    ed->doc.findLayer("B")->on = false;
    ed->openLayerManager();
    ASSERT_TRUE(click(*ed, "dlg:lcur:2"));
    EXPECT_TRUE(ed->doc.findLayer("B")->on);
    ASSERT_TRUE(click(*ed, "dlg:lallon"));
}

TEST(LayerManager, DeleteIsRefusedWhileAnythingUsesTheLayer) {
    enum Use { None, ModelEntity, BlockEntity, SurfaceOn, CurrentLayer };
    struct Case {
        Use use;
        bool deleted;
    } cases[] = {{None, true}, {ModelEntity, false}, {BlockEntity, false}, {SurfaceOn, false}, {CurrentLayer, false}};
    for (const Case& c : cases) {
        auto ed = withLayers();
        if (c.use == ModelEntity) ed->doc.addEntity(makeEntity(EntLine, "C"));
        if (c.use == BlockEntity) {
            BlockDef b;
            b.name = "X";
            b.entities.push_back(makeEntity(EntLine, "C"));
            ed->doc.blocks.push_back(b);
        }
        if (c.use == SurfaceOn) {
            Surface s;
            s.layer = "C";
            ed->doc.surfaces.push_back(s);
        }
        if (c.use == CurrentLayer) ed->doc.currentLayer = "C";
        ed->openLayerManager();
        ed->dialogs.back()->selected = 3;
        ASSERT_TRUE(click(*ed, "dlg:ldel"));
        EXPECT_EQ(ed->doc.findLayer("C") == nullptr, c.deleted) << int(c.use);
    }
}

TEST(LayerManager, SecondClickRenamesByTypingAndNewLayerStartsItsName) {
    auto ed = withLayers();
    ed->openLayerManager();
    ASSERT_TRUE(click(*ed, "dlg:lrow:3"));
    EXPECT_EQ(ed->inlineEdit->mode, 0);
    ASSERT_TRUE(click(*ed, "dlg:lrow:3"));
    EXPECT_EQ(ed->inlineEdit->mode, 4);
    EXPECT_EQ(ed->inlineEdit->field, "C");
    for (char ch : std::string("Vias")) ed->charTyped(uint32_t(ch));
    {
        FreshPainter p;
        ed->paint(p);
        EXPECT_NE(findText(p, "Vias"), nullptr);
    }
    ed->keyDown(Key::Enter);
    EXPECT_NE(ed->doc.findLayer("Vias"), nullptr);
    EXPECT_EQ(ed->dialogs.size(), 1u); // Enter committed the name, the manager stays

    ASSERT_TRUE(click(*ed, "dlg:lnew"));
    EXPECT_NE(ed->doc.findLayer("Camada1"), nullptr);
    EXPECT_EQ(ed->inlineEdit->mode, 4);
    EXPECT_EQ(ed->inlineEdit->field, "Camada1");
}

TEST(ColorPicker, LayerColourIsPickedFromTheGrid) {
    auto ed = withLayers();
    ed->openLayerManager();
    ASSERT_TRUE(click(*ed, "dlg:lcol:2"));
    ASSERT_EQ(ed->dialogs.back()->kind, 2);
    EXPECT_EQ(ed->dialogs.back()->title, "Selecionar cor (ACI)");
    {
        FreshPainter p;
        ed->paint(p);
        for (int n : {1, 9, 10, 249, 250, 255}) EXPECT_NE(findHit(*ed, "dlg:aci:" + std::to_string(n)), nullptr) << n;
        EXPECT_EQ(findHit(*ed, "dlg:aci:256"), nullptr); // no special choice for a layer
    }
    ASSERT_TRUE(click(*ed, "dlg:aci:40"));
    EXPECT_EQ(ed->doc.findLayer("B")->color, 40);
    EXPECT_EQ(ed->dialogs.size(), 1u);
}

TEST(ColorPicker, BottomTextNamesTheSpecialChoice) {
    struct Case {
        int32_t current;
        const char* subtitle;
        const char* text;
    } cases[] = {{256, "", "Atual: Por camada"}, {0, "Automatica", "Atual: Automatica"}, {5, "", "Atual: ACI 5"}};
    for (const Case& c : cases) {
        auto ed = panelEditor();
        ed->openColorPicker(c.current, true, [](int) {});
        ed->dialogs.back()->subtitle = c.subtitle;
        ed->cursorScreen = {-100, -100};
        FreshPainter p;
        ed->paint(p);
        // Interface texts are drawn with their accents restored.
        EXPECT_NE(findText(p, accentuate(c.text)), nullptr) << c.text;
        EXPECT_NE(findHit(*ed, "dlg:aci:256"), nullptr);
    }
}

} // namespace
} // namespace kz::test

namespace kz::test {
namespace {

// The chevron of drawListScrollSign: three points, the middle one 5 px lower than the ends.
size_t chevrons(const RecPainter& p) {
    size_t n = 0;
    for (const RecPainter::Op& op : p.ops())
        if (op.kind == RecPainter::kPolyline && op.points.size() == 3 &&
            std::abs(op.points[1].y - op.points[0].y - 5) < 1e-9 &&
            std::abs(op.points[2].x - op.points[0].x - 12) < 1e-9)
            ++n;
    return n;
}

// A list cut by its place says so: 54 layers show the sign that more follows until the list is
// scrolled to its end; four layers, which fit, show none.
TEST(LayerManager, ACutListShowsThatMoreFollows) {
    const struct {
        int layers;
        double scroll;
        size_t signs;
    } cases[] = {{54, 0, 1}, {54, 1e9, 0}, {4, 0, 0}};
    for (const auto& c : cases) {
        auto ed = panelEditor();
        for (int i = 1; i < c.layers; ++i) ed->doc.ensureLayer("CAMADA-" + std::to_string(i), 1 + i % 7);
        ed->openLayerManager();
        ed->dialogs.back()->scroll = c.scroll;
        FreshPainter p;
        ed->paint(p);
        EXPECT_EQ(chevrons(p), c.signs) << c.layers << " layers, scrolled " << c.scroll;
    }
}

} // namespace
} // namespace kz::test

namespace kz::test {
namespace {

// The picker shows every colour the same way, in every look of the interface: a cell of the
// standard row (drawn as a fill) and the cell of the index grid with the same colour (drawn in
// the grid's one picture) look alike, so that the black interface, which shows the interface's
// fills in its own colours, shows the grid in them too (it showed the grid's red 10 pure beside
// the standard row's lightened red 1, its white 7 near black beside the grid's whites).
TEST(LayerManager, ThePickersCellsOfOneColourLookAlikeInEveryLook) {
    // Standard cells and the grid cells of the same colour.
    const std::pair<int32_t, int32_t> same[] = {{1, 10}, {2, 50}, {3, 90}, {4, 130}, {5, 170}, {6, 210}};
    for (const int32_t visual : {0, 1, 2}) {
        SCOPED_TRACE(visual);
        auto ed = panelEditor();
        ed->visual = visual;
        ed->openColorPicker(7, false, [](int) {});
        ed->cursorScreen = {-100, -100};
        FreshPainter p;
        ed->paint(p);
        const RecPainter::Op* grid = nullptr;
        std::vector<const RecPainter::Op*> standard; // the 32 x 32 cells, 1 to 9 in order
        for (const RecPainter::Op& op : p.ops()) {
            if (op.kind == RecPainter::kImage && op.pixelWidth == 24 * 19 && op.pixelHeight == 9 * 17 + 19) grid = &op;
            if (op.kind == RecPainter::kFillRect && op.c == 32 && op.d == 32) standard.push_back(&op);
        }
        ASSERT_NE(grid, nullptr);
        ASSERT_EQ(standard.size(), 9u);
        for (const auto& [cell, index] : same) {
            const int c = (index - 10) / 10, r = (index - 10) % 10;
            const uint32_t shown = (*grid->pixels)[size_t(r * 17 + 9) * size_t(grid->pixelWidth) + size_t(c * 19 + 9)];
            EXPECT_EQ(imagePixelOf(standard[size_t(cell - 1)]->color), shown) << cell << " and " << index;
        }
    }
    resetProcessState();
}

} // namespace
} // namespace kz::test
