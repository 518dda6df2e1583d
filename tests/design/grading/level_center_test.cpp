/*
 * Tests NIVELAR for closed areas, from the selection and the form to the surfaces, volume rows,
 * summary table and section drawings it produces. The helpers select ids, run the command, take
 * the form off the dialog stack, set fields by index and call onOk themselves. Confirming reads
 * the form into settings remembered for the whole process, then levels the areas in one undoable
 * run. Other tests call the form reader directly on hand-made dialogs, to pin its fallbacks and
 * limits.
 */
#include <cmath>
#include <memory>
#include <set>
#include <utility>

#include "core/commands/api/dialog.h"
#include "core/design/grading/levelling/level_center.h"
#include "core/design/grading/levelling/level_templates.h"
#include "core/document/editor/undo_snapshot.h"
#include "core/document/text/number_text.h"
#include "core/tables/insert_table.h"
#include "tests/design/grading/grading_fixture.h"

namespace kztest {
namespace {

using kz::grading::LevelSettings;
using kz::grading::rememberedLevelSettings;

// Field numbers in the tests are positions in the form, so moving or inserting a field changes the
// meaning of most of the values set below.
class LevelCenter : public GradingSession {
protected:
    // The corner given is the lowest x and y; the outline runs counterclockwise at height 0.
    int32_t square(double x0, double y0, double side) {
        return addPolyline({{x0, y0, 0}, {x0 + side, y0, 0}, {x0 + side, y0 + side, 0}, {x0, y0 + side, 0}}, true);
    }
    // A circle is stored as one vertex, its centre, plus the radius.
    int32_t circle(double x, double y, double r) {
        kz::Entity e = kz::makeEntity(kz::EntCircle, "0");
        e.vertices = {{x, y, 0}};
        e.radius = r;
        return ed->doc.addEntity(std::move(e)).id;
    }
    // NIVELAR over the ids: the area form taken off the stack, the fields set by position.
    std::unique_ptr<kz::Dialog> form(const std::set<int32_t>& ids) {
        ed->selection = ids;
        line("NIVELAR");
        // Null means the command opened no area or axis form, and a test can then look at the
        // printed line for the reason.
        if (ed->dialogs.empty()) return nullptr;
        std::unique_ptr<kz::Dialog> d = std::move(ed->dialogs.back());
        // The stack must be empty again, or the next call would take this form for its own.
        ed->dialogs.pop_back();
        return d;
    }
    // The form confirmed with the given values; by default neither labels nor sections.
    void level(const std::set<int32_t>& ids, std::vector<std::pair<int32_t, std::string>> values = {}) {
        std::unique_ptr<kz::Dialog> d = form(ids);
        // A failed assertion leaves only this helper; the calling test goes on.
        ASSERT_TRUE(d);
        // Switched off before the caller's values go in, so a test that wants labels or sections
        // can switch them on again through the list.
        d->fields[kz::grading::kFormGridLabels].value = "0";
        d->fields[kz::grading::kFormSectionGraphs].value = "0";
        for (const auto& [i, v] : values) d->fields[size_t(i)].value = v;
        d->onOk(*ed, *d);
    }
    // The stored definition of the one table whose title starts with "NIVELAMENTO - ".
    bool summary(kz::TableSpec& out) const {
        // False when no such table exists, which is how the tests see that the summary was
        // switched off or undone.
        for (const kz::TableEntry& t : kz::listTables(*ed))
            if (t.label.rfind("NIVELAMENTO - ", 0) == 0) return kz::storedTable(*ed, t.id, out);
        return false;
    }
    size_t onLayer(const std::string& layer, int32_t type) const {
        size_t n = 0;
        for (const kz::Entity& e : ed->doc.entities.items()) n += e.layer == layer && e.type == type;
        return n;
    }
};

TEST_F(LevelCenter, AreaFormContract) {
    addPlane("TN", 0, 0, 100, 100, [](double x, double) { return 100 + 0.01 * x; });
    const int32_t id = square(10, 10, 20);
    std::unique_ptr<kz::Dialog> d = form({id});
    ASSERT_TRUE(d);
    EXPECT_EQ(d->title, "Central de nivelamento (1 area(s))");
    EXPECT_EQ(d->okLabel, "Nivelar");
    EXPECT_EQ(d->command, "NIVELAMENTO");
    EXPECT_EQ(d->width, 760);
    EXPECT_EQ(d->tabs, (std::vector<std::string>{"Metodo", "Variaveis", "Taludes e volumes", "Saidas"}));
    // Listed in form order, so a row's place is the field number used elsewhere: 1 is the method,
    // 2 the balancing tick, 3 the base level, 15 the labels, 17 the summary table, 18 the
    // sections.
    struct Row {
        const char* label;
        const char* value;
        int32_t tab;
    } rows[] = {
        {"Modelo pronto", "Personalizado", 0},
        {"Metodo", "Plano horizontal", 0},
        {"Cota compensada: corte x fator = aterro (ignora a cota base)", "1", 0},
        {"Cota base no centro (m)", "100,2", 0}, // the vertices' mean: 100.1, 100.3, 100.3, 100.1
        {"Dica", "Metodo pelos vertices: edite as cotas com LRELEV", 0},
        {"Declividade de caimento (%)", "2", 1},
        {"Azimute do caimento (graus; 0 = Norte)", "0", 1},
        {"Declividade em X / Leste (%)", "0", 1},
        {"Declividade em Y / Norte (%)", "0", 1},
        {"Altura sobre o terreno (m)", "0", 1},
        {"Espacamento da malha (m)", "5", 1},
        {"Projetar taludes ate o terreno", "0", 2},
        {"Talude de corte (H para 1 V)", "1", 2},
        {"Talude de aterro (H para 1 V)", "1,5", 2},
        {"Fator corte -> aterro (empolamento)", "1", 2},
        {"Rotulos na malha (terreno, projeto, corte/aterro)", "1", 3},
        {"Criar terreno modificado (terreno + projeto)", "0", 3},
        {"Inserir quadro-resumo", "1", 3},
        {"Secoes transversais com graficos (corte/aterro, como na PLATAFORMA)", "1", 3},
        {"Direcao das secoes", kz::grading::sectionDirectionNames[0], 3},
        {"Intervalo entre secoes (m; 0 = automatico)", "0", 3},
        {"Numero de secoes radiais", "4", 3},
        {"Exagero vertical das secoes (0 = automatico)", "0", 3},
        {"Estilo", "ESTILOSECAO muda cores, escala, grade e rotulos dos graficos", 3},
    };
    // Stops here on a wrong count, because the loop would otherwise read past the shorter list.
    ASSERT_EQ(d->fields.size(), std::size(rows));
    for (size_t i = 0; i < std::size(rows); ++i) {
        EXPECT_EQ(d->fields[i].label, rows[i].label) << i;
        EXPECT_EQ(d->fields[i].value, rows[i].value) << i;
        EXPECT_EQ(d->fields[i].tab, rows[i].tab) << i;
    }
    EXPECT_EQ(d->fields[0].options.size(), 9u);
    EXPECT_EQ(d->fields[1].options.size(), 8u);
    EXPECT_EQ(d->fields[19].options.size(), 3u);
    // Field 4 is only a hint, so it holds text and no setting.
    EXPECT_EQ(d->fields[4].kind, kz::DialogField::kInfo);
    EXPECT_EQ(d->fields[21].kind, kz::DialogField::kNumber);
}

TEST_F(LevelCenter, TheLastSettingsComeBackAndAResetClearsThem) {
    addFlat("TN", 0, 0, 100, 100, 50);
    const int32_t id = square(10, 10, 20);
    // The level is typed with a point and comes back with a comma; both are read, but only the
    // comma is written.
    level({id}, {{1, "Uma agua (caimento numa direcao)"}, {2, "0"}, {3, "48.5"}, {6, "90"}, {16, "1"}});
    std::unique_ptr<kz::Dialog> d = form({id});
    ASSERT_TRUE(d);
    EXPECT_EQ(d->fields[1].value, "Uma agua (caimento numa direcao)");
    EXPECT_EQ(d->fields[2].value, "0");
    EXPECT_EQ(d->fields[3].value, "48,5");
    EXPECT_EQ(d->fields[6].value, "90");
    EXPECT_EQ(d->fields[16].value, "1");
    EXPECT_EQ(d->fields[15].value, "0"); // the labels the helper switched off
    // A base level confirmed as 0 counts as unset: the next opening proposes the mean again.
    level({id}, {{3, "0"}});
    // The mean of a terrain flat at 50 is 50, not the 48,5 confirmed in the earlier run.
    d = form({id});
    EXPECT_EQ(d->fields[3].value, "50");
    // The settings outlive the form and belong to the process, so the reset has to bring back the
    // defaults: first method, labels on, base level unset.
    kz::resetProcessState();
    EXPECT_EQ(rememberedLevelSettings().method, 0);
    EXPECT_TRUE(rememberedLevelSettings().gridLabels);
    EXPECT_EQ(rememberedLevelSettings().baseLevel, 0);
}

TEST_F(LevelCenter, TemplatesFillTheirFields) {
    addFlat("TN", 0, 0, 100, 100, 50);
    std::unique_ptr<kz::Dialog> d = form({square(10, 10, 20)});
    ASSERT_TRUE(d);
    // Three values that no template may touch: the base level, the swell factor and the summary
    // tick. Each differs from what the form proposed, so a template that restored a default would
    // be noticed.
    d->fields[3].value = "77";
    d->fields[14].value = "1.25";
    d->fields[17].value = "0";
    // A copy of the fields, put back before each template so that one does not build on the last.
    const std::vector<kz::DialogField> before = d->fields;
    for (const kz::grading::LevelTemplate& t : kz::grading::levelTemplates) {
        d->fields = before;
        d->fields[0].value = t.name;
        // The last argument is the index of the field that changed; 0 is the template choice.
        d->onChange(*ed, *d, 0);
        // A negative method marks the entry that stands for no template, and choosing it must
        // leave the other fields as they are.
        if (t.method < 0) {
            for (size_t i = 1; i < before.size(); ++i) EXPECT_EQ(d->fields[i].value, before[i].value) << t.name;
            continue;
        }
        EXPECT_EQ(d->fields[1].value, kz::grading::levelMethodName(t.method)) << t.name;
        EXPECT_EQ(d->fields[2].value, t.compensated ? "1" : "0") << t.name;
        EXPECT_EQ(d->fields[5].value, kz::commaNumberText(t.fallSlope, 3)) << t.name;
        EXPECT_EQ(d->fields[6].value, kz::commaNumberText(t.fallAzimuth, 2)) << t.name;
        EXPECT_EQ(d->fields[7].value, kz::commaNumberText(t.slopeX, 3)) << t.name;
        EXPECT_EQ(d->fields[8].value, kz::commaNumberText(t.slopeY, 3)) << t.name;
        EXPECT_EQ(d->fields[9].value, kz::commaNumberText(t.heightOverTerrain, 3)) << t.name;
        EXPECT_EQ(d->fields[10].value, kz::commaNumberText(t.gridSpacing, 2)) << t.name;
        EXPECT_EQ(d->fields[11].value, t.slopesToTerrain ? "1" : "0") << t.name;
        EXPECT_EQ(d->fields[12].value, kz::commaNumberText(t.cutSlope, 2)) << t.name;
        EXPECT_EQ(d->fields[13].value, kz::commaNumberText(t.fillSlope, 2)) << t.name;
        // The base level, the swell factor and the output and section options are not part of a
        // template.
        for (size_t i : {3u, 14u, 15u, 16u, 17u, 18u, 19u, 20u, 21u, 22u})
            EXPECT_EQ(d->fields[i].value, before[i].value) << t.name << " " << i;
    }
    // The roof template, then another field's change and "Personalizado": nothing more moves.
    d->fields = before;
    d->fields[0].value = "Telhado / laje (2% quatro aguas)";
    d->onChange(*ed, *d, 0);
    EXPECT_EQ(d->fields[1].value, "Ponto alto no centro (4 aguas)");
    EXPECT_EQ(d->fields[2].value, "0");
    EXPECT_EQ(d->fields[11].value, "0");
    EXPECT_EQ(d->fields[10].value, "1");
    const std::vector<kz::DialogField> roof = d->fields;
    d->fields[0].value = "Lote residencial (plano compensado)";
    // Field 0 now names another template, but the change is reported for field 5, so nothing may
    // be filled in.
    d->onChange(*ed, *d, 5);
    d->fields[0].value = "Personalizado";
    d->onChange(*ed, *d, 0);
    // Starts at 1 because the test itself has changed field 0.
    for (size_t i = 1; i < roof.size(); ++i) EXPECT_EQ(d->fields[i].value, roof[i].value) << i;
    EXPECT_EQ(rememberedLevelSettings().method, 0); // the settings change only on confirmation
}

TEST_F(LevelCenter, ReadingByIndexWithFallbacksAndBounds) {
    kz::Dialog d;
    // Bare fields without labels or options: the reader has to go by position alone.
    for (int32_t i = 0; i < kz::grading::kLevelFormFieldCount; ++i) d.fields.emplace_back();
    d.fields[1].options = {"a", "b", "c"};
    d.fields[19].options = {"x", "y", "z"};
    struct Case {
        int32_t field;
        const char* text;
        // A pointer to member lets each row name the setting it checks.
        double LevelSettings::*member;
        double expected;
    } numbers[] = {
        {10, "0.1", &LevelSettings::gridSpacing, 0.25},
        {10, "abc", &LevelSettings::gridSpacing, 5},
        {12, "0", &LevelSettings::cutSlope, 2.5},
        {12, "abc", &LevelSettings::cutSlope, 2.5},
        {12, "0.01", &LevelSettings::cutSlope, 0.05},
        {13, "2:1", &LevelSettings::fillSlope, 2},
        {14, "0.01", &LevelSettings::swellFactor, 0.1},
        {14, "x", &LevelSettings::swellFactor, 1},
        {3, "x", &LevelSettings::baseLevel, 42},
        {3, "12,5", &LevelSettings::baseLevel, 12.5},
        {5, "", &LevelSettings::fallSlope, 2},
        {20, "-3", &LevelSettings::sectionInterval, 0},
        {22, "-1", &LevelSettings::sectionExaggeration, 0},
        {9, "0,2", &LevelSettings::heightOverTerrain, 0.2},
    };
    for (const Case& c : numbers) {
        LevelSettings s;
        // Preset to values unlike the form's own 1 and the unset 0. This shows which fields fall
        // back to the current setting (slopes and base level) and which to a fixed number, such as
        // 5 for the grid spacing.
        s.cutSlope = 2.5;
        s.baseLevel = 42;
        kz::Dialog k = d;
        k.fields[size_t(c.field)].value = c.text;
        kz::grading::readLevelForm(k, s);
        // Too small is not the same as unusable: a cut slope of 0.01 is raised to 0.05, but 0 or a
        // word keeps the 2.5. The grid spacing stops at 0.25, the swell factor at 0.1, and a
        // negative section interval becomes 0.
        EXPECT_DOUBLE_EQ(s.*c.member, c.expected) << c.field << " " << c.text;
    }
    // The count is rounded (2.5 gives 3) and held between 1 and 36. 1e300 does not fit an integer,
    // so the limit has to be applied before the conversion, which would otherwise be undefined. A
    // word gives 4.
    const std::pair<const char*, int32_t> radial[] = {{"0", 1}, {"2.5", 3}, {"50", 36}, {"1e300", 36}, {"x", 4}};
    for (const auto& [text, expected] : radial) {
        LevelSettings s;
        kz::Dialog k = d;
        k.fields[21].value = text;
        kz::grading::readLevelForm(k, s);
        EXPECT_EQ(s.radialCount, expected) << text;
    }
    LevelSettings s;
    // A choice is stored as its place in the options, so the third one reads as 2.
    d.fields[1].value = "c";
    d.fields[19].value = "q"; // not an option: 0
    d.fields[2].value = d.fields[17].value = "1";
    // A tick counts only when its text is "1"; other words read as off.
    d.fields[15].value = "yes";
    kz::grading::readLevelForm(d, s);
    EXPECT_EQ(s.method, 2);
    EXPECT_EQ(s.sectionDirection, 0);
    EXPECT_TRUE(s.compensated);
    EXPECT_TRUE(s.summaryTable);
    EXPECT_FALSE(s.gridLabels);
    // A form short of fields: checks off, choices 0, numbers at their fallbacks.
    kz::Dialog shortForm;
    LevelSettings t;
    // Starts at 5 to show that a missing choice becomes 0 instead of keeping the earlier method.
    t.method = 5;
    kz::grading::readLevelForm(shortForm, t);
    EXPECT_EQ(t.method, 0);
    EXPECT_FALSE(t.compensated);
    EXPECT_EQ(t.gridSpacing, 5);
    EXPECT_EQ(t.radialCount, 4);
}

TEST_F(LevelCenter, ConfirmingWritesEveryFieldByItsIndex) {
    addFlat("TN", 0, 0, 100, 100, 50);
    const int32_t off = square(500, 500, 10); // nothing is levelled: the settings are kept all the same
    std::unique_ptr<kz::Dialog> d = form({off});
    ASSERT_TRUE(d);
    // Each value that is read differs from the one a fresh form proposes, and the numbers differ
    // among themselves, so a field that is skipped or read from a neighbour's index breaks the
    // comparison at the end.
    const std::pair<int32_t, const char*> typed[] = {
        {0, "Estacionamento (2% uma agua)"}, // not read
        {1, "Pelas cotas dos vertices (plano ajustado)"},
        {2, "0"},
        {3, "101.5"},
        {4, "anything"}, // not read
        {5, "1.5"},
        {6, "45"},
        {7, "0.3"},
        {8, "-0.4"},
        {9, "0.25"},
        {10, "2.5"},
        {11, "1"},
        {12, "1:2"},
        {13, "3"},
        {14, "1.3"},
        {15, "0"},
        {16, "1"},
        {17, "0"},
        {18, "0"},
        {19, kz::grading::sectionDirectionNames[2]},
        {20, "12"},
        {21, "7"},
        {22, "4"},
        {23, "anything"}, // not read
    };
    // A field added to the form without a row here fails at once.
    ASSERT_EQ(std::size(typed), size_t(kz::grading::kLevelFormFieldCount));
    for (const auto& [i, text] : typed) d->fields[size_t(i)].value = text;
    d->onOk(*ed, *d);
    LevelSettings want;
    // The seventh option of the method list, counted from 0.
    want.method = 6;
    want.compensated = false;
    want.baseLevel = 101.5;
    want.fallSlope = 1.5;
    want.fallAzimuth = 45;
    want.slopeX = 0.3;
    want.slopeY = -0.4;
    want.heightOverTerrain = 0.25;
    want.gridSpacing = 2.5;
    want.slopesToTerrain = true;
    // Typed as "1:2", while "2:1" in the previous test also reads as 2.
    want.cutSlope = 2;
    want.fillSlope = 3;
    want.swellFactor = 1.3;
    want.gridLabels = false;
    want.modifiedTerrain = true;
    want.summaryTable = false;
    want.sectionGraphs = false;
    want.sectionDirection = 2;
    want.sectionInterval = 12;
    want.radialCount = 7;
    want.sectionExaggeration = 4;
    // Compares the whole settings object, so a setting changed by mistake fails as well.
    EXPECT_TRUE(rememberedLevelSettings() == want);
}

TEST_F(LevelCenter, StartChecksAndTheSelection) {
    const int32_t area = square(10, 10, 20);
    ed->selection = {area};
    // The terrain is checked before the form opens, even though the selection is valid.
    line("NIVELAR");
    EXPECT_EQ(lastLine(), "Precisa de uma superficie de terreno (SUPERFICIE).");
    EXPECT_TRUE(ed->dialogs.empty());
    addFlat("TN", 0, 0, 100, 100, 50);
    kz::Alignment a;
    a.name = "EIXO";
    a.pis = {{0, 0}, {50, 0}};
    a.rebuildElements();
    ed->doc.alignments.push_back(std::move(a));
    // The alignment was pushed straight into the vector, so it needs this call before its id can
    // be used in a selection.
    ed->doc.assignIds();
    const int32_t axis = ed->doc.alignments.back().id;
    // Ends meeting without the closed flag make an area; a circle too; an arc and a text are ignored.
    const int32_t ring = addPolyline({{40, 40, 0}, {60, 40, 0}, {60, 60, 0}, {40, 60, 0}, {40, 40, 0}});
    kz::Entity arc = kz::makeEntity(kz::EntArc, "0");
    arc.vertices = {{5, 5, 0}};
    arc.radius = 2;
    const int32_t arcId = ed->doc.addEntity(std::move(arc)).id;
    // Areas win over axes: a mixed selection opens the area form, and the axis is not counted in
    // its title. The axis form appears only when no area is selected.
    struct Case {
        std::set<int32_t> ids;
        const char* title;
    } cases[] = {
        {{area, axis}, "Central de nivelamento (1 area(s))"},
        {{area, ring, circle(70, 70, 5), arcId}, "Central de nivelamento (3 area(s))"},
        {{axis, arcId}, "Nivelar pelo eixo (1 objeto(s))"},
    };
    for (const Case& c : cases) {
        std::unique_ptr<kz::Dialog> d = form(c.ids);
        ASSERT_TRUE(d);
        EXPECT_EQ(d->title, c.title);
    }
    // An arc alone is neither an area nor an axis, so the command only prints how to use it.
    EXPECT_FALSE(form({arcId}));
    EXPECT_EQ(lastLine().rfind("NIVELAR: selecione antes", 0), 0u);
}

TEST_F(LevelCenter, AreasNumberedAfterTheLevelledSurfacesAndTabulated) {
    addFlat("TN", 0, 0, 400, 400, 50);
    // Two levelled surfaces exist, so the new ones start at 3. The number goes by how many there
    // are: the gap at 2 is not filled, and NIV-5 does not push the next to 6.
    addFlat("NIV-1", 0, 0, 10, 10, 50);
    addFlat("NIV-5", 0, 0, 10, 10, 50);
    const int32_t a = square(100, 100, 20), b = square(280, 150, 20);
    const size_t undo = ed->undoStack.size();
    // Balancing is off and the level fixed at 49, which is 1 m below the terrain: 400 m2 each give
    // 400 m3 of cut and no fill.
    level({a, b}, {{2, "0"}, {3, "49"}});
    // Two areas, still one step.
    EXPECT_EQ(ed->undoStack.size(), undo + 1);
    EXPECT_TRUE(ed->doc.findSurfaceByName("NIV-3"));
    EXPECT_TRUE(ed->doc.findSurfaceByName("NIV-4"));
    // The messages are read from the end of the history: one line per area, then the closing line.
    const size_t n = ed->history.size();
    ASSERT_GE(n, 3u);
    EXPECT_EQ(ed->history[n - 3],
              "NIV-3: Plano horizontal, cota base 49,000, area 400,0 m2, corte 400,0 m3, aterro "
              "0,0 m3.");
    EXPECT_EQ(ed->history[n - 2].rfind("NIV-4: Plano horizontal, cota base 49,000, area 400,0", 0), 0u);
    EXPECT_EQ(ed->history[n - 1],
              "Nivelamento aplicado em 2 area(s). Volumes no painel (PLANILHA > Volumes); "
              "MAPACORTE mostra o mapa de corte e aterro.");
    kz::TableSpec t;
    ASSERT_TRUE(summary(t));
    EXPECT_EQ(t.title, "NIVELAMENTO - Plano horizontal");
    EXPECT_EQ(t.layer, "NIVELAMENTO");
    // The first header is split after its hex escape because the next letter, c, is a hex digit
    // and would be taken as part of the escape.
    EXPECT_EQ(
        t.headers,
        (std::vector<std::string>{"Superf\xC3\xAD"
                                  "cie",
                                  "\xC3\x81rea (m2)", "Cota base", "Corte (m3)", "Aterro (m3)", "L\xC3\xADquido"}));
    EXPECT_EQ(t.widths, (std::vector<double>{11, 9, 9, 9, 9, 9}));
    ASSERT_EQ(t.rows.size(), 3u);
    // The row after the areas sums the volumes, 400 + 400; the level and area columns stay empty.
    EXPECT_EQ(t.rows[2], (std::vector<std::string>{"TOTAL", "", "", "800,0", "0,0", "800,0"}));
    // Asked for right of the areas by 8 % of their 200 m span, top at their top: the terrain's
    // elevation colours are drawn there, so it stands off them, right of the terrain by its gap.
    EXPECT_NEAR(t.origin.x, 400 + 6, 1e-9);
    // 170 is the top of the second area, 150 + 20. The place first asked for was x = 300 + 16 =
    // 316, which lies inside the terrain that ends at 400.
    EXPECT_NEAR(t.origin.y, 170, 1e-9);
    // The table holds the values of the volume rows the run made.
    for (size_t i = 0; i < 2; ++i) {
        // The volume row is found by its comparison surface, which is the name in the first
        // column. The third table row is the total and has no volume row.
        const kz::VolumeRow* row = nullptr;
        for (const kz::VolumeRow& r : ed->doc.volumeRows)
            if (r.comparison == t.rows[i][0]) row = &r;
        ASSERT_TRUE(row) << t.rows[i][0];
        EXPECT_EQ(row->name, t.rows[i][0] + " Plano horizontal");
        EXPECT_TRUE(row->valid);
        EXPECT_EQ(t.rows[i][3], kz::formatComma(row->cut, 1));
        EXPECT_EQ(t.rows[i][4], kz::formatComma(row->fill, 1));
        EXPECT_EQ(t.rows[i][5], kz::formatComma(row->cut - row->fill, 1));
    }
    // One step undoes the whole run.
    ed->undo();
    // Surface and table must both go with the single undo.
    EXPECT_FALSE(ed->doc.findSurfaceByName("NIV-3"));
    EXPECT_FALSE(summary(t));
}

TEST_F(LevelCenter, AnAreaOffTheTerrainUsesItsNumberAndADeletedOneIsSkipped) {
    addFlat("TN", 0, 0, 100, 100, 50);
    const int32_t a = square(10, 10, 10), off = square(500, 500, 10), gone = square(30, 30, 10), c = square(60, 60, 10);
    std::unique_ptr<kz::Dialog> d = form({a, off, gone, c});
    ASSERT_TRUE(d);
    d->fields[15].value = d->fields[18].value = d->fields[17].value = "0";
    d->fields[3].value = "50";
    d->fields[2].value = "0";
    // Deleted while the form is open, so the run meets an id that no longer has an entity.
    ed->doc.eraseObject(gone);
    d->onOk(*ed, *d);
    // The area off the terrain takes number 2 and is reported, while the deleted one takes no
    // number. The fourth area is therefore NIV-3, and NIV-2 and NIV-4 do not exist.
    EXPECT_TRUE(printed("; Area " + std::to_string(off) + " fora da superficie - ignorada."));
    EXPECT_TRUE(ed->doc.findSurfaceByName("NIV-1"));
    EXPECT_FALSE(ed->doc.findSurfaceByName("NIV-2"));
    EXPECT_TRUE(ed->doc.findSurfaceByName("NIV-3"));
    EXPECT_FALSE(ed->doc.findSurfaceByName("NIV-4"));
    EXPECT_EQ(lastLine().rfind("Nivelamento aplicado em 2 area(s).", 0), 0u);
    kz::TableSpec t;
    EXPECT_FALSE(summary(t)); // the summary table was switched off
}

TEST_F(LevelCenter, NothingLevelledLeavesTheDrawingAsItWas) {
    addFlat("TN", 0, 0, 100, 100, 50);
    const int32_t off = square(500, 500, 10), gone = square(30, 30, 10);
    // A redo step from before, and the drawing saved.
    ed->pushUndo();
    ed->doc.addEntity(kz::makeEntity(kz::EntPoint, "0"));
    // Undoing the added point leaves one redo step, which the failed run must not lose.
    ed->undo();
    std::unique_ptr<kz::Dialog> d = form({off, gone});
    ASSERT_TRUE(d);
    ed->doc.eraseObject(gone);
    // Cleared after the deletion, so that only the run itself could set it again.
    ed->modified = false;
    const size_t undo = ed->undoStack.size(), redo = ed->redoStack.size(), entities = ed->doc.entities.size();
    // Makes sure there is a redo step to lose; without one the later comparison would prove
    // nothing.
    ASSERT_EQ(redo, 1u);
    const std::set<int32_t> selected = ed->selection;
    d->onOk(*ed, *d);
    EXPECT_EQ(ed->undoStack.size(), undo);
    EXPECT_EQ(ed->redoStack.size(), redo);
    EXPECT_FALSE(ed->modified);
    // The selection is compared too, since a successful run may leave another one.
    EXPECT_EQ(ed->selection, selected);
    EXPECT_EQ(ed->doc.entities.size(), entities);
    EXPECT_TRUE(printed("; Area " + std::to_string(off) + " fora da superficie - ignorada."));
    EXPECT_EQ(lastLine(), "Nenhuma area nivelada: o desenho ficou como estava.");
    EXPECT_TRUE(ed->doc.volumeRows.empty());
    // An empty list of areas ends the same way.
    kz::grading::levelAreas(*ed, *d, {});
    EXPECT_EQ(ed->undoStack.size(), undo);
    EXPECT_EQ(ed->redoStack.size(), redo);
}

TEST_F(LevelCenter, CirclesBecomePolygonsAndOptionsShapeTheRun) {
    addFlat("TN", -300, -300, 300, 300, 50);
    const int32_t small = circle(0, 0, 1), mid = circle(50, 50, 10), large = circle(-100, -100, 100);
    // Balancing is ticked on purpose although this method ignores it, and 0.2 is the height over
    // the terrain. The sections are switched back on after the helper has cleared them.
    level({small, mid, large}, {{1, "Acompanhar o terreno (+ altura)"}, {2, "1"}, {9, "0.2"}, {17, "0"}, {18, "1"}});
    std::vector<size_t> counts;
    for (const kz::Entity& e : ed->doc.entities.items())
        if (e.layer == "NIV-PLATAFORMA") counts.push_back(e.vertices.size());
    // 126 sides on a circumference of 62.83 m are about 0.5 m each. The small circle gets more
    // sides than that step would give, 48 for 6.28 m, and the large one far fewer, 240 for 628 m.
    EXPECT_EQ(counts, (std::vector<size_t>{48, 126, 240}));
    // Following the terrain is never compensated, so the line does not say so.
    EXPECT_TRUE(printed("NIV-1: Acompanhar o terreno (+ altura), cota base 0,200, area 3,1 m2, corte 0,0 m3, "
                        "aterro 0,6 m3."));
    kz::TableSpec t;
    EXPECT_FALSE(summary(t));
    EXPECT_GT(onLayer("NIV-SECOES", kz::EntLine), 0u);
    // The section graphs sit on layers whose names only share a prefix, so it is enough that one
    // entity has it.
    bool sheet = false;
    for (const kz::Entity& e : ed->doc.entities.items()) sheet = sheet || e.layer.rfind("SEC-NIV-", 0) == 0;
    EXPECT_TRUE(sheet);
}

TEST_F(LevelCenter, ModifiedTerrainsBuiltAfterTheirAreas) {
    addFlat("TN", 0, 0, 200, 200, 50);
    // The braced list is evaluated from left to right, so the square at (20, 20) gets the lower id
    // and becomes NIV-1.
    level({square(20, 20, 20), square(120, 120, 20)}, {{2, "0"}, {3, "52"}, {16, "1"}});
    std::vector<std::string> order;
    for (const kz::Surface& s : ed->doc.surfaces) order.push_back(s.name);
    // Each modified terrain directly follows the area it was made from.
    EXPECT_EQ(order, (std::vector<std::string>{"TN", "NIV-1", "TN+NIV-1", "NIV-2", "TN+NIV-2"}));
    const struct {
        const char* surface;
        kz::Vec2 at;
        double z;
    } probes[] = {{"TN+NIV-1", {30, 30}, 52},
                  {"TN+NIV-1", {130, 130}, 50},
                  {"TN+NIV-2", {130, 130}, 52},
                  {"TN+NIV-2", {5, 190}, 50}};
    // Each modified terrain holds its own area only: TN+NIV-1 is at 52 inside the first square but
    // still at 50 inside the second. Away from the areas the height is the terrain's 50.
    for (const auto& p : probes) {
        const kz::Surface* s = ed->doc.findSurfaceByName(p.surface);
        ASSERT_TRUE(s) << p.surface;
        EXPECT_FALSE(s->triangles.empty()) << p.surface;
        double z = 0;
        // The lookup has to succeed first, as z would otherwise keep its starting 0.
        ASSERT_TRUE(s->elevationAt(p.at, z)) << p.surface;
        EXPECT_NEAR(z, p.z, 1e-9) << p.surface;
    }
}

TEST_F(LevelCenter, ANarrowRunAsksForTheTableFiveMetresRightOffTheTerrain) {
    addFlat("TN", 0, 0, 100, 100, 50);
    // 8 % of a 20 m wide area would be 1.6 m, so the distance of 5 m applies: 30 + 5 = 35.
    level({square(10, 10, 20)});
    kz::TableSpec t;
    ASSERT_TRUE(summary(t));
    // Asked for 5 m right of the area, on the terrain's elevation colours: it stands off them, under
    // the terrain by its gap.
    EXPECT_NEAR(t.origin.x, 35, 1e-9);
    // The gap is the same 6 m as beside the terrain in the wide run, here measured down from its
    // lower edge at y = 0.
    EXPECT_NEAR(t.origin.y, -6, 1e-9);
    // One row for the area and one for the total.
    EXPECT_EQ(t.rows.size(), 2u);
    // On flat ground the balanced level is the terrain's own height, so both volumes are 0.
    EXPECT_EQ(t.rows[0][2], "50,000");
    EXPECT_TRUE(printed("NIV-1: Plano horizontal, cota base 50,000 (compensada), area 400,0 m2, corte 0,0 m3, "
                        "aterro 0,0 m3."));
}

// A bow-tie outline bounds no area: it is refused with its reason, the other areas are levelled,
// and a run of bow-ties only leaves the drawing as it was.
TEST_F(LevelCenter, AnOutlineThatCrossesItselfIsRefused) {
    addFlat("TN", 0, 0, 100, 100, 50);
    // The edges from (10, 10) to (30, 30) and from (30, 10) to (10, 30) cross at (20, 20).
    const int32_t bowTie = addPolyline({{10, 10, 0}, {30, 30, 0}, {30, 10, 0}, {10, 30, 0}, {10, 10, 0}}, true);
    const int32_t plain = square(60, 60, 10);
    level({bowTie, plain}, {{kz::grading::kFormCompensated, "0"}, {kz::grading::kFormBaseLevel, "51"}});
    const std::string refused =
        "; Area " + std::to_string(bowTie) + ": o contorno se cruza (poligono invalido) - ignorada.";
    EXPECT_TRUE(printed(refused));
    // Unlike an area off the terrain, a refused outline takes no number, so the plain square is
    // NIV-1 even though it comes second.
    ASSERT_TRUE(ed->doc.findSurfaceByName("NIV-1"));
    EXPECT_FALSE(ed->doc.findSurfaceByName("NIV-2"));
    EXPECT_EQ(ed->doc.volumeRows.size(), 1u);
    EXPECT_EQ(lastLine().rfind("Nivelamento aplicado em 1 area(s).", 0), 0u);
    const size_t undo = ed->undoStack.size(), entities = ed->doc.entities.size();
    // With no other area to level, the run has to leave both the undo stack and the entities at
    // the sizes noted above.
    level({bowTie});
    EXPECT_EQ(lastLine(), "Nenhuma area nivelada: o desenho ficou como estava.");
    EXPECT_EQ(ed->undoStack.size(), undo);
    EXPECT_EQ(ed->doc.entities.size(), entities);
}

} // namespace
} // namespace kztest
