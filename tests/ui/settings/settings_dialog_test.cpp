/*
 * Checks the settings form from opening to saving. openSettings fills the fields of a dialog from
 * the editor, the tests overwrite field values as a user would, and dialogAction sends the button.
 * "dlg:ok" and "dlg:apply" check the texts and then store them in the editor and its document,
 * while "dlg:cancel" drops them. A refused text leaves the form open with its field marked. Fields
 * are reached by label or by fixed index, so both form part of what these tests hold in place.
 * Saving goes to the path given by the editor's host.
 */
#include "core/document/editor/inline_edit_state.h"
#include "core/ui/settings/settings_dialog.h"

#include "core/commands/api/dialog.h"
#include "core/document/editor/editor.h"
#include "core/document/editor/undo_snapshot.h"
#include "core/document/model/document.h"
#include "core/document/model/drawing_crs.h"
#include "core/host/host.h"
#include "core/document/text/accents.h"
#include "core/host/process_state.h"
#include "core/paint/recording_painter.h"
#include "tests/ui/panels/panel_support.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>
#include "support/temp_folder.h"

namespace kz::test {
namespace {

namespace fs = std::filesystem;

// The path is asked for at each call, so a test can redirect saving between two uses of the same
// host.
struct FileHost : Host {
    std::string path;
    std::string configPath() override { return path; }
};

// The reference is to the dialog held in ed.dialogs. It ends when OK or Cancel closes the form or
// the list is cleared, so a test that goes on must open again or read dialogs.back().
Dialog& openOn(Editor& ed, int tab) {
    ed.openSettings(tab);
    return *ed.dialogs.back();
}

// Returns the number of fields when no label matches, which is not a valid index; callers that
// cannot be sure compare it with the size first.
size_t indexOf(const Dialog& d, const std::string& label) {
    for (size_t i = 0; i < d.fields.size(); ++i)
        if (d.fields[i].label == label) return i;
    return d.fields.size();
}

// Pins labels, tabs and indexes together. Inserting a field in the middle moves those after it and
// shows up here as a mismatch.
TEST(SettingsDialog, LabelsAndFixedPositionsAreTheApplysContract) {
    auto ed = panelEditor();
    Dialog& d = openOn(*ed, 0);
    // Asserted first, because the table below indexes fields up to 98.
    ASSERT_EQ(d.fields.size(), kSettingsFieldCount);
    EXPECT_EQ(d.title, "Configuracoes");
    EXPECT_EQ(d.width, 900);
    EXPECT_EQ(d.tabs.size(), 13u);
    EXPECT_TRUE(d.showApply);

    // Every editable label is unique, so a lookup by label finds its field.
    std::set<std::string> seen;
    // Headings and information lines hold no setting, so their labels may repeat.
    for (const DialogField& f : d.fields)
        if (f.kind != DialogField::kInfo && f.kind != DialogField::kHeading) {
            EXPECT_TRUE(seen.insert(f.label).second) << f.label;
        }

    struct Fixed {
        size_t index;
        int tab;
        const char* label;
    } fixed[] = {
        {0, 0, "SNAP ligado (F9)"},
        {7, 0, "Estilo da grade"},
        {13, 1, "ORTO ligado (F8) - desliga o POLAR"},
        {18, 2, "Extremidade"},
        {31, 2, "Paralela"},
        {32, 2, "Abertura do snap (pixels)"},
        {43, 4, "Altura dos rotulos topograficos"},
        {44, 3, "Virgula ou Tab passam para o campo seguinte (E -> N, distancia -> angulo)"},
        {46, 5, "Linhas quando expandida (F2)"},
        {60, 8, "Atalhos proprios (ATALHO=COMANDO;...)"},
        {62, 3, "Cotas na geometria: comprimento e angulo editaveis"},
        {65, 9, "Passo do zoom pela roda do mouse (%)"},
        {74, 10, "Zona UTM do desenho (0 = nao definida)"},
        {78, 10, "Estilo inicial das novas superficies"},
        {88, 11, "Escala padrao (1:N)"},
        {90, 6, "Mostrar a tela inicial quando o desenho estiver vazio"},
        {94, 12, "Versao do DXF exportado"},
        {98, 6, "Desenho pela placa de video (Direct2D)"},
    };
    for (const Fixed& f : fixed) {
        EXPECT_EQ(d.fields[f.index].label, f.label);
        EXPECT_EQ(d.fields[f.index].tab, f.tab) << f.label;
    }
    // The fourteen snap modes fill two columns in turn: field 18 goes left, 19 right, and 31 right
    // again, since 13 % 2 = 1.
    for (size_t i = 18; i <= 31; ++i) EXPECT_EQ(d.fields[i].column, int32_t((i - 18) % 2));
    EXPECT_EQ(dialogValue(d, "no such label"), "");
}

TEST(SettingsDialog, OpensOnAClampedTabShowingTheCurrentValues) {
    auto ed = panelEditor();
    ed->visual = 2;
    ed->dxfVersion = 7;
    // 5 is 1 + 4, bits 0 and 2, so of the snap fields that start at 18 just 18 and 20 are ticked.
    ed->osmode = 5;
    // Shown with a decimal comma as "22,5", while the whole number 10 below is shown without
    // decimals.
    ed->polarInc = 22.5;
    ed->gridUnit = 10;
    // A style name that the drawing does not have is shown as the first of the list, not as typed.
    ed->newSurfStyle = "nenhum estilo assim";
    // Tabs run from 0 to 12: -3 opens the first, and 40, further down, opens the last.
    Dialog& d = openOn(*ed, -3);
    EXPECT_EQ(d.currentTab, 0);
    EXPECT_EQ(dialogValue(d, "Visual da interface"), "Windows 7 preto");
    EXPECT_EQ(dialogValue(d, "Versao do DXF exportado"), "R2000 (AC1015) - espessuras de linha (experimental)");
    EXPECT_EQ(dialogValue(d, "Incremento polar (graus)"), "22,5");
    EXPECT_EQ(dialogValue(d, "Espacamento da grade"), "10");
    EXPECT_EQ(dialogValue(d, "Estilo inicial das novas superficies"), "(o primeiro da lista)");
    for (size_t i = 18; i <= 31; ++i)
        EXPECT_EQ(d.fields[i].value, (i == 18 || i == 20) ? "1" : "0") << d.fields[i].label;
    ed->dialogs.clear();
    ed->visual = 1;
    EXPECT_EQ(dialogValue(openOn(*ed, 40), "Visual da interface"), "Escuro (anterior)");
    EXPECT_EQ(ed->dialogs.back()->currentTab, 12);
}

// The focus goes to the first field of the shown tab that takes text, passing over switches: the
// fourteen snap modes come before field 32, and the SNAP switch, field 0, comes before field 1.
// The index is kept as text.
TEST(SettingsDialog, FocusStartsOnTheShownTab) {
    auto ed = panelEditor();
    openOn(*ed, 2);
    EXPECT_EQ(ed->inlineEdit->mode, 3);
    EXPECT_EQ(ed->inlineEdit->field, "32"); // "Abertura do snap (pixels)", not a field of tab 0
    ed->dialogs.clear();
    openOn(*ed, 0);
    EXPECT_EQ(ed->inlineEdit->field, "1");
}

TEST(SettingsDialog, EveryTabPaintsAndTheSnapTabOffersMarkAll) {
    auto ed = panelEditor();
    FixedMetric metric;
    RecPainter p(metric);
    openOn(*ed, 2);
    // Painting each tab in turn runs the drawing code for every kind of field on the form.
    for (int tab = 0; tab < 13; ++tab) {
        ed->dialogAction("dlg:tab:" + std::to_string(tab));
        ed->paint(p);
        EXPECT_EQ(ed->dialogs.back()->currentTab, tab);
    }
    bool markAll = false;
    ed->dialogAction("dlg:tab:2");
    ed->paint(p);
    for (const HitRegion& h : ed->hitRegions)
        if (h.action == "dlg:setall:18") markAll = true;
    EXPECT_TRUE(markAll);
    // The number is the first field of the run; the action ticks that whole run, 18 to 31.
    ed->dialogAction("dlg:setall:18");
    for (size_t i = 18; i <= 31; ++i) EXPECT_EQ(ed->dialogs.back()->fields[i].value, "1");
}

// The light looks show the tabs as a tree of the four groups, each with its folder, and the
// rows as a "Propriedade / Valor" grid; the dark look keeps its flat list of tabs.
TEST(SettingsDialog, LightLooksShowATreeOfGroupsAndAPropertyGrid) {
    // 1 is the dark look, the others are light; the same checks run for all three with the
    // expectation turned round.
    for (const int visual : {0, 1, 2}) {
        auto ed = panelEditor();
        ed->visual = visual;
        openOn(*ed, 5);
        FixedMetric metric;
        RecPainter p(metric);
        ed->paint(p);
        const Dialog& d = *ed->dialogs.back();
        auto drew = [&p](const std::string& text) { return findText(p, text) != nullptr; };
        const bool light = visual != 1;
        for (const char* group : {"Desenho e precisao", "Tela e interface", "Topografia", "Saida e arquivos"})
            EXPECT_EQ(drew(accentuate(group)), light) << visual << " " << group;
        EXPECT_EQ(drew("Propriedade"), light) << visual;
        EXPECT_EQ(drew("Valor"), light) << visual;
        // In the tree every tab's line is a region 178 wide at x + 14; the groups take a line each.
        std::vector<const HitRegion*> tabs;
        for (const HitRegion& h : ed->hitRegions)
            if (h.action.rfind("dlg:tab:", 0) == 0) tabs.push_back(&h);
        // Stops here if a tab has no region, since the entries are indexed below.
        ASSERT_EQ(tabs.size(), 13u) << visual;
        if (light) {
            EXPECT_DOUBLE_EQ(tabs[0]->x, d.x + 14);
            EXPECT_DOUBLE_EQ(tabs[0]->w, 178);
            const double line = tabs[0]->h;
            EXPECT_LE(line, 24);
            // Tab 4 opens the second group: one group line lies between tabs 3 and 4.
            EXPECT_NEAR(tabs[4]->y - tabs[3]->y, 2 * line, 1e-9);
            // Tabs 0 and 1 lie in the same group, so they are exactly one line apart, with no
            // group line between.
            EXPECT_NEAR(tabs[1]->y - tabs[0]->y, line, 1e-9);
        } else {
            EXPECT_DOUBLE_EQ(tabs[0]->x, d.x);
            EXPECT_DOUBLE_EQ(tabs[0]->w, 200);
        }
        // Part of the state belongs to the process, not to the editor, so it is reset before the
        // next look is tried.
        resetProcessState();
    }
}

// A typed value inside its key's range is stored as typed; one outside it (or a fraction where the
// setting is whole) is refused with the range, the dialog kept open on the field and the setting as
// it was, never moved to the nearest end.
TEST(SettingsDialog, TypedTextsOutsideTheirKeysRangeAreRefused) {
    // For refused texts the expected number is not used; the value from before is compared
    // instead. Decimal comma and point are both read: "12,5" is taken as 12.5, and "23.9" is
    // refused because a zone is whole.
    struct Case {
        const char* label;
        const char* text;
        bool refused;
        double expected; // what the setting holds after OK when it is taken
    } cases[] = {
        {"Passo do zoom pela roda do mouse (%)", "abc", true, 0},
        {"Passo do zoom pela roda do mouse (%)", "1", true, 0},
        {"Passo do zoom pela roda do mouse (%)", "12,5", false, 12.5},
        {"Zona UTM do desenho (0 = nao definida)", "-1", true, 0},
        {"Zona UTM do desenho (0 = nao definida)", "61", true, 0},
        {"Zona UTM do desenho (0 = nao definida)", "23.9", true, 0},
        {"Zona UTM do desenho (0 = nao definida)", "23", false, 23},
        {"Linhas quando expandida (F2)", "3", true, 0},
        {"Linhas quando expandida (F2)", "50", true, 0},
        {"Escala padrao (1:N)", "0.5", true, 0},
        {"Escala padrao (1:N)", "750.9", true, 0},
        {"Escala padrao (1:N)", "750", false, 750},
        {"Tamanho das alcas (pixels, 3 a 20)", "99", true, 0},
        {"Tamanho das alcas (pixels, 3 a 20)", "20", false, 20},
        {"Linha principal a cada", "500", true, 0},
        {"Abertura do snap (pixels)", "1", true, 0},
        {"Tamanho da letra (10 a 18)", "30", true, 0},
        {"Tamanho da letra (10 a 18)", "18", false, 18},
        {"Casas decimais das cotas (Z)", "9.7", true, 0},
    };
    for (const Case& c : cases) {
        auto ed = panelEditor();
        // Known starting values, different from the accepted texts, so that a stored value can be
        // told from an untouched one.
        ed->wheelStep = 50;
        ed->doc.utmZone = 22;
        ed->scaleDef = 500;
        ed->aperture = 10;
        // Finds the setting behind a label by its first letters and reads it at the moment of the
        // call, so it serves before and after OK. A label that matches no prefix is taken to mean
        // the height decimals, so a new row in the table may need a branch here.
        const auto stored = [&](const std::string& label) {
            return label.rfind("Passo", 0) == 0 ? ed->wheelStep
                : label.rfind("Zona", 0) == 0     ? double(ed->doc.utmZone)
                : label.rfind("Linhas q", 0) == 0 ? double(ed->cmdRowsExpanded)
                : label.rfind("Escala", 0) == 0   ? double(ed->scaleDef)
                : label.rfind("Tamanho das", 0) == 0 ? double(ed->gripSize)
                : label.rfind("Linha p", 0) == 0     ? double(ed->gridMajor)
                : label.rfind("Abertura", 0) == 0    ? double(ed->aperture)
                : label.rfind("Tamanho da l", 0) == 0 ? ed->cmdFont
                                                      : double(ed->zDec);
        };
        const double before = stored(c.label);
        Dialog& d = openOn(*ed, 0);
        // Compared after OK to see that a refusal neither closes the form nor opens another dialog
        // on top.
        const size_t dialogs = ed->dialogs.size();
        const size_t i = indexOf(d, c.label);
        ASSERT_LT(i, d.fields.size()) << c.label;
        d.fields[i].value = c.text;
        ed->dialogAction("dlg:ok");
        EXPECT_EQ(stored(c.label), c.refused ? before : c.expected) << c.label << " <- " << c.text;
        if (!c.refused) continue;
        // From here the form is read through dialogs.back(), not through d, which would be void if
        // the form had closed.
        ASSERT_EQ(ed->dialogs.size(), dialogs) << "kept open: " << c.label << " <- " << c.text;
        EXPECT_TRUE(ed->dialogs.back()->fields[i].invalid) << c.label;
        EXPECT_EQ(ed->dialogs.back()->fields[i].value, c.text) << "kept for correction";
        const std::string& said = ed->history.back();
        // The message must quote the field's label, so the user can tell which of the many fields
        // is meant.
        EXPECT_NE(said.find(std::string(" em \"") + c.label + "\""), std::string::npos) << said;
    }
}

// The additional tracking angles are read whole: a piece that is no angle keeps the dialog open,
// its field marked, and names the piece (it was stored, and tracking dropped "x" without a word).
TEST(SettingsDialog, AnAdditionalAngleThatIsNoAngleIsRefusedWithThePiece) {
    // The faulty piece comes in the middle, alone and last. "12.5X" begins with a number and "nan"
    // is a word that C number parsing accepts, so neither a partial read nor a plain conversion
    // would be enough.
    for (const char* text : {"7,5;x;80", "12.5X", "80;nan"}) {
        SCOPED_TRACE(text);
        auto ed = panelEditor();
        ed->polarAdd = "45";
        Dialog& d = openOn(*ed, 1);
        const size_t i = indexOf(d, "Angulos adicionais (graus ; )");
        ASSERT_LT(i, d.fields.size());
        d.fields[i].value = text;
        ed->dialogAction("dlg:ok");
        ASSERT_EQ(ed->dialogs.size(), 1u) << "the dialog stays open";
        EXPECT_TRUE(ed->dialogs.back()->fields[i].invalid);
        // Wrapped in std::string because == on two char pointers would compare addresses.
        const std::string piece = std::string(text) == "7,5;x;80" ? "x"
            : std::string(text) == "12.5X"                        ? "12.5X"
                                                                  : "nan";
        EXPECT_EQ(ed->history.back(),
                  "Valor invalido em \"Angulos adicionais (graus ; )\": \"" + piece + "\" não é um ângulo.");
        // The whole entry is dropped: even the good angles 7,5 and 80 are not stored.
        EXPECT_EQ(ed->polarAdd, "45");
    }
    auto ed = panelEditor();
    Dialog& d = openOn(*ed, 1);
    // The semicolon separates angles, which leaves the comma free as decimal sign. Degrees with
    // minutes are accepted too, and the text is stored as typed.
    d.fields[indexOf(d, "Angulos adicionais (graus ; )")].value = "7,5;12d30'";
    ed->dialogAction("dlg:ok");
    EXPECT_TRUE(ed->dialogs.empty());
    EXPECT_EQ(ed->polarAdd, "7,5;12d30'");
}

TEST(SettingsDialog, ChoicesAndChecksStoreTheirSettings) {
    auto ed = panelEditor();
    // Shows the tools tab, so that switching that tab off below has to move the view to tab 1.
    ed->layout.toolspaceTab = 0;
    Dialog& d = openOn(*ed, 0);
    // The label must match exactly: for an unknown one indexOf gives an index past the last field.
    // The lambda keeps using d, which is sound here because Apply leaves the form in place.
    auto set = [&](const char* label, const char* value) { d.fields[indexOf(d, label)].value = value; };
    set("ORTO ligado (F8) - desliga o POLAR", "1");
    set("POLAR ligado (F10)", "1");
    // Clears all fourteen modes; the OSNAP switch set next is separate, so osnap ends true with
    // osmode 0.
    for (size_t i = 18; i <= 31; ++i) d.fields[i].value.assign(1, '0');
    set("OSNAP ligado (F3)", "1");
    set("Visual da interface", "Escuro (anterior)");
    set("Estilo inicial das novas superficies", "(o primeiro da lista)");
    set("Versao do DXF exportado", "qualquer");
    set("Mostrar a aba Ferramentas no Toolspace (repete a faixa de opcoes)", "0");
    set("Cor de destaque", "Roxo");
    set("Fundo do desenho", "nenhum destes");
    set("Atalhos proprios (ATALHO=COMANDO;...)", "QQ=QUADRADO");
    // Changed after the form was filled. The background text matches no choice, so Apply must
    // leave this 1 alone.
    ed->bg = 1;
    ed->dialogAction("dlg:apply");
    ASSERT_EQ(ed->dialogs.size(), 1u); // Aplicar keeps the form open
    EXPECT_TRUE(ed->ortho);
    // ORTO and POLAR exclude each other; with both ticked, ORTO wins.
    EXPECT_FALSE(ed->polar);
    EXPECT_EQ(ed->osmode, 0);
    EXPECT_TRUE(ed->osnap);
    EXPECT_EQ(ed->visual, 1);
    EXPECT_EQ(ed->newSurfStyle, "");
    // An unknown text stores version 1 here, unlike the background, which keeps its old value.
    EXPECT_EQ(ed->dxfVersion, 1);
    EXPECT_FALSE(ed->ferramentas);
    EXPECT_EQ(ed->layout.toolspaceTab, 1);
    EXPECT_EQ(ed->accent, 3);
    EXPECT_EQ(ed->bg, 1);
    EXPECT_EQ(ed->aliases, "QQ=QUADRADO");
    set("Visual da interface", "Windows 7 preto");
    // The same form is applied again, which shows that Apply can be repeated and that each look
    // can be reached from another.
    ed->dialogAction("dlg:apply");
    EXPECT_EQ(ed->visual, 2);
    set("Visual da interface", "Windows 7 branco (padrao)");
    ed->dialogAction("dlg:apply");
    EXPECT_EQ(ed->visual, 0);
}

// Cancel, a successful save and a failed save run in turn on one editor, each with a newly opened
// form.
TEST(SettingsDialog, ApplySavesAndCancelLeavesTheSettings) {
    const kztest::TempFolder folder;
    const fs::path& dir = folder.path();
    FileHost host;
    host.path = (dir / "config.ini").string();
    auto ed = panelEditor();
    ed->host = &host;

    Dialog& d = openOn(*ed, 9);
    d.fields[indexOf(d, "Tamanho das alcas (pixels, 3 a 20)")].value = "11";
    ed->dialogAction("dlg:cancel");
    // Relies on the starting grip size being other than 11, which also makes the later check for
    // 11 meaningful.
    EXPECT_NE(ed->gripSize, 11);
    EXPECT_FALSE(fs::exists(host.path));

    Dialog& again = openOn(*ed, 9);
    again.fields[indexOf(again, "Tamanho das alcas (pixels, 3 a 20)")].value = "11";
    ed->dialogAction("dlg:ok");
    EXPECT_TRUE(ed->dialogs.empty());
    EXPECT_EQ(ed->gripSize, 11);
    EXPECT_EQ(ed->history.back(), "Configuracoes aplicadas e salvas.");
    {
        // Closed before the folder is removed: Windows removes no open file.
        std::ifstream in(host.path);
        std::stringstream text;
        text << in.rdbuf();
        // The line breaks on both sides make this match a whole line, so that gripSize=110 would
        // not pass for it.
        EXPECT_NE(text.str().find("\ngripSize=11\n"), std::string::npos);
    }

    // A settings file that cannot be written is reported; the settings stay applied.
    host.path = (dir / "missing" / "folder" / "config.ini").string();
    Dialog& third = openOn(*ed, 9);
    third.fields[indexOf(third, "Tamanho das alcas (pixels, 3 a 20)")].value = "12";
    ed->dialogAction("dlg:ok");
    EXPECT_EQ(ed->gripSize, 12);
    // Whatever the failure message says, it must not be the one that reports success.
    EXPECT_NE(ed->history.back(), "Configuracoes aplicadas e salvas.");
    // The editor holds a plain pointer to the local host, so it is detached at the end.
    ed->host = nullptr;
}

// Some fields belong to the drawing, not to the program. Those changes must be undoable and mark
// the drawing as modified, whereas confirming the form unchanged must do neither.
TEST(SettingsDialog, DrawingValuesChangeThroughTheCoordinateSystemWithOneUndoStep) {
    auto ed = panelEditor();
    ed->doc.utmZone = 23;
    ed->doc.utmSouth = true;
    // Compared twice: unchanged after the first OK, and one higher after the second, although
    // three drawing values differ there.
    const size_t undoBefore = ed->undoStack.size();
    openOn(*ed, 0);
    ed->dialogAction("dlg:ok"); // nothing of the drawing changed
    EXPECT_EQ(ed->undoStack.size(), undoBefore);
    EXPECT_FALSE(ed->modified);

    Dialog& d = openOn(*ed, 10);
    d.fields[indexOf(d, "Zona UTM do desenho (0 = nao definida)")].value = "24";
    d.fields[indexOf(d, "Hemisferio")].value = "Norte";
    d.fields[indexOf(d, "Altura dos rotulos topograficos")].value = "2,5";
    ed->dialogAction("dlg:ok");
    EXPECT_EQ(ed->undoStack.size(), undoBefore + 1);
    EXPECT_TRUE(ed->modified);
    EXPECT_EQ(ed->doc.labelHeight, 2.5);
    const CrsDef crs = drawingCrs(ed->doc);
    EXPECT_EQ(crs.kind, 0);
    EXPECT_EQ(crs.zone, 24);
    EXPECT_FALSE(crs.south);
    // Zone 24 has its central meridian at 24 * 6 - 183 = -39 degrees, and in the north the false
    // northing is 0. Both follow from zone and hemisphere, which shows that the whole coordinate
    // system was updated, not just the two fields.
    EXPECT_EQ(crs.centralMeridian, -39);
    EXPECT_EQ(crs.falseNorthing, 0);
    // A single undo brings back zone and hemisphere together.
    ed->undo();
    EXPECT_EQ(ed->doc.utmZone, 23);
    EXPECT_TRUE(ed->doc.utmSouth);
}

} // namespace
} // namespace kz::test
