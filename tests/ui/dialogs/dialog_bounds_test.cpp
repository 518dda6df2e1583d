// Where a form's parts land: headings inside the border, the "more below" chevron clear of the
// fields, in every look.
#include "core/commands/api/dialog.h"
#include "core/commands/settings/module_services.h"
#include "core/design/drainage/drn_dialogs.h"
#include "core/document/editor/editor.h"
#include "core/host/host.h"
#include "core/host/process_state.h"
#include "core/paint/recording_painter.h"
#include "core/ui/theme/ui_theme.h"
#include "tests/ui/panels/panel_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace kz::test {
namespace {

class DialogBounds : public ::testing::Test {
protected:
    void TearDown() override { resetProcessState(); }
};

bool endsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// DRENREDE's IDF heading is longer than the dialog is wide: it ends in "..." inside the border,
// in the framed and the flat look; a short heading is drawn whole.
TEST_F(DialogBounds, LongHeadingsEndInsideTheBorder) {
    for (const int visual : {0, 1}) {
        auto ed = panelEditor();
        ed->visual = visual;
        setUiTheme(visual);
        ASSERT_TRUE(offerNetworkDialog(*ed));
        FixedMetric metric;
        RecPainter p(metric);
        ed->drawDialogs(p);
        const Dialog& d = *ed->dialogs.back();
        bool heading = false;
        for (const RecPainter::Op& op : p.ops()) {
            if (op.kind != RecPainter::kText) continue;
            EXPECT_LE(op.a + metric.textWidth(op.text, op.c), d.x + d.width - 8 + 1e-9) << visual << " " << op.text;
            if (op.text.rfind("i = K . T^a", 0) == 0 || op.text.rfind("I = K . T^A", 0) == 0) {
                heading = true;
                EXPECT_TRUE(endsWith(op.text, "...")) << op.text;
            }
        }
        EXPECT_TRUE(heading) << visual;
    }
}

// On a 1366 x 768 screen the notes of NORMAS and ESTILOCOTA's "No papel" fit their row: a note
// too long for one line goes on in a second one inside the dialog, and what is still left ends
// in "..."; every word shown is the note's own, in order.
TEST_F(DialogBounds, LongNotesWrapInsideTheirRowOrEndInDots) {
    const std::string longNote = "Texto 2.50 mm no papel em 1:500 (muda junto com a escala de anotacao e nas vistas "
                                 "anotativas), e mais um texto longo que ainda passa do que a segunda linha comporta "
                                 "neste dialogo estreito";
    const std::string shortNote = "Texto 2.50 mm no papel";
    for (const std::string& note : {longNote, shortNote})
        for (const char* which : {"ESTILOCOTA", "NORMAS"}) {
            auto ed = panelEditor();
            ed->windowWidth = 1366;
            ed->windowHeight = 768;
            if (std::string(which) == "NORMAS") openNormsDialog(*ed);
            else openDimStyleDialog(*ed, "");
            ASSERT_FALSE(ed->dialogs.empty()) << which;
            Dialog& d = *ed->dialogs.back();
            d.currentTab = 0;
            size_t info = d.fields.size();
            for (size_t i = 0; i < d.fields.size() && info == d.fields.size(); ++i)
                if (d.fields[i].kind == DialogField::kInfo && d.fields[i].tab == 0) info = i;
            ASSERT_LT(info, d.fields.size()) << which;
            d.fields[info].value = note;
            FixedMetric metric;
            RecPainter p(metric);
            ed->drawDialogs(p);
            std::vector<const RecPainter::Op*> shown;
            for (const RecPainter::Op& op : p.ops())
                if (op.kind == RecPainter::kText && op.text.size() >= 8) {
                    const bool dots = endsWith(op.text, "...");
                    if (note.find(op.text.substr(0, op.text.size() - (dots ? 3 : 0))) != std::string::npos)
                        shown.push_back(&op);
                }
            ASSERT_FALSE(shown.empty()) << which;
            std::string joined;
            for (const RecPainter::Op* op : shown) {
                EXPECT_LE(op->a + metric.textWidth(op->text, op->c), d.x + d.width - 8 + 1e-9) << which << " " << op->text;
                joined += (joined.empty() ? "" : " ") + op->text;
            }
            if (note == shortNote) {
                EXPECT_EQ(joined, shortNote) << which;
                continue;
            }
            ASSERT_TRUE(endsWith(joined, "...")) << which << " " << joined;
            EXPECT_EQ(note.rfind(joined.substr(0, joined.size() - 3), 0), 0u) << which << " " << joined;
            EXPECT_EQ(shown.size(), 2u) << which << " " << joined; // a second line, not one line cut short
        }
}

// Text widths of half the size per byte from size 12 up, and of a fifth below it: a screen font
// whose smaller size is narrower than the larger size's width scaled.
class NarrowSmallMetric : public NullPainter {
public:
    double textWidth(const std::string& t, double size) override {
        return (size >= 12 ? 0.5 : 0.2) * size * double(t.size());
    }
};

// NORMAS' note, too wide for its row at the row's size but not at the smaller one, is shown
// whole in one smaller line: never one line at the larger size cut short in "...", as a real
// screen font once showed it. A label too long for its room is shown the same way.
TEST_F(DialogBounds, ANoteThatFitsSmallerIsShownWholeInOneLine) {
    auto ed = panelEditor();
    ed->windowWidth = 1366;
    ed->windowHeight = 768;
    openNormsDialog(*ed);
    ASSERT_FALSE(ed->dialogs.empty());
    Dialog& d = *ed->dialogs.back();
    d.currentTab = 0;
    std::string note;
    for (const DialogField& f : d.fields)
        if (f.kind == DialogField::kInfo && f.tab == 0 && note.empty()) note = f.value;
    ASSERT_FALSE(note.empty());
    NarrowSmallMetric metric;
    RecPainter p(metric);
    ed->drawDialogs(p);
    std::vector<const RecPainter::Op*> shown;
    for (const RecPainter::Op& op : p.ops())
        if (op.kind == RecPainter::kText && op.text.rfind("Valores de", 0) == 0) shown.push_back(&op);
    ASSERT_EQ(shown.size(), 1u);
    // Too wide at the row's size for the room from where it starts to the dialog's edge.
    ASSERT_GT(shown[0]->a + metric.textWidth(note, 12.5), d.x + d.width);
    EXPECT_EQ(shown[0]->text, note);
    EXPECT_LT(shown[0]->c, 12.5);
    EXPECT_FALSE(endsWith(shown[0]->text, "...")) << shown[0]->text;
    EXPECT_LE(shown[0]->a + metric.textWidth(shown[0]->text, shown[0]->c), d.x + d.width - 8 + 1e-9);
}

// With rows left below, the chevron sits in its own strip under the scrolled rows, never over a
// field; scrolled to the end it is gone and the last row shows whole.
TEST_F(DialogBounds, TheScrollChevronNeverCoversAField) {
    for (const int visual : {0, 1}) {
        auto ed = panelEditor();
        ed->windowHeight = 520;
        ed->visual = visual;
        setUiTheme(visual);
        auto d = std::make_unique<Dialog>();
        d->title = "Muitos campos";
        for (int i = 0; i < 30; ++i) d->fields.push_back(textField("Campo " + std::to_string(i), "valor"));
        ed->pushDialog(std::move(d));
        for (const double scroll : {0.0, 120.0, 1e9}) {
            ed->dialogs.back()->scroll = scroll;
            FixedMetric metric;
            RecPainter p(metric);
            ed->hitRegions.clear();
            ed->drawDialogs(p);
            // The rows' clip, and the chevron drawn after it: three points, a V five pixels deep.
            const Dialog& drawn = *ed->dialogs.back();
            const RecPainter::Op* clip = nullptr;
            const RecPainter::Op* chevron = nullptr;
            for (const RecPainter::Op& op : p.ops()) {
                if (op.kind == RecPainter::kPushClip && !clip && op.a == drawn.x && op.c == drawn.width) clip = &op;
                if (op.kind == RecPainter::kPolyline && op.points.size() == 3 &&
                    op.points[1].y - op.points[0].y == 5 && op.points[2].x - op.points[0].x == 12)
                    chevron = &op;
            }
            ASSERT_TRUE(clip) << visual;
            const double bottom = clip->b + clip->d;
            const Dialog& shown = *ed->dialogs.back();
            const bool atEnd = shown.scroll > 0 && scroll > 1e8;
            if (atEnd) {
                EXPECT_FALSE(chevron) << visual;
            } else {
                ASSERT_TRUE(chevron) << visual << " " << scroll;
                for (const Vec2& v : chevron->points) EXPECT_GE(v.y, bottom) << visual << " " << scroll;
            }
            // Every field's region that shows lies within the rows' clip, above the chevron.
            for (const HitRegion& h : ed->hitRegions) {
                if (h.action.rfind("dlg:f:", 0) != 0) continue;
                EXPECT_LE(h.y + h.h, bottom + 1e-9) << visual << " " << h.action;
                if (chevron) {
                    EXPECT_LT(h.y + h.h, chevron->points[0].y + 1e-9) << h.action;
                }
            }
            if (atEnd) {
                const HitRegion* last = findHit(*ed, "dlg:f:29");
                ASSERT_TRUE(last) << visual;
                EXPECT_LE(last->y + last->h, bottom + 1e-9);
            }
        }
    }
}

// Clips do not nest: each pushClip replaces the clip and popClip leaves none. Every row of the
// settings dialog, on every tab and in either look, is drawn inside the rows' clip, so that a
// half-cut last row stops above the "more below" chevron, after a text box's own clip as before it.
TEST_F(DialogBounds, EverySettingsRowDrawsInsideTheRowsClip) {
    for (const int visual : {0, 1}) {
        auto ed = panelEditor();
        ed->windowWidth = 1600;
        ed->windowHeight = 1000;
        ed->visual = visual;
        setUiTheme(visual);
        Host host;
        ed->host = &host;
        ed->runCommand("CONFIGURAR");
        ASSERT_EQ(ed->dialogs.size(), 1u);
        int scrolledTabs = 0;
        for (size_t t = 0; t < ed->dialogs.back()->tabs.size(); ++t) {
            ed->dialogs.back()->currentTab = int32_t(t);
            ed->dialogs.back()->scroll = 0;
            FixedMetric metric;
            RecPainter p(metric);
            ed->drawDialogs(p);
            const Dialog& d = *ed->dialogs.back();
            // The rows' clip is the first tall one as wide as the content column; the rows end at
            // the last popClip before the chevron (the scroll thumb is drawn after it).
            const std::vector<RecPainter::Op>& ops = p.ops();
            size_t first = ops.size(), chevron = ops.size();
            for (size_t k = 0; k < ops.size(); ++k) {
                const RecPainter::Op& op = ops[k];
                if (op.kind == RecPainter::kPushClip && first == ops.size() && op.c > d.width / 2 && op.d > 100)
                    first = k;
                if (op.kind == RecPainter::kPolyline && op.points.size() == 3 &&
                    op.points[1].y - op.points[0].y == 5 && op.points[2].x - op.points[0].x == 12)
                    chevron = k;
            }
            if (first == ops.size() || chevron == ops.size()) continue;
            ++scrolledTabs;
            size_t last = chevron;
            while (last > first && ops[last].kind != RecPainter::kPopClip) --last;
            const double rowsBottom = ops[first].b + ops[first].d;
            EXPECT_GE(ops[chevron].points[0].y, rowsBottom) << visual << " " << t;
            bool clip = false;
            double clipBottom = 0;
            for (size_t k = first; k < last; ++k) {
                const RecPainter::Op& op = ops[k];
                if (op.kind == RecPainter::kPushClip) clip = true, clipBottom = op.b + op.d;
                else if (op.kind == RecPainter::kPopClip) clip = false;
                else if (op.kind != RecPainter::kSetPen && op.kind != RecPainter::kSetBold &&
                         op.kind != RecPainter::kSetAntialias) {
                    ASSERT_TRUE(clip) << visual << " tab " << d.tabs[t] << ": a row drawn with no clip";
                    EXPECT_LE(clipBottom, rowsBottom + 1e-9) << visual << " tab " << d.tabs[t];
                }
            }
        }
        EXPECT_GT(scrolledTabs, 0) << visual;
        ed->host = nullptr;
    }
}

} // namespace
} // namespace kz::test
