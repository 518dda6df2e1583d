/*
 * Checks the alert banner over the drawing: how its text is cut, where its bar, buttons and close
 * box lie, what their actions do, and that it stays clear of the view cube and above hover marks.
 * Most tests draw the banner alone into a recorder whose text widths are fixed per byte, so
 * positions can be worked out exactly and compared with the recorded operations and hit regions.
 * The text and level in the editor's norms state drive what is drawn; the start screen suppresses
 * it. The last test paints a whole frame instead, because it is about drawing order.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
#include "core/document/model/entity.h"
#include "core/norms/norms_state.h"
#include "core/paint/recorded_extents.h"
#include "core/paint/recording_painter.h"
#include "core/ui/shell/norm_alert_panel.h"
#include "core/ui/startscreen/start_screen_state.h"
#include "core/ui/view3d/view_cube.h"
#include "paint/log_painter.h"
#include "support/editor_session.h"

namespace {

// Every byte 6 pixels wide at size 12 (5.5 at 11, in proportion), bold or not.
struct FixedWidth : kz::Painter {
    void clear(uint32_t) override {}
    void setPen(uint32_t, double, bool) override {}
    void line(double, double, double, double) override {}
    void polyline(const std::vector<kz::Vec2>&, bool) override {}
    void fillRect(double, double, double, double, uint32_t) override {}
    void fillPolygon(const std::vector<kz::Vec2>&, uint32_t) override {}
    void text(double, double, const std::string&, double, double, uint32_t) override {}
    // Width goes by bytes, not characters: at size 12 an accented letter of two bytes measures 12
    // pixels.
    double textWidth(const std::string& t, double size) override { return double(t.size()) * size / 2; }
};

class AlertPanel : public kztest::EditorSession {
protected:
    // Records the banner alone. The hit regions are emptied first, so the banner's own start at
    // index 0 on every call. The recorder is built on the member measure, which outlives the
    // returned recording.
    kz::RecPainter draw() {
        kz::RecPainter rec(measure);
        ed->hitRegions.clear();
        ed->drawNormAlertPanel(rec);
        return rec;
    }
    FixedWidth measure;
};

TEST(AlertDisplayText, CutWithDotsAtACharacterBoundary) {
    FixedWidth p;
    EXPECT_EQ(kz::alertDisplayText(p, "curto", 100), "curto");
    const std::string longText(100, 'a');
    // 100 px hold 16 bytes: 13 of the text and the dots.
    EXPECT_EQ(kz::alertDisplayText(p, longText, 100), std::string(13, 'a') + "...");
    // Never fewer than 10 bytes, however narrow.
    EXPECT_EQ(kz::alertDisplayText(p, longText, 1), std::string(10, 'a') + "...");
    // "ç" is two bytes: a cut that would fall between them falls before the character.
    const std::string accents = "aaaaaaaaaaaa\xC3\xA7\xC3\xA7\xC3\xA7 mais texto que nao cabe";
    // Thirteen bytes would take the 12 letters and the first half of a "ç", so the cut falls back
    // to 12. In the wider case below, 15 bytes reach half of the second "ç" and fall back to 14.
    const std::string shown = kz::alertDisplayText(p, accents, 96); // 16 bytes: 13 + dots
    EXPECT_EQ(shown, "aaaaaaaaaaaa...");
    const std::string two = kz::alertDisplayText(p, accents, 108); // 18 bytes: 15 + dots, 14 whole
    EXPECT_EQ(two, "aaaaaaaaaaaa\xC3\xA7...");
}

TEST_F(AlertPanel, NothingWithoutAnAlertOrOverTheStartScreen) {
    ed->startScreen->dismissed = true;
    EXPECT_TRUE(draw().ops().empty());
    EXPECT_TRUE(ed->hitRegions.empty());
    // Now there is a text, so only the start screen can hold the banner back. The check is skipped
    // if that screen is hidden for some other reason.
    ed->norms->alertText = "ALERTA";
    ed->startScreen->dismissed = false;
    if (ed->startScreenVisible()) {
        EXPECT_TRUE(draw().ops().empty());
    }
}

TEST_F(AlertPanel, BarButtonsAndHitRegions) {
    ed->panel = true;
    ed->panelW = 264;
    ed->rightPanel = false;
    ed->windowWidth = 1600;
    ed->norms->alertText = "RISCO DE INSTABILIDADE - 1 talude(s)";
    ed->norms->alertLevel = 3;
    ed->startScreen->dismissed = true;
    ASSERT_FALSE(ed->startScreenVisible());
    const kz::RecPainter rec = draw();
    // The banner starts 12 pixels right of the 264-pixel left panel. The alert text has 36 bytes
    // at 6 pixels each, so t is 216.
    const double x = 276, y = ed->drawingArea().ymin + 10, t = 36 * 6.0;
    std::vector<kz::RecPainter::Op> polys, texts;
    for (const auto& op : rec.ops()) {
        if (op.kind == kz::RecPainter::kFillPolygon) polys.push_back(op);
        if (op.kind == kz::RecPainter::kText) texts.push_back(op);
    }
    // Polygons are compared by drawing order: shadow, bar, then the warning triangle, whose tip is
    // at the top. Colour words read alpha, blue, green, red, so the bar's 0xF0161878 has red 0x78,
    // green 0x18 and blue 0x16.
    ASSERT_GE(polys.size(), 3u);
    EXPECT_EQ(polys[0].color, 0x5A000000u); // the shadow, black at alpha 90
    EXPECT_EQ(polys[1].color, 0xF0161878u); // dark red bar, alpha 240
    EXPECT_EQ(polys[2].points, (std::vector<kz::Vec2>{{x + 12, y + 25}, {x + 22, y + 7}, {x + 32, y + 25}}));
    EXPECT_EQ(polys[2].color, 0xFFCDD2FFu);
    // The alert and three button labels make four texts. The close box is the fourth hit region
    // but adds no text.
    ASSERT_EQ(texts.size(), 4u);
    EXPECT_EQ(texts[0].text, ed->norms->alertText);
    EXPECT_EQ(texts[0].a, x + 40);
    EXPECT_EQ(texts[0].b, y + 21);
    const std::vector<std::string> labels = {"Corrigir taludes", "Verificar projeto", "Normas"};
    const std::vector<std::string> actions = {"alert:fix", "alert:view", "alert:norms", "alert:close"};
    ASSERT_EQ(ed->hitRegions.size(), 4u);
    // The first button starts at 276 + 48 + 216 = 540. "Corrigir taludes" has 16 bytes at 5.5
    // pixels, 88, plus 8 of padding on either side, 104 wide; after a gap of 6 the next button
    // starts at 650.
    double bx = x + 48 + t;
    for (size_t i = 0; i < 3; ++i) {
        const double bw = 16 + double(labels[i].size()) * 5.5;
        EXPECT_EQ(texts[i + 1].text, labels[i]);
        EXPECT_EQ(texts[i + 1].a, bx + 8);
        EXPECT_EQ(ed->hitRegions[i].action, actions[i]);
        EXPECT_DOUBLE_EQ(ed->hitRegions[i].x, bx);
        EXPECT_DOUBLE_EQ(ed->hitRegions[i].w, bw);
        bx += bw + 6;
    }
    EXPECT_EQ(ed->hitRegions[0].tooltip,
              "Suaviza os taludes das plataformas ate o FS minimo do perfil e refaz (CORRIGIRTALUDES)");
    EXPECT_EQ(ed->hitRegions[1].tooltip, "Rodar VERIFICARPROJETO e marcar no desenho");
    EXPECT_EQ(ed->hitRegions[2].tooltip, "Perfil de normas");
    EXPECT_EQ(ed->hitRegions[3].action, "alert:close");
    EXPECT_EQ(ed->hitRegions[3].tooltip, "Fechar alerta");
    // The loop leaves bx one gap past the last button, at 820.5, and the close box begins there.
    EXPECT_DOUBLE_EQ(ed->hitRegions[3].x, bx);
    EXPECT_DOUBLE_EQ(ed->hitRegions[3].w, 22);

    // An alert of level 2 is amber.
    ed->norms->alertLevel = 2;
    std::vector<uint32_t> fills;
    const kz::RecPainter amber = draw();
    for (const auto& op : amber.ops())
        if (op.kind == kz::RecPainter::kFillPolygon) fills.push_back(op.color);
    ASSERT_GE(fills.size(), 3u);
    EXPECT_EQ(fills[1], 0xF00A4670u);
    EXPECT_EQ(fills[2], 0xFFB4E8FFu);
}

TEST_F(AlertPanel, Actions) {
    ed->norms->alertText = "ALERTA DE ESTABILIDADE - x";
    EXPECT_TRUE(kz::normAlertAction(*ed, "alert:norms"));
    EXPECT_FALSE(ed->norms->alertText.empty()); // the norms leave the bar
    ed->cancelCommand();
    // Closing and viewing both empty the alert text, so it is set again before the view action.
    EXPECT_TRUE(kz::normAlertAction(*ed, "alert:close"));
    EXPECT_TRUE(ed->norms->alertText.empty());
    ed->norms->alertText = "x";
    EXPECT_TRUE(kz::normAlertAction(*ed, "alert:view"));
    EXPECT_TRUE(ed->norms->alertText.empty());
    // The whole history is searched for a line with this beginning, so lines printed after it do
    // not matter.
    EXPECT_TRUE(std::any_of(ed->history.begin(), ed->history.end(),
                            [](const std::string& l) { return l.rfind("VERIFICARPROJETO (", 0) == 0; }));
    EXPECT_FALSE(kz::normAlertAction(*ed, "alert:other"));
    // Goes through the editor's general action entry, not the banner's handler directly. Closing
    // is accepted even though the view action has already emptied the text.
    EXPECT_TRUE(ed->uiAction("alert:close"));
}

// On a 1366 x 768 screen with both panels open the banner, its buttons and its close box lie clear
// of the view cube (a click on "Normas" or the close box never lands on the cube), and every call
// of the cube stays inside the box the banner keeps out of. A long alert text ends in "...".
TEST_F(AlertPanel, TheBannerKeepsClearOfTheViewCube) {
    ed->windowWidth = 1366;
    ed->windowHeight = 768;
    ed->panel = true;
    ed->rightPanel = true;
    ed->startScreen->dismissed = true;
    ed->norms->alertLevel = 2;
    ed->norms->alertText = "ALERTA DE ESTABILIDADE - 3 talude(s) fora do perfil DNIT Classe II - ondulado. COR-1: talude "
                           "de corte 1:0,8 mais ingreme que o limite 1:1,5 do perfil";
    const kz::Box cube = kz::viewCubeBox(*ed);
    const kz::RecPainter banner = draw();
    std::vector<kz::Box> boxes;
    // Turns the recorded operations into boxes; those without a valid extent are passed over
    // below.
    kz::recordedExtents(banner.ops(), measure, boxes);
    ASSERT_FALSE(boxes.empty());
    for (size_t i = 0; i < boxes.size(); ++i)
        if (boxes[i].valid()) {
            EXPECT_FALSE(boxes[i].intersects(cube)) << i;
        }
    for (const auto& h : ed->hitRegions) EXPECT_LE(h.x + h.w, cube.xmin) << h.action;
    bool dots = false;
    // The length test keeps size() - 3 from wrapping below zero on short texts.
    for (const auto& op : banner.ops())
        dots = dots || (op.kind == kz::RecPainter::kText && op.text.size() > 3 && op.text.substr(op.text.size() - 3) == "...");
    EXPECT_TRUE(dots);

    kz::RecPainter cubeCalls(measure);
    ed->drawViewCube(cubeCalls);
    kz::recordedExtents(cubeCalls.ops(), measure, boxes);
    kz::Box reach = cube;
    reach.xmin -= 10, reach.ymin -= 10, reach.xmax += 10, reach.ymax += 10; // pen and smoothing growth
    for (size_t i = 0; i < boxes.size(); ++i)
        if (boxes[i].valid()) {
            EXPECT_GE(boxes[i].xmin, reach.xmin) << i;
            EXPECT_LE(boxes[i].xmax, reach.xmax) << i;
            EXPECT_GE(boxes[i].ymin, reach.ymin) << i;
            EXPECT_LE(boxes[i].ymax, reach.ymax) << i;
        }
}

// The banner floats over everything the drawing shows, the marks on objects too: an object under
// the mouse is highlighted under the banner, never across its text and buttons.
TEST_F(AlertPanel, TheBannerIsDrawnOverTheHoveredObject) {
    ed->windowWidth = 1366;
    ed->windowHeight = 768;
    ed->startScreen->dismissed = true;
    ed->norms->alertLevel = 2;
    ed->norms->alertText = "ALERTA DE ESTABILIDADE - 1 talude(s) fora do perfil";
    ed->viewCenter = {0, 0};
    ed->viewScale = 1;
    // The line runs 26 pixels below the top of the drawing area. The banner's contents are placed
    // from 10 pixels down, its triangle from 17 to 35, so the two overlap.
    const kz::Box area = ed->drawingArea();
    // A line across the banner, under the mouse.
    const kz::Vec2 a = ed->screenToWorld({area.xmin + 5, area.ymin + 26});
    const kz::Vec2 b = ed->screenToWorld({area.xmax - 5, area.ymin + 26});
    kz::Entity line = kz::makeEntity(kz::EntLine, "0");
    line.vertices = {{a.x, a.y, 0}, {b.x, b.y, 0}};
    // The hovered id is set directly, since no mouse move runs here; the cursor is put on the same
    // line to match.
    ed->hoverId = ed->doc.addEntity(std::move(line)).id;
    ed->cursorScreen = {area.xmin + 100, area.ymin + 26};
    // Nothing kept from a former frame: everything is drawn.
    struct AllDrawn : kz::test::LogPainter {
        bool beginViewCache(uint64_t) override { return false; }
        bool beginSlotCache(int, uint64_t, double, double, double, double) override { return false; }
    } p;
    ed->paint(p);
    // The log writes colours in decimal, hence to_string on the highlight's colour word.
    const std::string hoverPen = "setPen " + std::to_string(0x78FFC882u);
    // The call count stands for "not found". hover ends on the last highlight call and banner
    // stays on the first matching text, so the final comparison requires all highlighting to come
    // before the banner's text.
    size_t hover = p.calls.size(), banner = p.calls.size();
    for (size_t i = 0; i < p.calls.size(); ++i) {
        if (p.calls[i].rfind(hoverPen, 0) == 0) hover = i;
        if (banner == p.calls.size() && p.calls[i].rfind("text ", 0) == 0 &&
            p.calls[i].find(" ALERTA DE ") != std::string::npos)
            banner = i;
    }
    ASSERT_LT(hover, p.calls.size()) << "the hovered line is highlighted";
    ASSERT_LT(banner, p.calls.size()) << "the banner is drawn";
    EXPECT_LT(hover, banner);
}

} // namespace
