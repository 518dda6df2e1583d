// Every number field of the program's dialogs and quick forms that has a range refuses a value
// just outside it at OK: the dialog stays open, the field is marked and keeps what was typed, and
// the line says the field and its range. Nothing is moved into the range.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/commands/alignment/alignment_commands.h"
#include "core/commands/api/dialog.h"
#include "core/commands/hatch/hatch_commands.h"
#include "core/design/drainage/drn_records.h"
#include "core/design/grading/levelling/axis_levels.h"
#include "core/design/grading/levelling/level_center.h"
#include "core/document/records/vol_axis_params.h"
#include "core/sheets/commands/scale_popups.h"
#include "core/survey/memorial/memorial_command.h"
#include "core/design/drainage/drainage_commands.h"
#include "core/design/drainage/drn_dialogs.h"
#include "core/design/featurelines/line_slope.h"
#include "core/design/hydrology/calculator_dialogs.h"
#include "core/design/platform/platform_dialog.h"
#include "core/struct/struct_dialog.h"
#include "core/commands/settings/module_services.h"
#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
#include "core/document/text/number_text.h"
#include "core/host/host.h"
#include "tests/support/temp_folder.h"
#include "tests/ui/panels/panel_support.h"

namespace kz::test {
namespace {

// A drawing with a surface and the default styles, so every dialog below opens.
std::unique_ptr<Editor> drawingEditor(Host& host) {
    auto ed = panelEditor();
    ed->host = &host;
    Surface s;
    s.name = "TN";
    s.fromPoints = false;
    s.vertices = {{0, 0, 100}, {10, 0, 100}, {10, 10, 102}, {0, 10, 102}};
    s.build({}, 0.0);
    ed->doc.surfaces.push_back(s);
    if (!ed->doc.findSurfaceStyle("Padrao")) ed->doc.surfaceStyles.push_back(SurfaceStyle{});
    return ed;
}

// A text just outside the field's range: its low end when that is excluded, one below it or
// one above its top, or a fraction for a whole number; empty when the field takes any number.
std::string outside(const DialogField& f) {
    const auto text = [](double v) { return withDecimalComma(significantText(v, 12)); };
    if (f.zeroRefused && f.low <= 0 && f.high >= 0) return "0";
    if (f.lowExcluded) return text(f.low);
    if (f.low > -HUGE_VAL) return text(f.low - 1);
    if (f.high < HUGE_VAL) return text(f.high + 1);
    if (f.whole) return "0,5";
    return {};
}

// The values the alignment commands remember between runs (a section interval typed last), as
// they were before a test typed into their forms: tests that run after it in the same process
// find the program's own values.
struct KeptCommandValues {
    AlignmentCommandValues kept = alignmentCommandValues();
    ~KeptCommandValues() { alignmentCommandValues() = kept; }
};

struct OpenedDialog {
    const char* what;
    std::function<void(Editor&)> open;
    // Fields by label with a value the dialog once moved into what works (a clamp at OK): each
    // must hold a range that refuses it.
    std::vector<std::pair<std::string, std::string>> refused = {};
};

// Each dialog of the list opened afresh per ranged field: a value just outside the range typed
// there is refused at OK with the range, the dialog stays open, the field marked and kept.
void expectOutOfRangeRefused(const std::vector<OpenedDialog>& dialogs,
                             const std::function<std::unique_ptr<Editor>(Host&)>& editorFor) {
    for (const auto& d : dialogs) {
        SCOPED_TRACE(d.what);
        Host host;
        size_t ranged = 0, fields = 0;
        {
            auto ed = editorFor(host);
            d.open(*ed);
            ASSERT_FALSE(ed->dialogs.empty());
            fields = ed->dialogs.back()->fields.size();
        }
        for (size_t i = 0; i < fields; ++i) {
            auto ed = editorFor(host);
            d.open(*ed);
            Dialog& dialog = *ed->dialogs.back();
            const DialogField f = dialog.fields[i];
            if (f.kind != DialogField::kNumber || !f.hasRange()) continue;
            const std::string typed = outside(f);
            if (typed.empty()) continue;
            ++ranged;
            dialog.fields[i].value = typed;
            const size_t open = ed->dialogs.size();
            ed->dialogAction("dlg:ok");
            ASSERT_EQ(ed->dialogs.size(), open) << f.label << " <- " << typed;
            EXPECT_TRUE(ed->dialogs.back()->fields[i].invalid) << f.label;
            EXPECT_EQ(ed->dialogs.back()->fields[i].value, typed) << f.label;
            ASSERT_FALSE(ed->history.empty());
            EXPECT_EQ(ed->history.back(),
                      "Valor fora do intervalo em \"" + f.label + "\": " + typed + " (" + f.rangeText() + ").");
        }
        EXPECT_GT(ranged, 0u) << "a dialog of this table holds a field with a range";
        for (const auto& [label, typed] : d.refused) {
            auto ed = editorFor(host);
            d.open(*ed);
            Dialog& dialog = *ed->dialogs.back();
            const auto f = std::find_if(dialog.fields.begin(), dialog.fields.end(),
                                        [&](const DialogField& x) { return x.label == label; });
            ASSERT_NE(f, dialog.fields.end()) << label;
            EXPECT_TRUE(f->hasRange()) << label;
            f->value = typed;
            const size_t open = ed->dialogs.size();
            ed->dialogAction("dlg:ok");
            ASSERT_EQ(ed->dialogs.size(), open) << label << " <- " << typed << ": taken, not refused";
            ASSERT_FALSE(ed->history.empty());
            EXPECT_EQ(ed->history.back().rfind("Valor fora do intervalo em \"" + label + "\": " + typed + " (", 0), 0u)
                << ed->history.back();
        }
    }
}


std::vector<OpenedDialog> baseDialogs() {
    return {
        {"CONFIGURAR", [](Editor& e) { e.openSettings(0); }},
        {"MAPCORD", [](Editor& e) { e.openUtmDialog(); }},
        {"PDMODE", [](Editor& e) { e.openPointTypeDialog(); }},
        {"ESPESSURA", [](Editor& e) { e.openLineweightDialog(); }},
        {"TIPOLINHA", [](Editor& e) { e.openLinetypeDialog(); }},
        {"LEGENDA", [](Editor& e) { e.openLegendDialog(); }},
        {"Propriedades da superficie", [](Editor& e) { e.openSurfaceProps(0); }},
        {"ESTILOPONTO", [](Editor& e) { e.openPointStyleEditor("Padrao", false); }},
        {"EDITESTILO", [](Editor& e) { e.openStyleEditor("Padrao", false); }},
        {"ESTILOCOTA", [](Editor& e) { openDimStyleDialog(e, "Padrao"); }},
        {"CURVAS", [](Editor& e) { e.openFormDialog("CURVAS"); }},
        {"SUPERFICIE", [](Editor& e) { e.openFormDialog("SUPERFICIE"); }},
        {"EXAGERO3D", [](Editor& e) { e.openFormDialog("EXAGERO3D"); }},
        {"ROTULO", [](Editor& e) { e.openFormDialog("ROTULO"); }},
        {"TEXTO", [](Editor& e) { e.openFormDialog("TEXTO"); }},
    
    };
}

TEST(RangeFields, EveryFieldWithARangeRefusesAValueOutsideIt) {
    const KeptCommandValues kept;
    expectOutOfRangeRefused(baseDialogs(), drawingEditor);
}

// The drawing above with an alignment along the surface and a line on it: the design dialogs
// (corridor, profile, platform, slope from a line) open on it.
std::unique_ptr<Editor> designEditor(Host& host) {
    auto ed = drawingEditor(host);
    Alignment a;
    a.name = "E1";
    a.pis = {{1, 5}, {9, 5}};
    ed->doc.alignments.push_back(a);
    Entity line = makeEntity(EntLine, "0");
    line.vertices = {{2, 2, 100}, {8, 2, 100}};
    ed->doc.addEntity(line);
    return ed;
}

// The design and calculation dialogs with ranged fields, opened on designEditor's drawing.
std::vector<OpenedDialog> designDialogs() {
    return {
        {"CORREDOR", [](Editor& e) { e.openCorridorDialog(-1); }},
        {"PERFIL", [](Editor& e) { e.openProfileDialog(); }},
        {"ESTILOSECAO", [](Editor& e) { e.openSectionStyleDialog(); }},
        {"PLATAFORMA", [](Editor& e) { openPlatformDialog(e); }},
        {"HACHURA", [](Editor& e) { openHatchDialogFor(e, 0); }},
        {"MANNING", [](Editor& e) { openManningDialog(e); }},
        {"RACIONAL", [](Editor& e) { openRationalDialog(e); }},
        {"ESTRUTURA viga", [](Editor& e) { openStructDialog(e, 0, -1); }},
        {"ESTRUTURA pilar", [](Editor& e) { openStructDialog(e, 1, -1); }},
        {"ESTRUTURA sapata", [](Editor& e) { openStructDialog(e, 2, -1); }},
        {"ESTRUTURA laje", [](Editor& e) { openStructDialog(e, 3, -1); }},
        {"ESTRUTURA tubulao", [](Editor& e) { openStructDialog(e, 4, -1); }},
        {"TALUDE da linha", [](Editor& e) { openLineSlopeDialog(e, e.doc.entities.back().id); }},
        {"DRENREDE", [](Editor& e) { offerNetworkDialog(e); }},
        {"DRENCAIXA", [](Editor& e) { offerNodeDialog(e, DrnNodeChoice{}); }},
        {"MAPABASE", [](Editor& e) { openBaseMapDialog(e); }},
    };
}

TEST(RangeFields, DesignDialogsRefuseAValueOutsideTheirRanges) {
    const KeptCommandValues kept;
    expectOutOfRangeRefused(designDialogs(), designEditor);
}

// A host offering the system's dialogs: the commands that open their own dialog only with one
// (LOTEAR, CONFIGLOTES) do.
struct DialogsHost : Host {
    bool hasFileDialogs() override { return true; }
};

// The first closed polyline of the drawing.
int32_t closedPolyline(const Editor& ed) {
    for (const Entity& e : ed.doc.entities.items())
        if (e.type == EntPolyline && e.closed) return e.id;
    return 0;
}

// The first open line of the drawing.
int32_t openLine(const Editor& ed) {
    for (const Entity& e : ed.doc.entities.items())
        if (e.type == EntLine) return e.id;
    return 0;
}

// The design drawing with a closed polyline on the surface (a block to divide, a polygon to
// describe or level), a sheet, an orthophoto loaded from a 2,5 kB image copied into a scratch
// folder, and a host offering dialogs; the folder and the host live as long as the factory.
std::function<std::unique_ptr<Editor>(Host&)> fullEditor() {
    auto folder = std::make_shared<kztest::TempFolder>();
    const std::string image = *folder / "foto.tif";
    std::filesystem::copy_file(std::filesystem::path(KZ_TEST_DATA) / "tiff" / "good" / "sad69.tif", image);
    auto dialogs = std::make_shared<DialogsHost>();
    return [folder, dialogs, image](Host& host) {
        auto ed = designEditor(host);
        ed->host = dialogs.get();
        Entity block = makeEntity(EntPolyline, "QUADRAS");
        block.closed = true;
        block.vertices = {{1, 1, 0}, {9, 1, 0}, {9, 9, 0}, {1, 9, 0}};
        ed->doc.addEntity(block);
        Sheet sheet;
        sheet.name = "F1";
        ed->doc.sheets.push_back(sheet);
        insertOrthophoto(*ed, image); // as ORTOFOTO loads it
        return ed;
    };
}

// The dialogs and forms that need more than a surface and an alignment, each opened as its
// command opens it, on fullEditor's drawing.
std::vector<OpenedDialog> moreDialogs() {
    return {
        {"ORTOFOTOS", [](Editor& e) { openOrthoManager(e); }},
        {"DRENTRECHO", [](Editor& e) { offerReachDialog(e, {openLine(e)}, DrnReach{}); }},
        {"CONFIGLOTES", [](Editor& e) { e.runCommand("CONFIGLOTES"); }},
        {"LOTEAR",
         [](Editor& e) {
             e.runCommand("LOTEAR");
             e.deliverInput(Input{kInputPicked, {0, 0}, {}, closedPolyline(e), false});
             e.deliverInput(Input{kInputPoint, {1, 1}, {}, 0, false});
             e.deliverInput(Input{kInputPoint, {9, 1}, {}, 0, false});
         },
         {{"Angulo das divisas com a frente (graus; 90 = perpendicular)", "5"}}},
        {"MEMORIAL", [](Editor& e) { openMemorialDialog(e, closedPolyline(e)); }},
        {"FOLHAVISTA", [](Editor& e) { e.openViewDialog(0, -1); }},
        {"VPESCALA Personalizada",
         [](Editor& e) {
             e.paperSpace.currentSheet = 0;
             applyScalePopupCode(e, 0, -1, -1);
         }},
        {"NIVELAR areas", [](Editor& e) { openAreaLevelForm(e, {closedPolyline(e)}); }},
        {"NIVELAR eixo", [](Editor& e) { openAxisLevelForm(e, {openLine(e)}); }},
        {"Nova secao do plato",
         [](Editor& e) {
             e.doc.alignments[0].profilePlaced = true;
             VolAxisParams platform;
             platform.an0 = e.doc.alignments[0].name;
             e.doc.meta[std::string(kPlatformRecordPrefix) + "1"] = writeVolAxisParams(platform);
             e.openTableWindow(11);
             e.tableAction("tb:padd");
         }},
        // A scale of 0 was taken as 1; a negative one mirrors and stays taken.
        {"INSERIR", [](Editor& e) { e.openInsertDialog(); }, {{"Escala X", "0"}}},
        {"NORMAS",
         [](Editor& e) { openNormsDialog(e); },
         {{"Velocidade diretriz (km/h)", "10"},
          {"Corte: inclinacao maxima H:V (1 = 1:1)", "0,05"},
          {"Aterro: peso especifico (kN/m3)", "0,5"}}},
        {"SECOES", [](Editor& e) { e.openFormDialog("SECOES"); }},
        {"VOLUME", [](Editor& e) { e.openFormDialog("VOLUME"); }},
    };
}

TEST(RangeFields, FormsOnAFullerDrawingRefuseAValueOutsideTheirRanges) {
    const KeptCommandValues kept;
    expectOutOfRangeRefused(moreDialogs(), fullEditor());
}

// A number inside the field's range with a fraction, written with the decimal comma; empty for a
// whole-number field.
std::string insideWithComma(const DialogField& f) {
    if (f.whole) return {};
    const bool low = f.low > -HUGE_VAL, high = f.high < HUGE_VAL;
    double v = low && high ? (f.low + f.high) / 2 : low ? f.low + 2.5 : high ? f.high - 2.5 : 2.5;
    if (v == std::floor(v)) v += f.takes(v + 0.25) ? 0.25 : -0.25;
    if (!f.takes(v)) return {};
    const std::string text = withDecimalComma(significantText(v, 12));
    return text.find(',') == std::string::npos ? std::string() : text;
}

// A number typed with the decimal comma ("2,5") inside a field's range is taken as that number:
// OK never refuses it as no number nor as out of range.
TEST(RangeFields, ADecimalCommaInsideTheRangeIsTaken) {
    const KeptCommandValues kept;
    const struct {
        std::vector<OpenedDialog> dialogs;
        std::function<std::unique_ptr<Editor>(Host&)> editorFor;
    } lists[] = {{baseDialogs(), drawingEditor}, {designDialogs(), designEditor}, {moreDialogs(), fullEditor()}};
    size_t typedFields = 0;
    for (const auto& list : lists)
        for (const auto& d : list.dialogs) {
            SCOPED_TRACE(d.what);
            Host host;
            size_t fields = 0;
            {
                auto ed = list.editorFor(host);
                d.open(*ed);
                ASSERT_FALSE(ed->dialogs.empty());
                fields = ed->dialogs.back()->fields.size();
            }
            for (size_t i = 0; i < fields; ++i) {
                auto ed = list.editorFor(host);
                d.open(*ed);
                Dialog& dialog = *ed->dialogs.back();
                const DialogField f = dialog.fields[i];
                if (f.kind != DialogField::kNumber || !f.hasRange()) continue;
                const std::string typed = insideWithComma(f);
                if (typed.empty()) continue;
                ++typedFields;
                dialog.fields[i].value = typed;
                EXPECT_EQ(fieldRefusal(dialog.fields[i]), "") << f.label << " <- " << typed;
                ed->history.clear();
                ed->dialogAction("dlg:ok");
                for (const std::string& l : ed->history)
                    EXPECT_EQ(l.find("em \"" + f.label + "\""), std::string::npos) << l;
            }
        }
    EXPECT_GT(typedFields, 20u) << "fields with a fraction in their range, over the lists";
}

} // namespace
} // namespace kz::test
