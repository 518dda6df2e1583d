/*
 * Checks the fixed ribbon at three depths: its definition from buildRibbon, the commands its
 * buttons name, and the strip as laid out and drawn. Drawing tests use a FixedMetric, whose text
 * widths are predictable, and a RecPainter that records the texts drawn. drawRibbonStrip picks a
 * compression level for each group and leaves hit regions in the editor, which the tests find by
 * action text. Clicks come back as uiAction or uiClick, and a further draw is needed before the
 * regions show their effect. The last test covers the icon key chosen for a command line.
 */
#include "core/commands/api/command_catalog.h"
#include "core/commands/api/make_command.h"
#include "core/host/process_state.h"
#include "core/paint/recording_painter.h"
#include "core/ui/icons/icons.h"
#include "core/ui/ribbon/ribbon.h"
#include "core/ui/ribbon/ribbon_strip.h"
#include "ui/panels/panel_support.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace kz::test {
namespace {

// rfind at position 0 tests for a prefix without searching further. The pointers refer to entries
// of ed.hitRegions and are void once that is cleared or drawn again.
std::vector<const HitRegion*> hitsStarting(const Editor& ed, const std::string& prefix) {
    std::vector<const HitRegion*> out;
    for (const HitRegion& h : ed.hitRegions)
        if (h.action.rfind(prefix, 0) == 0) out.push_back(&h);
    return out;
}

// The totals pin the whole definition, so adding or removing a button means changing them here.
// 237 buttons with 231 different command lines means that six buttons repeat a line found
// elsewhere.
TEST(Ribbon, FixedDefinitionHasItsTabsGroupsAndButtons) {
    const std::vector<RibbonTab>& tabs = buildRibbon();
    EXPECT_EQ(&tabs, &buildRibbon()) << "built once";
    // Asserted, not just expected, because tabs 10 and 11 are indexed below.
    ASSERT_EQ(tabs.size(), 12u);
    size_t groups = 0, buttons = 0, large = 0;
    std::set<std::string> lines;
    for (const RibbonTab& t : tabs)
        for (const RibbonGroup& g : t.groups) {
            ++groups;
            for (const RibbonButton& b : g.buttons) {
                ++buttons;
                // A bool adds 1 or 0, so this counts the large buttons.
                large += b.large;
                // The whole line is stored, arguments included, so one command with two different
                // arguments counts twice.
                lines.insert(b.command);
            }
        }
    EXPECT_EQ(groups, 57u);
    EXPECT_EQ(buttons, 237u);
    EXPECT_EQ(buttons, ribbonRows().size());
    EXPECT_EQ(large, 78u);
    EXPECT_EQ(lines.size(), 231u);
    EXPECT_EQ(tabs[0].name, "Inicio");
    EXPECT_EQ(tabs[11].name, "Gerenciar");
    EXPECT_EQ(tabs[10].groups[0].buttons[1].command, "ZOOM E");
}

// Commands of the ribbon whose modules are still to come: the catalog lists them and a click
// says they are not available yet. The list only shrinks; a command that stops being built fails.
// clang-format off
const std::set<std::string> kModulesToCome = {
    "ALTGEOIDE", "ANALISE", "ASSISTENTE", "AZDIST", "BACIA", "BRUCKNER", "CADERNETA", "CHAMADA",
    "CONFIGLEVANTAMENTO", "CONVERTERDATUM", "CORREDOR", "CORREDORALVO", "COTA", "COTAALINHADA", "COTAANGULAR",
    "COTAARCO", "COTAAREA", "COTABASE", "COTACONTINUA", "COTADECLIV", "COTADIAMETRO", "COTAEIXO", "COTALINEAR",
    "COTAORDENADA", "COTARAIO", "COTARAPIDA", "COTARLOTES", "DIMLAJE", "DIMPILAR", "DIMSAPATA", "DIMTUBULAO",
    "DIMVIGA", "DRENCAIXA", "DRENCALC", "DRENDIVIDIR", "DRENPERFIL", "DRENREDE", "DRENRELATORIO", "DRENSECAO",
    "DRENTABELA", "DRENTRECHO", "EDITARCORREDOR", "EDITARPLATAFORMA", "ESCALAANOT", "ESTILOPLATAFORMA",
    "ESTILOSECAO", "ESTRUTURAS", "EXPGEOJSON", "EXPSHP", "FOLHA", "FOLHAJANELA", "FOLHASERIE", "FOLHAVISTA",
    "GEOREF", "GIRARPLANTA", "GOTA", "GREIDEAUTO", "HACHURA", "HACHURAEDIT", "IMPGNSS", "IMPLAS", "IMPMDT",
    "LINHARECURSO", "LOTEAR", "LRDECLIV", "LRELEV", "LROFFSET", "LRSUP",
    "MANNING", "MAPACORTE", "MEMORIAL", "MEMORIALLOTES", "MONOGRAFIA", "MOVERPERFIL", "MPOLIGONO", "NIVELAMENTO",
    "NIVELAR", "NIVELAREIXO", "NIVGEOMETRICO", "NOTASERVICO", "NUMPT", "PERFISSECOES", "PLANILHA", "PLANILHASIGEF",
    "PLANTASITUACAO", "PLATAFORMA", "PLOTAR", "POLIGONAL", "PTL", "PYTHON", "QUADROAREAS", "QUADROCORREDOR",
    "RACIONAL", "RELPOLIGONAL", "RELVOLUMES", "ROTCOORD", "ROTCOTA", "SETASDECLIV", "SOMACOMP", "SOMATXT",
    "TABELALOTES", "TABPONTOS", "TABVOLUME", "TALUDE", "TALUDELR", "VERIFICARLOTES", "VOLUMES"
};
// clang-format on

// Every button names a command of the catalog or a routine of the embedded Lisp library, and
// every other command is made by the factory chain.
TEST(Ribbon, EveryButtonNamesAKnownCommand) {
    // Names accepted even without a catalog row. Most of them are also on the list above; GIRA2P,
    // INCTXT and ALTTXT are not, so a button naming one of these needs makeCommand to succeed.
    const std::set<std::string> lispRoutines = {"GIRA2P",   "NUMPT",   "ROTCOORD", "AZDIST", "ROTCOTA",
                                                "SOMACOMP", "SOMATXT", "INCTXT",   "ALTTXT", "POLIGONAL"};
    std::set<std::string> unbuilt;
    for (const RibbonRow& r : ribbonRows()) {
        std::string line = r.command;
        // Cuts the arguments off: "ZOOM E" is looked up as "ZOOM". A line without a blank is used
        // whole.
        const std::string name = line.substr(0, line.find(' '));
        EXPECT_TRUE(findCatalogRow(name) != nullptr || lispRoutines.count(name)) << "unknown command: " << name;
        if (!makeCommand(name)) {
            unbuilt.insert(name);
            // Being on the list permits a command to be unbuilt but does not demand it, so a name
            // whose command can now be made has to be removed by hand.
            EXPECT_TRUE(kModulesToCome.count(name)) << "not built: " << name;
        }
    }
    std::string list;
    for (const std::string& n : unbuilt) list += n + " ";
    // Goes into gtest's result report and does not affect the outcome. The set has put the names
    // in order, each once.
    RecordProperty("commands_not_built_yet", list);
}

// A few long names have short forms; any other name, like "Inicio", comes back unchanged.
TEST(Ribbon, ShortTabLabels) {
    EXPECT_EQ(shortTabLabel("Inserir / Exportar"), "Inserir");
    EXPECT_EQ(shortTabLabel("Drenagem"), "Dren.");
    EXPECT_EQ(shortTabLabel("Inicio"), "Inicio");
}

TEST(Ribbon, CutsTextsAtCharacterBoundaries) {
    const std::string s = "Sec\xC3\xA3o"; // a two-byte letter at bytes 3-4
    // A cut at 4 would keep the first byte of the letter and lose the second, so it moves back to
    // 3. At 5 the letter is complete and stays.
    EXPECT_EQ(cutAtCharacter(s, 4), "Sec");
    EXPECT_EQ(cutAtCharacter(s, 5), "Sec\xC3\xA3");
    EXPECT_EQ(cutAtCharacter(s, 99), s);
    EXPECT_EQ(cutAtCharacter(s, 0), "");
}

// The hit regions at three window widths: all buttons of the first tab are clickable at full
// width, groups compress on narrower windows and the scroll button appears when nothing fits.
TEST(RibbonStrip, ButtonsAreClickableAtThreeWidths) {
    // Taken from the definition, so that the checks below follow changes to the first tab.
    const size_t inicio = buildRibbon()[0].groups.size();
    size_t buttons = 0;
    for (const RibbonGroup& g : buildRibbon()[0].groups) buttons += g.buttons.size();
    for (double width : {2400.0, 1200.0, 500.0}) {
        auto ed = panelEditor();
        ed->windowWidth = width;
        FixedMetric m;
        RecPainter p(m);
        ed->hitRegions.clear();
        drawRibbonStrip(*ed, p);
        EXPECT_EQ(hitsStarting(*ed, "rib:tab:").size(), 12u) << width;
        ASSERT_NE(findHit(*ed, "rib:min"), nullptr);
        const auto cmds = hitsStarting(*ed, "cmd:");
        // The width comes straight from the list of literals, so comparing doubles with == is
        // exact here.
        if (width == 2400.0) {
            EXPECT_EQ(cmds.size(), buttons);
            EXPECT_EQ(findHit(*ed, "rib:scroll:1"), nullptr);
            ASSERT_NE(findHit(*ed, "cmd:LINHA"), nullptr);
            EXPECT_DOUBLE_EQ(findHit(*ed, "cmd:LINHA")->h, 62) << "a large button";
        } else {
            // An upper bound is all that can be said: how many buttons remain depends on how far
            // the groups are compressed and clipped.
            EXPECT_LE(cmds.size(), buttons) << "regions are clipped to the body";
        }
        if (width == 500.0) {
            EXPECT_NE(findHit(*ed, "rib:scroll:1"), nullptr);
        }
        RibbonTextWidths widths(m);
        // One level per group, 0 being full size and 2 the most compact. The last group is still
        // at 0 on the widest window, while on the narrowest even the first is at 2.
        const auto levels = ribbonLevels(*ed, m, widths, buildRibbon()[0].groups, 60, 88);
        ASSERT_EQ(levels.size(), inicio);
        if (width == 2400.0) {
            EXPECT_EQ(levels.back(), 0);
        }
        if (width == 500.0) {
            EXPECT_EQ(levels.front(), 2);
        }
    }
}

TEST(RibbonStrip, ClickingATabShowsItsButtonsAndRunsThem) {
    auto ed = panelEditor();
    ed->windowWidth = 2400;
    FixedMetric m;
    RecPainter p(m);
    drawRibbonStrip(*ed, p);
    // Checked for presence alone, since the next statement clears the regions and voids the
    // pointer. The action is then sent by its text.
    const HitRegion* vista = findHit(*ed, "rib:tab:10");
    ASSERT_NE(vista, nullptr);
    ed->hitRegions.clear();
    ed->uiAction("rib:tab:10");
    EXPECT_EQ(ed->ribbonTab, 10);
    drawRibbonStrip(*ed, p);
    const HitRegion* zoom = findHit(*ed, "cmd:ZOOM E");
    ASSERT_NE(zoom, nullptr);
    EXPECT_EQ(findHit(*ed, "cmd:LINHA"), nullptr) << "the first tab's buttons are gone";
    // Goes through hit testing at a point inside the button, unlike uiAction, so position and
    // action are both checked.
    EXPECT_TRUE(ed->uiClick(zoom->x + 2, zoom->y + 2));
    bool printed = false;
    // The whole history is searched because the command may print more lines after its echo.
    for (const auto& row : ed->history)
        if (row == "Comando: ZOOM E") printed = true;
    EXPECT_TRUE(printed);
}

// Minimising removes the command buttons but keeps the twelve tabs and the button itself, whose
// tooltip now offers to show the ribbon.
TEST(RibbonStrip, MinimisedShowsOnlyTheTabs) {
    auto ed = panelEditor();
    ed->uiAction("rib:min");
    ASSERT_TRUE(ed->ribbonMin);
    FixedMetric m;
    RecPainter p(m);
    ed->hitRegions.clear();
    drawRibbonStrip(*ed, p);
    EXPECT_TRUE(hitsStarting(*ed, "cmd:").empty());
    EXPECT_EQ(hitsStarting(*ed, "rib:tab:").size(), 12u);
    EXPECT_EQ(findHit(*ed, "rib:min")->tooltip, "Mostrar a faixa de opcoes");
    ed->uiAction("rib:tab:2");
    EXPECT_FALSE(ed->ribbonMin) << "choosing a tab shows the ribbon again";
}

// The corrected index is written back to the editor, not just used for drawing. Nothing is
// selected, so there is no context tab and 11 is the last one.
TEST(RibbonStrip, TabIndexPastTheFixedTabsIsClamped) {
    auto ed = panelEditor();
    ed->ribbonTab = 40;
    FixedMetric m;
    RecPainter p(m);
    drawRibbonStrip(*ed, p);
    EXPECT_EQ(ed->ribbonTab, 11);
}

// Measuring and drawing share layoutRibbonGroups, told apart by a flag. If their results differed,
// the levels chosen by measuring would not fit what is drawn.
TEST(RibbonGroups, MeasuringEqualsDrawingAndLabelsAreMeasuredOnce) {
    auto ed = panelEditor();
    // A scrolled strip, so that the two passes are compared with an offset in play.
    ed->layout.ribbonScroll = 37;
    FixedMetric m;
    RecPainter p(m);
    const auto& groups = buildRibbon()[0].groups;
    for (int level : {0, 1, 2}) {
        const std::vector<int> levels(groups.size(), level);
        // Separate caches, so the drawing pass cannot lean on widths found by the measuring pass.
        RibbonTextWidths w1(m), w2(m);
        const double measured = layoutRibbonGroups(*ed, m, w1, groups, levels, false, 60, 88);
        const double drawn = layoutRibbonGroups(*ed, p, w2, groups, levels, true, 60, 88);
        EXPECT_DOUBLE_EQ(measured, drawn) << level;
    }
    RibbonTextWidths widths(m);
    const std::vector<int> full(groups.size(), 0);
    layoutRibbonGroups(*ed, m, widths, groups, full, false, 60, 88);
    // The metric counts its calls. The first pass fills the cache, and the count must then stand
    // still.
    const int first = m.calls;
    layoutRibbonGroups(*ed, m, widths, groups, full, false, 60, 88);
    EXPECT_EQ(m.calls, first) << "the second pass measures nothing";
}

TEST(RibbonGroups, LargeLabelsSplitAndCaptionsShorten) {
    auto ed = panelEditor();
    FixedMetric m;
    RecPainter p(m);
    // At size 11 a byte is 5.5 wide: "Painel de volumes" (17 bytes) is 93.5 > 58, split at its
    // first blank. At level 2 the second group's caption is held to 70 and shortened.
    const std::vector<RibbonGroup> groups = {
        {"Volumes", {{"Painel de volumes", "VOLUMES", true}}},
        {"Um nome de grupo comprido", {{"Abc", "ABRIR", true}}},
    };
    RibbonTextWidths widths(p);
    // Levels go by position: the first group is drawn in full, the second at its most compact.
    layoutRibbonGroups(*ed, p, widths, groups, {0, 2}, true, 60, 88);
    EXPECT_NE(findText(p, "Painel"), nullptr);
    EXPECT_NE(findText(p, "de volumes"), nullptr);
    const HitRegion* abrir = findHit(*ed, "cmd:ABRIR");
    ASSERT_NE(abrir, nullptr);
    // At level 2 the button's large flag no longer matters: the label is dropped and moves to the
    // tooltip.
    EXPECT_DOUBLE_EQ(abrir->w, 24) << "an icon-only column";
    EXPECT_EQ(abrir->tooltip.rfind("Abc", 0), 0u) << "the tooltip starts with the label";
    // The 24 wide region for the same command must go first, or findHit could return it in place
    // of the new one.
    ed->hitRegions.clear();
    layoutRibbonGroups(*ed, p, widths, {{"G", {{"Abc", "ABRIR", true}}}}, {0}, true, 60, 88);
    // "Abc" takes 3 * 5.5 = 16.5, so the minimum decides the width.
    EXPECT_DOUBLE_EQ(findHit(*ed, "cmd:ABRIR")->w, 50) << "a large button is at least 50 wide";
    layoutRibbonGroups(*ed, p, widths, groups, {0, 2}, true, 60, 88);
    // The caption has 25 bytes, 137.5 wide against the 70 allowed, so it is cut and gets a hover
    // region of its own.
    const HitRegion* caption = findHit(*ed, "#RIBGRP");
    ASSERT_NE(caption, nullptr) << "the shortened caption shows its whole name on hover";
    EXPECT_EQ(caption->tooltip, "Um nome de grupo comprido");
}

// The whole line is compared, case and trailing blanks included: "ZOOM E" has a key of its own
// while "ZOOM E " comes back as it is. Lines starting with VISTA fall back to the 3D icon when no
// exact entry such as "VISTA PLANTA" applies, and some commands borrow another's icon.
TEST(IconKeys, OwnBorrowedAndUnchangedKeys) {
    const struct {
        const char* line;
        const char* key;
    } cases[] = {
        {"ZOOM E", "ZOOME"},        {"ZOOM E ", "ZOOM E "},
        {"zoom e", "zoom e"},       {"VISTA PLANTA", "PLANTA"},
        {"VISTA PLANTA ", "3D"},    {"VISTAJANELA", "3D"},
        {"VISUALIZADOR3D", "3D"},   {"MAPCORD", "UTM"},
        {"MAPCORD X", "MAPCORD X"}, {"CADERNETA", "POLIGONAL"},
        {"IMPGNSS", "IMPPONTOS"},   {"GIRARPLANTA N", "GIRARPLANTA N"},
        {"DRENSECAO", "SECOES"},    {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(iconKeyFor(c.line), c.key) << c.line;
}

} // namespace
} // namespace kz::test
