#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "core/document/editor/undo_snapshot.h"
#include "core/document/text/number_text.h"
#include "core/document/model/text_place.h"
#include "design/platform/platform_reports_fixture.h"
#include "support/ink_meets.h"
#include "support/ink_pixels.h"
#include "support/label_overlaps.h"
#include "support/table_cells.h"

using namespace kz;

namespace {

class PlatformReports : public kztest::PlatformReportSession {
protected:
    // Entities per layer on the platform's report and annotation layers.
    std::map<std::string, size_t> census() const {
        std::map<std::string, size_t> out;
        for (const Entity& e : ed->doc.entities.items())
            if (e.layer.rfind("VE-", 0) == 0 || e.layer.rfind("PRF-", 0) == 0) ++out[e.layer];
        return out;
    }
    size_t groupsNamed(const std::string& name) const {
        return size_t(std::count_if(ed->doc.groups.begin(), ed->doc.groups.end(),
                                    [&name](const auto& g) { return g.second == name; }));
    }
    bool hasAlignment(const std::string& name) const {
        return std::any_of(ed->doc.alignments.begin(), ed->doc.alignments.end(),
                           [&name](const Alignment& a) { return a.name == name; });
    }
    bool printedStart(const std::string& start) const {
        return std::any_of(ed->history.begin(), ed->history.end(),
                           [&start](const std::string& l) { return l.rfind(start, 0) == 0; });
    }
};

} // namespace

// What one small platform draws, layer by layer: a change of any drawing shows here first.
TEST_F(PlatformReports, CensusOfOneSmallPlatform) {
    build();
    const std::map<std::string, size_t> expected = {
#include "platform_reports_census.inc"
    };
    std::ostringstream now;
    for (const auto& [layer, n] : census()) now << "        {\"" << layer << "\", " << n << "},\n";
    EXPECT_EQ(census(), expected) << now.str();
    EXPECT_TRUE(hasAlignment("L1"));
    EXPECT_TRUE(hasAlignment("L2"));
    EXPECT_TRUE(hasAlignment("L3"));
    EXPECT_EQ(groupsNamed("Corte S1 [NIV-EIXO-1]"), 1u);
    EXPECT_EQ(groupsNamed("Secao S6 [NIV-EIXO-1]"), 1u);
    EXPECT_EQ(groupsNamed("Perfil L2"), 1u);
    const std::vector<TableSpec> t = tables();
    ASSERT_EQ(t.size(), 3u);
    for (const TableSpec& s : t) EXPECT_EQ(s.ownerKey, "VOLEIXO:1");
    ASSERT_EQ(ed->doc.sheets.size(), 1u);
    EXPECT_EQ(ed->doc.sheets[0].name, "PLATO 1");
    EXPECT_EQ(ed->doc.sheets[0].paperIndex, 1);
    EXPECT_EQ(ed->doc.sheets[0].title, "PLATO PELO EIXO - NIV-EIXO-1");
    ASSERT_FALSE(ed->doc.sheets[0].views.empty());
    EXPECT_EQ(ed->doc.sheets[0].views[0].name, "PERFIS, SECOES E TABELAS");
    EXPECT_TRUE(printedStart("  Folha PLATO 1 criada (escala 1:"));
    EXPECT_EQ(ed->history.back(),
              "  Desenhos inseridos sem sobreposi\xC3\xA7\xC3\xA3o: perfis (eixo e bordas), se\xC3\xA7\xC3\xB5"
              "es, tabelas (medido pelas caixas do que cada um desenha contra os 25 textos e 158 outros objetos "
              "j\xC3\xA1 desenhados, e entre os seus pr\xC3\xB3prios textos). EDITARPLATAFORMA refaz com outros "
              "valores; ESTILOPLATAFORMA troca o estilo.");
    EXPECT_EQ(readVolAxisParams(ed->doc.meta["VOLEIXO:1"]).sheetName, "PLATO 1");
    EXPECT_EQ(ed->undoStack.size(), 1u);
}

// The sheet is found again by its name and updated; nothing of the reports is doubled.
TEST_F(PlatformReports, ARebuildUpdatesItsSheet) {
    build();
    const std::map<std::string, size_t> first = census();
    ed->history.clear();
    build({300, 400}, 1);
    EXPECT_EQ(census(), first);
    ASSERT_EQ(ed->doc.sheets.size(), 1u);
    EXPECT_TRUE(printedStart("  Folha PLATO 1 atualizada (escala 1:"));
    EXPECT_EQ(groupsNamed("Secao S1 [NIV-EIXO-1]"), 1u);
    EXPECT_EQ(tables().size(), 3u);

    // Deleted, with the sheet off: no sheet and no line about it.
    ed->doc.sheets.clear();
    params.sheet = false;
    ed->history.clear();
    build({300, 400}, 1);
    EXPECT_TRUE(ed->doc.sheets.empty());
    EXPECT_FALSE(printedStart("  Folha "));
}

// Profiles, sections and tables never overlap, and the sheet's view holds them all.
TEST_F(PlatformReports, DrawingsDoNotOverlap) {
    params.sections = true;
    params.secInt = 10;
    build();
    std::vector<std::pair<std::string, Box>> boxes;
    for (const char* name : {"Perfil L1", "Perfil L2", "Perfil L3"}) boxes.push_back({name, groupBox(name)});
    boxes.push_back({"Secao", groupBox("Secao ")});
    for (const char* name : {"Tabela PLATO PELO EIXO", "Tabela VOLUMES", "Tabela COTAS"})
        boxes.push_back({name, groupBox(name)});
    boxes.push_back({"plan", groupBox("Plato e taludes")});
    for (const auto& [name, box] : boxes) ASSERT_TRUE(box.valid()) << name;
    for (size_t i = 0; i < boxes.size(); ++i)
        for (size_t j = i + 1; j < boxes.size(); ++j)
            EXPECT_FALSE(boxes[i].second.intersects(boxes[j].second)) << boxes[i].first << " / " << boxes[j].first;
    const SheetView& v = ed->doc.sheets[0].views[0];
    const double halfW = v.width * v.scale / 2000, halfH = v.height * v.scale / 2000;
    for (size_t i = 0; i + 1 < boxes.size(); ++i) {
        const Box& b = boxes[i].second;
        EXPECT_GE(b.xmin, v.center.x - halfW) << boxes[i].first;
        EXPECT_LE(b.xmax, v.center.x + halfW) << boxes[i].first;
        EXPECT_GE(b.ymin, v.center.y - halfH) << boxes[i].first;
        EXPECT_LE(b.ymax, v.center.y + halfH) << boxes[i].first;
    }
}

// The volume table's areas are the drawn sections' record, name by name.
TEST_F(PlatformReports, VolumeTableAgreesWithTheSectionRecord) {
    build();
    const TableSpec* volumes = nullptr;
    const std::vector<TableSpec> all = tables();
    for (const TableSpec& t : all)
        if (t.title.rfind("VOLUMES - L1 / NIV-EIXO-1", 0) == 0) volumes = &t;
    ASSERT_TRUE(volumes);
    EXPECT_EQ(volumes->headers.size(), 8u);
    std::map<std::string, std::vector<std::string>> byName;
    for (const auto& row : volumes->rows)
        if (row.size() == 8 && !row[1].empty()) byName[row[1]] = row;
    std::istringstream record(ed->doc.meta["VOLSEC:1"]);
    std::string item;
    size_t n = 0;
    while (std::getline(record, item, ';')) {
        std::vector<std::string> f;
        std::istringstream fields(item);
        for (std::string x; std::getline(fields, x, ',');) f.push_back(x);
        ASSERT_EQ(f.size(), 6u) << item;
        ASSERT_TRUE(byName.count(f[0])) << f[0];
        // The table shows the record's areas with the platform's decimal comma.
        EXPECT_EQ(byName[f[0]][2], withDecimalComma(f[3])) << f[0];
        EXPECT_EQ(byName[f[0]][3], withDecimalComma(f[4])) << f[0];
        ++n;
    }
    EXPECT_EQ(n, byName.size());
    EXPECT_EQ(volumes->rows.back()[0], "TOTAL");
}

// Every table a platform draws holds its title, headers and figures inside their frames (the
// volume table's "A.ATERRO m2" ran over the next column and its title past the frame).
TEST_F(PlatformReports, EveryTableTextStaysInsideItsCell) {
    params.sections = true;
    params.secInt = 10;
    build();
    const std::vector<TableSpec> all = tables();
    ASSERT_GE(all.size(), 3u);
    for (const TableSpec& t : all) EXPECT_EQ(kztest::textsPastTheirCells(t), std::vector<std::string>()) << t.title;
}

// Every computed section is a row with table 1.
TEST_F(PlatformReports, EverySectionIsARowWithTableOne) {
    params.table = 1;
    build();
    for (const TableSpec& t : tables())
        if (t.title.rfind("VOLUMES", 0) == 0) {
            EXPECT_EQ(t.rows.size(), 21u + 1u); // 100 m every 5 m, and TOTAL
        }
}

TEST_F(PlatformReports, PlanOffDrawsNoAnnotation) {
    params.plan = false;
    build();
    for (const char* layer : {"VE-ESTACAS", "VE-3D-TN", "VE-3D-PROJ"}) EXPECT_EQ(onLayer(layer), 0u) << layer;
    EXPECT_EQ(groupsNamed("Corte S1 [NIV-EIXO-1]"), 0u);
    EXPECT_EQ(onLayer("VE-CORTES"), 2u * 6u); // only the name bubbles of the six cells
}

// A platform to the left only has the axis and left-edge profiles; its elevation table names two lines.
TEST_F(PlatformReports, LeftOnlyHasTwoProfiles) {
    params.wr = 0;
    build();
    EXPECT_TRUE(hasAlignment("L2"));
    EXPECT_FALSE(hasAlignment("L3"));
    EXPECT_EQ(groupsNamed("Perfil L3"), 0u);
    bool found = false;
    for (const TableSpec& t : tables())
        if (t.title.rfind("COTAS NAS LINHAS - NIV-EIXO-1  (L2 borda esq., L1 eixo;", 0) == 0) found = true;
    EXPECT_TRUE(found);
}

// Seven sections give a row of four cells and a row of three; a small exaggeration is raised to 0.5.
TEST_F(PlatformReports, SevenSectionCellsInFourColumns) {
    params.step = 1;
    params.secInt = 17;
    params.secExag = 0.2;
    build();
    std::vector<Box> cells;
    for (int k = 1; k <= 7; ++k) cells.push_back(groupBox("Secao S" + std::to_string(k) + " "));
    ASSERT_FALSE(groupBox("Secao S8 ").valid());
    for (const Box& b : cells) ASSERT_TRUE(b.valid());
    for (int k = 1; k < 4; ++k) {
        EXPECT_NEAR(cells[size_t(k)].ymax, cells[0].ymax, 1e-6);
        EXPECT_GT(cells[size_t(k)].xmin, cells[size_t(k) - 1].xmax);
    }
    EXPECT_LT(cells[4].ymax, cells[0].ymin);
    EXPECT_NEAR(cells[4].xmin, cells[0].xmin, 1e-6);
    bool title = false;
    for (const Entity& e : ed->doc.entities.items())
        title = title ||
            e.text ==
                "SE\xC3\x87\xC3\x95"
                "ES TRANSVERSAIS - NIV-EIXO-1  (escala vertical 0,5x a horizontal; "
                "\xC3\xA1reas em m2)";
    EXPECT_TRUE(title);
}

// A level platform writes "i = 0%" instead of a grade arrow; the annotation stands at the elevations.
TEST_F(PlatformReports, LevelPlatformWritesTheZeroGrade) {
    params.slope = 0;
    build();
    const Entity* zero = nullptr;
    for (const Entity& e : ed->doc.entities.items())
        if (e.text == "i = 0%") zero = &e;
    ASSERT_TRUE(zero);
    EXPECT_EQ(zero->layer, "VE-TEXTO");
    EXPECT_NEAR(zero->vertices[0].z, 104, 1e-9);
    for (const Entity& e : ed->doc.entities.items())
        if (e.layer == "VE-ESTACAS") {
            EXPECT_NEAR(e.vertices[0].z, 104, 1e-9);
        }
}

// The grade mark on the plan has the decimal comma of the table beside it ("1,00 %").
TEST_F(PlatformReports, TheGradeMarkHasTheSeparatorOfTheTable) {
    params.slope = 1;
    build();
    bool mark = false, table = false;
    for (const Entity& e : ed->doc.entities.items()) {
        mark = mark || e.text == "i = -1,00%";
        table = table || e.text == "1,00 %";
        EXPECT_NE(e.text, "i = -1.00%");
    }
    EXPECT_TRUE(mark);
    EXPECT_TRUE(table);
}

// The build only appends: the undo step after it shares every chunk of the drawing before it.
TEST_F(PlatformReports, UndoStepSharesTheUnchangedChunks) {
    for (int i = 0; i < 3000; ++i) {
        Entity e = makeEntity(EntLine, "0");
        e.vertices = {{double(i), -50, 0}, {double(i) + 0.5, -50, 0}};
        ed->doc.addEntity(e);
    }
    build();
    ASSERT_EQ(ed->undoStack.size(), 1u);
    ed->pushUndo();
    ASSERT_EQ(ed->undoStack.size(), 2u);
    const UndoSnapshot &before = ed->undoStack[0], &after = ed->undoStack[1];
    const size_t whole = 3001 / kUndoChunkSize;
    ASSERT_GE(before.entityChunks.size(), whole);
    for (size_t i = 0; i < whole; ++i) EXPECT_EQ(before.entityChunks[i], after.entityChunks[i]) << i;
}

// What PLATAFORMA says of where its report drawings went is what it measured: on an empty area
// "sem sobreposição" with what it was measured against; in a drawing with a text every 25 m, how
// many of those texts the profiles, sections and tables touch. It said "sem sobreposicao" either way.
TEST_F(PlatformReports, TheOverlapMessageSaysWhatWasMeasured) {
    const auto said = [this] {
        for (auto it = ed->history.rbegin(); it != ed->history.rend(); ++it)
            if (it->find("Desenhos inseridos") != std::string::npos) return *it;
        return std::string();
    };
    build();
    std::string line = said();
    const std::string measured = "(medido pelas caixas do que cada um desenha contra os ";
    EXPECT_NE(line.find("Desenhos inseridos sem sobreposi\xC3\xA7\xC3\xA3o: perfis (eixo e bordas), se\xC3\xA7\xC3\xB5"
                        "es, tabelas " + measured),
              std::string::npos)
        << line;
    ASSERT_NE(line.find(measured), std::string::npos);
    const size_t ownMarks = std::stoul(line.substr(line.find(measured) + measured.size()));
    EXPECT_GT(ownMarks, 0u); // the station and section marks of the plan

    SetUp();
    // A label every 25 m over the whole area the report takes and more, none of them the build's.
    size_t texts = 0;
    for (double x = 200; x <= 900; x += 25)
        for (double y = -200; y <= 600; y += 25) {
            Entity t = makeEntity(EntText, "COTAS");
            t.text = "812,50";
            t.height = 1.5;
            t.vertices = {{x, y, 0}};
            ed->doc.addEntity(t);
            ++texts;
        }
    const size_t before = ed->doc.entities.size();
    build();
    line = said();
    ASSERT_NE(line.find("Desenhos inseridos com sobreposi\xC3\xA7\xC3\xA3o: perfis (eixo e bordas), se\xC3\xA7\xC3\xB5"
                        "es, tabelas tocam "),
              std::string::npos)
        << line;
    // The texts the report's lines and texts cross, counted here from their own geometry.
    const auto& entities = std::as_const(ed->doc).entities;
    kz::Box report;
    for (const char* prefix : {"Perfil ", "Secao ", "Tabela "}) report.add(groupBox(prefix));
    size_t crossed = 0;
    for (size_t i = 0; i < before; ++i) {
        const kz::Box box = kz::textExtents(entities[i]);
        if (!box.intersects(report)) continue;
        for (size_t j = before; j < entities.size(); ++j) {
            const auto g = ed->doc.groups.find(entities[j].group);
            if (g == ed->doc.groups.end()) continue;
            const bool part = g->second.rfind("Perfil ", 0) == 0 || g->second.rfind("Secao ", 0) == 0 ||
                g->second.rfind("Tabela ", 0) == 0;
            if (part && kztest::entityMeets(entities[j], box)) {
                ++crossed;
                break;
            }
        }
    }
    ASSERT_GT(crossed, 0u);
    const size_t at = line.find("tocam ") + 6;
    const size_t touched = std::stoul(line.substr(at));
    EXPECT_GE(touched, crossed) << line; // the drawn boxes reach a text's descenders and accents too
    EXPECT_LE(touched, texts);
    // Of every text drawn before the report: the labels and the build's own plan marks, which the
    // first build, on an empty drawing, counted alone.
    EXPECT_NE(line.find(" dos " + std::to_string(texts + ownMarks) + " textos"), std::string::npos) << line;
}

// A surface under the report is drawn there: over a survey's contours and elevation colours the
// profiles, sections and tables met thousands of pixels of its ink while PLATAFORMA said "sem
// sobreposição", its boxes knowing entities, points and alignments but not surfaces. The same
// rule as the free-place search (drawnBoxes), checked here against the pixels the report and the
// surface leave on a raster.
TEST_F(PlatformReports, ASurfaceUnderTheReportCountsAsOverlap) {
    struct Case {
        const char* what;
        bool colours, contours, shown;
    } cases[] = {{"contours and elevation colours", true, true, true},
                 {"contours alone", false, true, true},
                 {"elevation colours alone", true, false, true},
                 {"its layer turned off", true, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        // A survey of the ground beside the platform, under where its report goes (300, 400).
        Surface survey = kztest::gridTin("LEVANTAMENTO", 230, -600, 1500, 1100, 40,
                                         [](double x, double y) { return 90 + 0.02 * x + 0.03 * y; });
        survey.layer = "C-LEVANTAMENTO";
        survey.showElevationColours = c.colours;
        survey.showContours = c.contours;
        ed->doc.surfaces.push_back(survey);
        ed->doc.ensureLayer("C-LEVANTAMENTO", 7).on = c.shown;
        build();
        std::string line;
        for (const std::string& l : ed->history)
            if (l.find("Desenhos inseridos") != std::string::npos) line = l;
        const bool overlap = line.find("Desenhos inseridos com sobreposi\xC3\xA7\xC3\xA3o") != std::string::npos;
        EXPECT_EQ(overlap, c.shown) << line;
        if (c.shown) {
            EXPECT_NE(line.find(" tocam 0 dos "), std::string::npos) << line; // no text of the drawing met
        }
        // The pixels the report's drawings and the survey's ink share, at 0.5 m.
        const kz::Surface* drawn = nullptr;
        for (const Surface& s : ed->doc.surfaces)
            if (s.name == "LEVANTAMENTO") drawn = &s;
        ASSERT_NE(drawn, nullptr);
        kz::Box report;
        for (const char* prefix : {"Perfil ", "Secao ", "Tabela "}) report.add(groupBox(prefix));
        ASSERT_TRUE(report.valid());
        kztest::InkRaster mine(report, 0.5), ground(report, 0.5);
        for (const Entity& e : ed->doc.entities.items()) {
            const auto g = ed->doc.groups.find(e.group);
            if (g == ed->doc.groups.end() ||
                !(g->second.rfind("Perfil ", 0) == 0 || g->second.rfind("Secao ", 0) == 0 ||
                  g->second.rfind("Tabela ", 0) == 0))
                continue;
            for (const kztest::InkPiece& p : kztest::entityInk(e)) mine.draw(p);
        }
        for (const kztest::InkPiece& p : kztest::surfaceInk(*drawn, report)) ground.draw(p);
        EXPECT_GT(mine.shared(ground), 1000u); // what the surface would show there, shown or not
    }
}

// The labels a section cell places by itself keep apart from one another and from its fixed texts,
// each measured by its drawn rectangle: the width over the platform and the cut height at the axis
// stood at fixed places and ran into each other ("20,00C -3,10"), as the grades did into both.
// Over ground that cuts and fills the axis by up to 4,5 m, at text heights of a 1:500 and a
// 1:1000 sheet and the automatic one, with each transverse fall and exaggeration.
TEST_F(PlatformReports, TheLabelsOfASectionCellKeepApart) {
    int cells = 0, marks = 0;
    for (double height : {0.0, 0.5, 1.0, 2.0})
        for (int32_t cross : {0, 1, 3})
            for (double exaggeration : {1.0, 2.0, 5.0}) {
                SCOPED_TRACE("text " + std::to_string(height) + " cross " + std::to_string(cross) + " exaggeration " +
                             std::to_string(exaggeration));
                SetUp();
                params.txtH = height;
                params.cross = cross;
                params.secExag = exaggeration;
                params.secInt = 10;
                build();
                std::map<int32_t, std::vector<Entity>> byCell;
                for (const Entity& e : ed->doc.entities.items()) {
                    const auto g = ed->doc.groups.find(e.group);
                    // The section cells, and the profiles of the axis and the edges beside them.
                    if (e.type == EntText && g != ed->doc.groups.end() &&
                        (g->second.rfind("Secao ", 0) == 0 || g->second.rfind("Perfil ", 0) == 0))
                        byCell[e.group].push_back(e);
                }
                ASSERT_FALSE(byCell.empty());
                for (const auto& [group, texts] : byCell) {
                    ++cells;
                    for (const Entity& t : texts) marks += t.text.rfind("C ", 0) == 0 || t.text.rfind("A +", 0) == 0;
                    const std::vector<std::string> covering = kztest::textsCovering(texts);
                    EXPECT_TRUE(covering.empty()) << ed->doc.groups[group] << ": " << covering.size() << " pairs, first "
                                                  << covering.front();
                }
            }
    EXPECT_GT(marks, cells / 2); // most cells show a cut or fill height at the axis
}

// The verdict follows from what it measured inside the drawings too: at a text height too large for
// a section cell, its labels find no free place and its texts run together; "sem sobreposição" is
// said only where no text of a part stands on another (each by its rectangle, as the tests of
// labels measure them), and each label put at its first place, none being free, is named with its
// cell and where it stands.
TEST_F(PlatformReports, AVerdictCountsTheTextsOfItsOwnDrawings) {
    for (double height : {1.0, 8.0, 16.0}) {
        SCOPED_TRACE("text " + std::to_string(height));
        SetUp();
        params.txtH = height;
        params.secInt = 10;
        build();
        std::map<int32_t, std::vector<Entity>> byGroup;
        for (const Entity& e : ed->doc.entities.items()) {
            const auto g = ed->doc.groups.find(e.group);
            if (e.type == EntText && g != ed->doc.groups.end() && g->second.rfind("Secao ", 0) == 0)
                byGroup[e.group].push_back(e);
        }
        size_t covering = 0;
        for (const auto& [group, texts] : byGroup) covering += kztest::textsCovering(texts).size();
        std::string verdict, named;
        for (const std::string& l : ed->history) {
            if (l.find("Desenhos inseridos") != std::string::npos) verdict = l;
            if (l.find(" rótulos das seções de NIV-EIXO-1 ficaram no primeiro lugar que tinham") != std::string::npos)
                named = l;
        }
        EXPECT_EQ(verdict.find("Desenhos inseridos sem sobreposição") != std::string::npos, covering == 0)
            << covering << " pairs of texts meet; " << verdict;
        if (covering == 0) continue;
        EXPECT_NE(verdict.find(" dos seus textos ficam sobre outro texto deles"), std::string::npos) << verdict;
        EXPECT_NE(verdict.find("diminua a altura do texto"), std::string::npos) << verdict;
        ASSERT_FALSE(named.empty()) << "the labels with no free place were not named";
        EXPECT_NE(named.find(" (corte "), std::string::npos) << named;
        EXPECT_NE(named.find("\" (E "), std::string::npos) << named;
    }
}

// The offsets under a section cell are labelled only where their drawn widths keep them apart: at
// a text height the cell's 5 m grid is too close for, every other line or fewer, 0 among them.
TEST_F(PlatformReports, SectionOffsetLabelsStandApart) {
    for (double height : {0.4, 5.0}) {
        SCOPED_TRACE(height);
        params.txtH = height;
        build();
        std::map<int32_t, std::vector<Entity>> cells;
        for (const Entity& e : ed->doc.entities.items()) {
            const auto g = ed->doc.groups.find(e.group);
            if (e.type == EntText && e.layer == "VE-TEXTO" && e.style == 1 && e.rotation == 0 &&
                std::fabs(e.height - 0.75 * height) < 1e-9 && g != ed->doc.groups.end() &&
                g->second.rfind("Secao ", 0) == 0)
                cells[e.group].push_back(e);
        }
        ASSERT_FALSE(cells.empty());
        for (const auto& [group, labels] : cells) {
            ASSERT_GE(labels.size(), 2u);
            const std::vector<std::string> covering = kztest::textsCovering(labels);
            EXPECT_TRUE(covering.empty()) << covering.size() << " pairs, first " << covering.front();
            EXPECT_TRUE(std::any_of(labels.begin(), labels.end(), [](const Entity& e) { return e.text == "0"; }));
        }
        ed->undo();
    }
}
