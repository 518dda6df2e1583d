// DRENCAIXA, DRENREDE, DRENPERFIL, DRENTABELA and DRENRELATORIO through the Editor.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/commands/api/dialog.h"
#include "core/design/drainage/drainage_commands.h"
#include "core/design/drainage/drn_calc.h"
#include "core/design/drainage/drn_reach_pick.h"
#include "core/design/drainage/drn_table_rows.h"
#include "core/design/drainage/drn_vocabulary.h"
#include "core/document/text/accents.h"
#include "core/document/text/latin1.h"
#include "core/document/text/typed_values.h"
#include "core/host/host.h"
#include "tests/design/drainage/drainage_fixture.h"
#include "tests/support/label_overlaps.h"
#include "tests/support/peer_table.h"
#include "tests/support/temp_folder.h"

namespace {

using drntest::DrainageShell;

// Two pipes in a row on a terrain falling to the east: nodes at x = 0, 40 and 80.
class DrainageOutputs : public DrainageShell {
protected:
    void SetUp() override {
        DrainageShell::SetUp();
        ed->doc.surfaces.push_back(drntest::planeSurface("Terreno", -50, -50, 300, 10, 100, -0.02, 0));
        a = addPolyline({{0, 0, 0}, {40, 0, 0}});
        b = addPolyline({{40, 0, 0}, {80, 0, 0}});
        ed->doc.meta["DRN:T:" + std::to_string(a)] = "t=6;A=1";
        ed->doc.meta["DRN:T:" + std::to_string(b)] = "t=6;A=0.5";
    }
    void click(kz::Vec2 p) {
        kz::Input in;
        in.kind = kz::kInputPoint;
        in.point = p;
        ed->deliverInput(in);
    }
    // DRENPERFIL along the longest path, its corner at (1000, 0).
    void drawProfile() {
        line("DRENPERFIL");
        line("");
        click({1000, 0});
    }
    // The profile's level labels: its texts one text height left of its frame's edge at x = 1000.
    std::vector<kz::Entity> levelLabels() const {
        const double X = ed->doc.labelTextHeight();
        std::vector<kz::Entity> labels;
        for (const kz::Entity& e : ed->doc.entities.items())
            if (e.type == kz::EntText && e.layer == "DRN-PERFIL" && std::fabs(e.vertices[0].x - (1000 - X)) < 1e-9)
                labels.push_back(e);
        return labels;
    }
    size_t count(const std::string& layer) const {
        size_t n = 0;
        for (const kz::Entity& e : ed->doc.entities.items()) n += e.layer == layer;
        return n;
    }
    const kz::Entity* text(const std::string& value) const {
        for (const kz::Entity& e : ed->doc.entities.items())
            if (e.type == kz::EntText && e.text == value) return &e;
        return nullptr;
    }
    kz::DrnNetwork computed() {
        kz::DrnNetwork net;
        kz::computeDrainageNetwork(ed->doc, net);
        return net;
    }
    int32_t a = 0, b = 0;
};

// ---- DRENCAIXA ----

TEST(DrainageNodePick, Tolerance) {
    struct Case {
        double scale, snap, expected;
    };
    const Case cases[] = {{1, 0.5, 12}, {100, 0.5, 2}, {100, 2, 8}, {24, 0.1, 1}, {0, 0.5, 1.2e10}};
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(kz::drnNodePickTolerance(c.scale, c.snap), c.expected) << c.scale;
}

TEST_F(DrainageOutputs, NodePickReportsAndCancelChangesNothing) {
    const auto before = ed->doc.meta;
    line("DRENCAIXA");
    click({100, 100});
    EXPECT_TRUE(printed("Nenhuma ponta de trecho aqui."));
    click({41, 0});
    EXPECT_EQ(prompt(), "Tipo [Auto/Passagem/Visita/Lobo/Coletora/Dissipador/Lancamento/Juncao] <Automatico>");
    ASSERT_GE(ed->history.size(), 1u);
    EXPECT_EQ(ed->history.back().substr(0, 3), "No ");
    EXPECT_NE(ed->history.back().find("CT 99,20"), std::string::npos) << ed->history.back();
    ed->keyDown(kz::Key::Esc);
    EXPECT_EQ(prompt(), "<none>");
    // Looking is not changing: no record was rewritten and no undo step taken.
    EXPECT_EQ(ed->doc.meta, before);
    EXPECT_TRUE(ed->undoStack.empty());
}

TEST_F(DrainageOutputs, NodeTypedPathIsOneUndoStep) {
    const auto before = ed->doc.meta;
    line("DRENCAIXA");
    click({40.5, 0.3});
    answer({"poco"});
    EXPECT_TRUE(printed("Opcao invalida."));
    answer({"visita", "1,2", "PV-X"});
    EXPECT_EQ(prompt(), "<none>");
    EXPECT_TRUE(printed("No PV-X: Poco de visita, interno 1,20 m. DRENCALC atualiza os rotulos."));
    bool stored = false;
    for (const auto& [key, value] : ed->doc.meta)
        if (key.rfind("DRN:N:", 0) == 0) {
            const kz::DrnNode n = kz::drainageNodeFromText(value);
            stored = n.t == 2 && n.s == 1.2 && n.nm == "PV-X" && n.x == 40 && n.y == 0;
        }
    EXPECT_TRUE(stored);
    ASSERT_EQ(ed->undoStack.size(), 1u);
    ed->undo();
    EXPECT_EQ(ed->doc.meta, before);
}

TEST_F(DrainageOutputs, NodeNegativeSizeIsAutomatic) {
    line("DRENCAIXA");
    click({0, 0});
    answer({"", "-3", ""});
    bool automatic = false;
    for (const std::string& l : ed->history)
        automatic |= l.rfind("No ", 0) == 0 && l.find(", tamanho automatico. DRENCALC") != std::string::npos;
    EXPECT_TRUE(automatic);
}

// ---- DRENREDE ----

TEST_F(DrainageOutputs, CriteriaTypedWithDefaults) {
    line("DRENREDE");
    EXPECT_EQ(prompt(), "IDF i = K.T^a/(t+b)^c - K <5726.640>");
    for (int k = 0; k < 12; ++k) line("");
    EXPECT_EQ(prompt(), "Dimensionar automaticamente [Sim/Nao] <Sim>");
    answer({"x"});
    EXPECT_TRUE(printed("Opcao invalida."));
    answer({"nao"});
    EXPECT_TRUE(printed("Parametros da rede gravados (i = 137,8 mm/h no tempo inicial). DRENCALC recalcula."));
    kz::DrnConfig expected;
    expected.autoSize = false;
    EXPECT_EQ(ed->doc.meta["DRN:CFG"], kz::drainageConfigToText(expected));
    EXPECT_EQ(ed->undoStack.size(), 1u);
}

TEST_F(DrainageOutputs, CriteriaTypedAreClampedAndABadCurveRefused) {
    line("DRENREDE");
    answer({"", "", "-20", "", "", "", "", "", "", "", "1,5", "", "s"});
    EXPECT_TRUE(printed("Curva IDF invalida: t + b deve ser positivo (b = -20,000)."));
    EXPECT_EQ(prompt(), "b <-20>");
    EXPECT_FALSE(ed->doc.meta.count("DRN:CFG"));
    answer({"41", "", "", "", "", "", "", "", "", "", ""});
    kz::DrnConfig stored;
    stored.fromText(ed->doc.meta["DRN:CFG"]);
    EXPECT_EQ(stored.yD, 1.0);
    EXPECT_EQ(stored.b, 41);
}

TEST(DrainageCriteria, Checks) {
    struct Case {
        const char* text;
        bool ok;
        double yD, yO, snap, ex;
    };
    const Case cases[] = {
        {"", true, 0.85, 0.8, 0.5, 10},
        {"yD=1.5;yO=0.01;snap=0;ex=0", true, 1, 0.1, 0.001, 1},
        {"b=-10", false, 0, 0, 0, 0},
        {"b=-9;tc0=10", true, 0.85, 0.8, 0.5, 10},
    };
    for (const Case& c : cases) {
        kz::DrnConfig k;
        k.fromText(c.text);
        std::string why;
        ASSERT_EQ(kz::checkDrainageCriteria(k, &why), c.ok) << c.text;
        if (!c.ok) {
            EXPECT_FALSE(why.empty());
            continue;
        }
        EXPECT_EQ(k.yD, c.yD) << c.text;
        EXPECT_EQ(k.yO, c.yO) << c.text;
        EXPECT_EQ(k.snap, c.snap) << c.text;
        EXPECT_EQ(k.ex, c.ex) << c.text;
    }
    kz::DrnConfig k;
    k.K = std::numeric_limits<double>::quiet_NaN();
    EXPECT_FALSE(kz::checkDrainageCriteria(k, nullptr));
}

// ---- DRENPERFIL ----

TEST(DrainageProfileGrid, StepsAndMargins) {
    struct Case {
        double zmin, zmax, base, top, step;
    };
    const Case cases[] = {
        {95.3, 103.1, 94.5, 104.0, 0.5},
        {90, 113, 85, 120, 5},
        {100, 100, 99.5, 100.5, 0.5},
    };
    for (const Case& c : cases) {
        const kz::DrnProfileGrid g = kz::drnProfileGrid(c.zmin, c.zmax);
        EXPECT_DOUBLE_EQ(g.base, c.base) << c.zmin;
        EXPECT_DOUBLE_EQ(g.top, c.top) << c.zmin;
        EXPECT_DOUBLE_EQ(g.step, c.step) << c.zmin;
    }
}

TEST_F(DrainageOutputs, ProfileOfTheLongestPath) {
    const auto before = ed->doc.meta;
    line("DRENPERFIL");
    EXPECT_EQ(prompt(), "Selecione o trecho inicial (Enter = caminho mais longo ate o lancamento)");
    line("");
    EXPECT_EQ(prompt(), "Ponto de insercao do perfil (canto inferior esquerdo)");
    EXPECT_EQ(ed->doc.meta, before); // the pick only looked
    EXPECT_TRUE(ed->undoStack.empty());
    click({1000, 0});
    EXPECT_EQ(ed->history.back(), "Perfil da rede: 2 trecho(s), 80,0 m, de T-01 ate o lancamento.");
    EXPECT_EQ(ed->undoStack.size(), 1u);
    // The frame spans the 80 m of the path from the corner; the title sits over it.
    bool frame = false;
    for (const kz::Entity& e : ed->doc.entities.items())
        if (e.layer == "DRN-PERFIL" && e.type == kz::EntPolyline && e.closed && e.vertices.size() == 4)
            frame = e.vertices[0].x == 1000 && e.vertices[0].y == 0 && e.vertices[1].x == 1080;
    EXPECT_TRUE(frame);
    ASSERT_NE(text("PERFIL LONGITUDINAL - REDE DE DRENAGEM"), nullptr);
    EXPECT_EQ(text("PERFIL LONGITUDINAL - REDE DE DRENAGEM")->vertices[0].x, 1000);
    EXPECT_GT(count("DRN-PERFIL-TN"), 0u);
    EXPECT_EQ(count("DRN-PERFIL-NA"), 2u);
    // The terrain line: each 40 m reach sampled every metre, both of its ends included.
    for (const kz::Entity& e : ed->doc.entities.items())
        if (e.layer == "DRN-PERFIL-TN") {
            ASSERT_EQ(e.vertices.size(), 82u);
            EXPECT_EQ(e.vertices[40].x, 1040);
            EXPECT_NEAR(e.vertices[40].y, e.vertices[41].y, 1e-9);
            EXPECT_EQ(e.vertices.front().x, 1000);
            EXPECT_EQ(e.vertices.back().x, 1080);
        }
    ASSERT_NE(text("DISTÂNCIA ACUMULADA (m)"), nullptr);
    EXPECT_NE(text("80,00"), nullptr);
}

// The profile's caption gives the exaggeration as the ratio it is: 2.5 is never "3x".
TEST_F(DrainageOutputs, ProfileCaptionKeepsTheExaggeration) {
    for (const auto& [ex, caption] : {std::pair{"2.5", "EXAGERO VERTICAL 2,5x"},
                                      {"10", "EXAGERO VERTICAL 10x"},
                                      {"1.25", "EXAGERO VERTICAL 1,25x"}}) {
        ed->doc.meta["DRN:CFG"] = std::string("ex=") + ex;
        drawProfile();
        const kz::Entity* found = nullptr;
        for (const kz::Entity& e : ed->doc.entities.items())
            if (e.type == kz::EntText && e.text.rfind("EXAGERO VERTICAL ", 0) == 0) found = &e;
        ASSERT_NE(found, nullptr) << ex;
        EXPECT_EQ(found->text.substr(0, std::string(caption).size() + 2), std::string(caption) + "  ") << found->text;
        ed->undo();
    }
}

// At a small exaggeration the levels, 0.5 m apart, stand closer than their labels are high: only
// levels whose labels keep clear of each other are labelled, each with the level it stands at.
TEST_F(DrainageOutputs, ProfileElevationLabelsStandApart) {
    for (const char* ex : {"1", "2", "10"}) {
        SCOPED_TRACE(ex);
        ed->doc.meta["DRN:CFG"] = std::string("ex=") + ex;
        drawProfile();
        const std::vector<kz::Entity> labels = levelLabels();
        ASSERT_GE(labels.size(), 2u);
        const std::vector<std::string> covering = kztest::textsCovering(labels);
        EXPECT_TRUE(covering.empty()) << covering.size() << " pairs, first " << covering.front();
        // Every text the profile sheet writes beside another keeps apart from it.
        std::vector<kz::Entity> all;
        for (const kz::Entity& t : ed->doc.entities.items())
            if (t.type == kz::EntText && t.layer == "DRN-PERFIL") all.push_back(t);
        const std::vector<std::string> anyCovering = kztest::textsCovering(all);
        EXPECT_TRUE(anyCovering.empty()) << anyCovering.size() << " pairs, first " << anyCovering.front();
        double e = 0;
        ASSERT_TRUE(kz::parseNum(ex, e));
        for (size_t i = 0; i + 1 < labels.size(); ++i) {
            double v0 = 0, v1 = 0;
            ASSERT_TRUE(kz::parseNum(labels[i].text, v0) && kz::parseNum(labels[i + 1].text, v1));
            EXPECT_NEAR((v1 - v0) * e, labels[i + 1].vertices[0].y - labels[i].vertices[0].y, 1e-6);
        }
        ed->undo();
    }
}

// Boxes a metre or two apart under a large text: a box's name with no free place stands at its
// first place over the names beside it, and the profile says which and where; at a small text
// every name finds room and nothing is said.
TEST_F(DrainageOutputs, ABoxNameWithNoFreePlaceIsSaid) {
    for (int i = 0; i < 8; ++i) {
        const int32_t r = addPolyline({{80.0 + 1.5 * i, 0, 0}, {81.5 + 1.5 * i, 0, 0}});
        ed->doc.meta["DRN:T:" + std::to_string(r)] = "t=6;A=0.2";
    }
    for (double height : {0.05, 6.0}) {
        SCOPED_TRACE(height);
        ed->doc.labelHeight = height;
        const size_t before = ed->history.size();
        drawProfile();
        std::set<std::string> labels;
        for (const auto& n : computed().nodes) labels.insert(n.label);
        std::vector<kz::Entity> names;
        for (const kz::Entity& e : ed->doc.entities.items())
            if (e.type == kz::EntText && e.layer == "DRN-PERFIL" && labels.count(e.text)) names.push_back(e);
        ASSERT_GE(names.size(), 8u);
        const std::vector<std::string> covering = kztest::textsCovering(names);
        EXPECT_EQ(covering.empty(), height < 1) << covering.size() << " pairs";
        std::string said;
        for (size_t i = before; i < ed->history.size(); ++i)
            if (ed->history[i].find("nomes de caixa do perfil da rede") != std::string::npos) said = ed->history[i];
        EXPECT_EQ(said.empty(), covering.empty()) << said;
        if (!covering.empty()) {
            EXPECT_NE(said.find(" ficaram no primeiro lugar que tinham, sem lugar livre (medido pelas caixas dos textos "
                                "do perfil): \""),
                      std::string::npos)
                << said;
        }
        ed->undo();
    }
}

// A shallow network under large text: its levels, 0.5 m apart, are labelled every 10 m, and its
// grid holds no multiple of 10 m; its lowest level is labelled, each label at its level.
TEST_F(DrainageOutputs, AShallowProfileReadsALevel) {
    ed->doc.surfaces[0] = drntest::planeSurface("Terreno", -50, -50, 300, 10, 107, -0.02, 0);
    ed->doc.labelHeight = 10;
    ed->doc.meta["DRN:CFG"] = "ex=1";
    drawProfile();
    const std::vector<kz::Entity> labels = levelLabels();
    const kz::Entity* frame = nullptr;
    for (const kz::Entity& e : ed->doc.entities.items())
        if (e.type == kz::EntPolyline && e.layer == "DRN-PERFIL" && e.closed) frame = &e;
    ASSERT_NE(frame, nullptr);
    ASSERT_GE(labels.size(), 1u);
    double lowest = 1e300;
    for (const kz::Entity& e : labels) {
        double v = 0;
        ASSERT_TRUE(kz::parseNum(e.text, v)) << e.text;
        lowest = std::min(lowest, v);
    }
    // The lowest label stands at the frame's foot, as the lowest level does.
    for (const kz::Entity& e : labels) {
        double v = 0;
        ASSERT_TRUE(kz::parseNum(e.text, v));
        EXPECT_NEAR(e.vertices[0].y - frame->vertices[0].y, v - lowest, 1e-6) << e.text;
    }
}

TEST_F(DrainageOutputs, ProfilePickAndStartChecks) {
    line("DRENPERFIL");
    click({500, 500});
    EXPECT_TRUE(printed("Isto nao é um trecho de drenagem."));
    click({60, 0.4});
    EXPECT_EQ(prompt(), "Ponto de insercao do perfil (canto inferior esquerdo)");
    // The reach goes away before the corner is given: the start is checked again.
    ed->doc.meta.erase("DRN:T:" + std::to_string(b));
    click({0, -100});
    EXPECT_EQ(ed->history.back(), "Isto nao é um trecho de drenagem.");
    EXPECT_TRUE(ed->undoStack.empty());

    ed->doc.meta.clear();
    line("DRENPERFIL");
    EXPECT_EQ(ed->history.back(), "Nenhum trecho de drenagem (DRENTRECHO).");
    EXPECT_EQ(prompt(), "<none>");
}

TEST_F(DrainageOutputs, DownstreamPathStopsAtALoop) {
    kz::DrnNetwork net = computed();
    ASSERT_EQ(net.reaches.size(), 2u);
    EXPECT_EQ(kz::drnDownstreamPath(net, 0), (std::vector<int32_t>{0, 1}));
    EXPECT_EQ(kz::drnDownstreamPath(net, -1), std::vector<int32_t>{});
    net.nodes[size_t(net.reaches[1].nodeDown)].outReach = 0;
    EXPECT_EQ(kz::drnDownstreamPath(net, 0), (std::vector<int32_t>{0, 1}));
}

// ---- DRENTABELA ----

TEST_F(DrainageOutputs, TablesAndLegend) {
    line("DRENTABELA");
    EXPECT_EQ(prompt(), "Canto superior esquerdo das tabelas");
    click({0, -50});
    const std::string& last = ed->history.back();
    EXPECT_EQ(last, "Tabelas da drenagem inseridas: 2 trecho(s) e 3 caixa(s), lista de material e legenda. 2 "
                    "trecho(s), 2 caixa(s); vazao no lancamento 400,0 L/s; todos os trechos atendem.");
    size_t tables = 0;
    for (const auto& [key, value] : ed->doc.meta) tables += key.rfind("TABELA:", 0) == 0;
    EXPECT_EQ(tables, 3u);
    ASSERT_NE(text("LEGENDA:"), nullptr);
    ASSERT_NE(text("SENTIDO DO ESCOAMENTO"), nullptr);
    ASSERT_NE(text("TUBO CIRCULAR"), nullptr);
    // The program's words of the tables and the legend in correct Portuguese, capitals too.
    EXPECT_NE(text("PLANILHA DE CÁLCULO DA DRENAGEM (método racional + Manning)"), nullptr);
    EXPECT_NE(text("CAIXAS E POÇOS"), nullptr);
    bool well = false;
    for (const kz::Entity& e : ed->doc.entities.items()) {
        if (e.type != kz::EntText) continue;
        well = well || e.text.find("POÇO DE VISITA") != std::string::npos;
        for (const char* plain : {"POCO", "Poco", "CALCULO", "LANCAMENTO", "Lancamento", "JUNCAO", "Juncao"})
            EXPECT_EQ(e.text.find(plain), std::string::npos) << e.text;
    }
    EXPECT_TRUE(well); // the material list's and the legend's wells
    EXPECT_EQ(ed->undoStack.size(), 1u);
}

TEST(DrainageTableRows, MaterialAndOrder) {
    kz::DrnNetwork net;
    const auto pipe = [&](const std::string& label, double length, double D) {
        kz::DrnReach r;
        r.label = label;
        r.length = length;
        r.D = D;
        net.reaches.push_back(r);
    };
    pipe("T-10", 35.2, 0.6);
    pipe("T-2", 12.1, 0.6);
    pipe("T-01", 10.01, 0.4);
    const auto box = [&](const std::string& label, int32_t kind, double size) {
        kz::DrnNode n;
        n.label = label;
        n.kind = kind;
        n.size = size;
        n.outReach = 0;
        net.nodes.push_back(n);
    };
    for (const char* l : {"PV-03", "PV-01", "PV-02"}) box(l, 2, 1.2);
    box("CC-01", 4, 0.8);
    box("J-01", 7, 0);
    box("L-01", 6, 0);
    box("CP-01", 1, 0);
    const std::vector<kz::DrnRow> material = kz::drnMaterialRows(net);
    const std::vector<kz::DrnRow> expected = {
        {"11", "m", "TUBO DE CONCRETO Ø40"},   {"48", "m", "TUBO DE CONCRETO Ø60"},
        {"1", "un", "CAIXA COLETORA 0,80x0,80"}, {"1", "un", "CAIXA DE PASSAGEM"},
        {"3", "un", "POCO DE VISITA Ø120"},
    };
    EXPECT_EQ(material, expected);
    const std::vector<kz::DrnRow> calc = kz::drnCalcRows(net);
    ASSERT_EQ(calc.size(), 3u);
    EXPECT_EQ(calc[0][0], "T-01");
    EXPECT_EQ(calc[1][0], "T-10");
    EXPECT_EQ(calc[2][0], "T-2");
    const std::vector<kz::DrnRow> boxes = kz::drnBoxRows(net);
    ASSERT_EQ(boxes.size(), 6u); // the junction is left out, the outfall kept
    EXPECT_EQ(boxes[0][0], "CC-01");
    EXPECT_EQ(boxes[0][6], "0,000"); // the coordinates with the comma of the elevations beside them
    EXPECT_EQ(boxes[5][2], "1,20");
}

// ---- DRENRELATORIO ----

TEST(DrainageMemorialPaths, CsvBeside) {
    struct Case {
        const char* pdf;
        const char* csv;
    };
    const Case cases[] = {{"/a/rede.final.pdf", "/a/rede.final.csv"},
                          {"/a.b/rede", "/a.b/rede.csv"},
                          {"C:\\x.y\\memo", "C:\\x.y\\memo.csv"},
                          {"memo.pdf", "memo.csv"}};
    for (const Case& c : cases) EXPECT_EQ(kz::drnCsvPathBeside(c.pdf), c.csv);
}

std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST_F(DrainageOutputs, MemorialWritesPdfAndCsv) {
    kztest::TempFolder folder;
    const std::string pdf = folder / "rede.pdf";
    line("DRENRELATORIO");
    EXPECT_EQ(prompt(), "Arquivo PDF do memorial de calculo");
    line(pdf);
    EXPECT_EQ(ed->history.back().substr(0, 29), "Memorial de calculo gravado: ");
    EXPECT_NE(ed->history.back().find("(e planilha .csv ao lado)"), std::string::npos) << ed->history.back();
    EXPECT_EQ(readAll(pdf).substr(0, 5), "%PDF-");
    const std::string csv = readAll(folder / "rede.csv");
    std::istringstream lines(csv);
    std::string l;
    std::getline(lines, l);
    EXPECT_EQ(l, "Trecho;Secao;Mont.;Jus.;L (m);A acum (ha);tc (min);i (mm/h);Q (L/s);Decl. (%);y (m);V (m/s);"
                 "Qcap (L/s);CF mont.;CF jus.;Situacao");
    const std::vector<kz::DrnRow> rows = kz::drnCalcRows(computed());
    for (const kz::DrnRow& row : rows) {
        ASSERT_TRUE(std::getline(lines, l));
        std::string joined;
        for (size_t k = 0; k < row.size(); ++k) joined += (k ? ";" : "") + row[k];
        EXPECT_EQ(l, joined);
    }
    EXPECT_FALSE(std::getline(lines, l));
    EXPECT_EQ(ed->undoStack.size(), 1u);

#ifndef _WIN32
    using kztest::haveTool;
    using kztest::runTool;
    if (haveTool("qpdf")) {
        EXPECT_EQ(runTool("qpdf --check '" + pdf + "'").status, 0);
    }
    if (haveTool("pdfinfo")) {
        const kztest::ToolRun info = runTool("pdfinfo '" + pdf + "'");
        EXPECT_NE(info.out.find("595.276 x 841.89 pts (A4)"), std::string::npos) << info.out;
        const size_t pages = info.out.find("Pages:");
        ASSERT_NE(pages, std::string::npos) << info.out;
        EXPECT_EQ(std::stoi(info.out.substr(pages + 6)), 1) << info.out;
    }
    if (haveTool("pdffonts")) {
        const kztest::ToolRun fonts = runTool("pdffonts '" + pdf + "'");
        EXPECT_NE(fonts.out.find("Helvetica-Bold "), std::string::npos) << fonts.out;
        EXPECT_NE(fonts.out.find("\nHelvetica "), std::string::npos) << fonts.out;
    }
    if (haveTool("pdftotext")) {
        const kztest::ToolRun text = runTool("pdftotext -layout '" + pdf + "' -");
        // The memorial's own words accented, capitals included; the CSV beside keeps its plain header.
        for (const char* s : {"MEMORIAL DE CÁLCULO - REDE DE DRENAGEM", "1. CRITÉRIOS", "2. TRECHOS",
                              "4. OBSERVAÇÕES",
                              "Chuva (IDF): i = 5726,64 . T^0,159 / (t + 41,00)^1,041, com T = 10 anos."})
            EXPECT_NE(text.out.find(s), std::string::npos) << s;
        EXPECT_NE(text.out.find(kz::accentuate("3. CAIXAS E POCOS")), std::string::npos);
        EXPECT_EQ(text.out.find("CALCULO"), std::string::npos);
        // Every cell the sheet holds is in the PDF: the labels as they are, the status in words.
        for (const kz::DrnRow& row : rows)
            for (size_t c = 0; c < row.size(); ++c) {
                const std::string cell = c + 1 == row.size() ? kz::accentuate(row[c]) : row[c];
                EXPECT_NE(text.out.find(cell), std::string::npos) << cell;
            }
    }
    if (haveTool("python3")) {
        const kztest::ToolRun fields = runTool(
            "python3 -c \"import csv,sys; print(set(len(r) for r in csv.reader(open(sys.argv[1]), delimiter=';')))\" '" +
            (folder / "rede.csv") + "'");
        EXPECT_EQ(fields.out, "{16}\n");
    }
    if (haveTool("soffice")) {
        // LibreOffice reads the sheet with a pt-BR ";" filter: the comma decimals become numbers,
        // written back here with a decimal point.
        const kztest::ToolRun lo = runTool(
            "cd '" + folder.text() + "' && timeout 180 soffice -env:UserInstallation=file://" + folder.text() +
            "/lo --headless --infilter='CSV:59,34,76,1,,1046' --convert-to "
            "'csv:Text - txt - csv (StarCalc):44,34,76,1,,1033,false,true,false,false,false,-1' --outdir out rede.csv");
        std::string converted;
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(folder.path() / "out", ec))
            converted = readAll(kztest::TempFolder::utf8(entry.path()));
        ASSERT_FALSE(converted.empty()) << lo.out;
        std::istringstream back(converted);
        std::string header;
        std::getline(back, header);
        for (const kz::DrnRow& row : rows) {
            std::string cells;
            ASSERT_TRUE(std::getline(back, cells));
            std::vector<std::string> got;
            std::stringstream split(cells);
            for (std::string cell; std::getline(split, cell, ',');) got.push_back(cell);
            ASSERT_GE(got.size(), 15u) << cells;
            EXPECT_EQ(got[0], row[0]);
            for (size_t k : {4u, 8u, 13u, 14u}) {
                std::string typed = row[k];
                std::replace(typed.begin(), typed.end(), ',', '.');
                EXPECT_NEAR(std::stod(got[k]), std::stod(typed), 1e-9) << row[k] << " " << got[k];
            }
        }
    }
#endif
}

// The memorial's notes read as the command line's: the calculation's own words in correct
// Portuguese, the reach's name as the user typed it, even one that reads like such a word.
TEST_F(DrainageOutputs, MemorialNotesAreInCorrectPortugueseWithNamesAsTyped) {
#ifdef _WIN32
    GTEST_SKIP() << "poppler is not reachable under Wine";
#else
    if (!kztest::haveTool("pdftotext")) GTEST_SKIP() << "pdftotext not installed";
    ed->doc.meta["DRN:T:" + std::to_string(a)] = "t=6;A=0;nm=Secao norte";
    kztest::TempFolder folder;
    const std::string pdf = folder / "rede.pdf";
    line("DRENRELATORIO");
    line(pdf);
    const kztest::ToolRun text = kztest::runTool("pdftotext -layout '" + pdf + "' -");
    ASSERT_EQ(text.status, 0);
    for (const char* s : {"4. OBSERVAÇÕES", "Secao norte: sem vazão: informe a área de contribuição (DRENTRECHO).",
                          "3. CAIXAS E POÇOS"})
        EXPECT_NE(text.out.find(s), std::string::npos) << s << "\n" << text.out;
    for (const char* s : {"Seção norte", "sem vazao", "POCOS"}) EXPECT_EQ(text.out.find(s), std::string::npos) << s;
    // The sheet beside keeps the name as typed too.
    EXPECT_NE(readAll(folder / "rede.csv").find("Secao norte;"), std::string::npos);
#endif
}

TEST_F(DrainageOutputs, MemorialBadPaths) {
    kztest::TempFolder folder;
    // A folder that does not exist: the PDF is not written, nor the CSV.
    const std::string missing = folder / "nada/rede.pdf";
    EXPECT_FALSE(kz::writeDrainageMemorial(*ed, missing, true));
    EXPECT_EQ(ed->history.back(), "Erro: nao foi possivel gravar " + missing + " (pasta inexistente)");
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "nada"));
    // A CSV path taken by a folder cannot be written: the message says so.
    std::filesystem::create_directory(folder.path() / "ocupado.csv");
    EXPECT_TRUE(kz::writeDrainageMemorial(*ed, folder / "ocupado.pdf", true));
    EXPECT_NE(ed->history.back().find("planilha .csv nao gravada"), std::string::npos) << ed->history.back();
    // An existing CSV kept when it must not be replaced, and named when it is.
    const std::string pdf = folder / "rede.pdf";
    { std::ofstream(folder / "rede.csv") << "meu"; }
    EXPECT_TRUE(kz::writeDrainageMemorial(*ed, pdf, false));
    EXPECT_EQ(readAll(folder / "rede.csv"), "meu");
    EXPECT_NE(ed->history.back().find("ja existia e foi mantida"), std::string::npos);
    EXPECT_TRUE(kz::writeDrainageMemorial(*ed, pdf, true));
    EXPECT_NE(readAll(folder / "rede.csv"), "meu");
    EXPECT_NE(ed->history.back().find("substituida"), std::string::npos);
}

// The memorial typed on the command line asks no one: a file beside the PDF that is not one of
// its sheets, or is read-only, stays as it was, and one it cannot open is skipped; each is said.
// An earlier sheet of the memorial is replaced.
TEST_F(DrainageOutputs, MemorialReplacesOnlyItsOwnSheet) {
    kztest::TempFolder folder;
    namespace fs = std::filesystem;
    struct Case {
        const char* name;
        const char* kept; // what the existing file holds, or nullptr for a folder at the path
        bool readOnly;
        const char* said;
    };
    const Case cases[] = {
        {"someone else's sheet", "Conta;Valor\n1;2\n", false,
         "ja existia e foi mantida: nao é uma planilha deste memorial"},
        {"read-only", "Conta;Valor\n1;2\n", true, "é somente leitura e foi mantida"},
        {"a sheet of ours, read-only", nullptr, true, "é somente leitura e foi mantida"},
        {"a folder", nullptr, false, "planilha .csv nao gravada: "},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string stem = "rede" + std::to_string(n++);
        const std::string pdf = folder / (stem + ".pdf"), csv = folder / (stem + ".csv");
        if (c.kept) {
            std::ofstream(csv, std::ios::binary) << c.kept;
        } else if (c.readOnly) {
            ASSERT_TRUE(kz::writeDrainageMemorial(*ed, pdf, false)); // our own sheet first
        } else {
            fs::create_directory(csv);
        }
        const std::string before = c.kept || c.readOnly ? readAll(csv) : std::string();
        if (c.readOnly) fs::permissions(csv, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
        line("DRENRELATORIO");
        line(pdf);
        EXPECT_EQ(ed->history.back().rfind("Memorial de calculo gravado: " + pdf, 0), 0u) << ed->history.back();
        EXPECT_NE(ed->history.back().find(c.said), std::string::npos) << ed->history.back();
        EXPECT_EQ(readAll(pdf).substr(0, 5), "%PDF-");
        if (c.kept || c.readOnly) EXPECT_EQ(readAll(csv), before);
        else EXPECT_TRUE(fs::is_directory(csv));
        if (c.readOnly) fs::permissions(csv, fs::perms::owner_all);
    }
    // An earlier sheet of the memorial is its own to replace.
    const std::string pdf = folder / "nossa.pdf";
    std::ofstream(folder / "nossa.csv", std::ios::binary) << kz::drnCalcCsv(kz::DrnNetwork{});
    line("DRENRELATORIO");
    line(pdf);
    EXPECT_NE(ed->history.back().find("substituida ao lado"), std::string::npos) << ed->history.back();
    EXPECT_EQ(readAll(folder / "nossa.csv"), kz::drnCalcCsv(computed()));
}

// The texts of the Tj operators of a PDF's uncompressed content streams, in order.
std::vector<std::string> pdfTexts(const std::string& pdf) {
    std::vector<std::string> out;
    for (size_t at = pdf.find(" Tm ("); at != std::string::npos; at = pdf.find(" Tm (", at + 1)) {
        std::string text;
        size_t i = at + 5;
        for (; i < pdf.size() && pdf[i] != ')'; ++i) {
            if (pdf[i] == '\\' && i + 1 < pdf.size()) ++i;
            text += pdf[i];
        }
        out.push_back(text);
    }
    return out;
}

// Every cell of the memorial's tables is whole in the PDF: long section names and statuses wrap
// in their cells instead of ending in "...", so each PDF row says what its CSV row says.
TEST_F(DrainageOutputs, MemorialCellsWrapInsteadOfBeingCut) {
    ed->doc.meta["DRN:T:" + std::to_string(a)] = "t=0;b=0.8;h=0.4;A=1";
    ed->doc.meta["DRN:T:" + std::to_string(b)] = "t=1;h=0.3;A=40";
    kztest::TempFolder folder;
    const std::string pdf = folder / "rede.pdf";
    line("DRENRELATORIO");
    line(pdf);
    const std::vector<std::string> texts = pdfTexts(readAll(pdf));
    ASSERT_FALSE(texts.empty());
    std::set<std::string> words;
    for (const std::string& t : texts) {
        EXPECT_EQ(t.find("..."), std::string::npos) << t;
        std::istringstream split(t);
        for (std::string w; split >> w;) words.insert(w);
    }
    const std::vector<kz::DrnRow> rows = kz::drnCalcRows(computed());
    ASSERT_EQ(rows.size(), 2u);
    bool longSection = false;
    for (const kz::DrnRow& row : rows)
        for (size_t c = 0; c < row.size(); ++c) {
            const std::string& cell = row[c];
            longSection = longSection || cell.rfind("VALETA TRAP. ", 0) == 0;
            // The status is the program's words, shown accented (the page holds WinAnsi bytes).
            std::istringstream split(c + 1 == row.size() ? kz::utf8ToLatin1(kz::accentuate(cell)) : cell);
            for (std::string w; split >> w;) EXPECT_TRUE(words.count(w)) << w << " of " << cell;
        }
    EXPECT_TRUE(longSection);
}

} // namespace

// ---- the dialogs ----

namespace {

class DrainageDialogs : public DrainageOutputs {
protected:
    void SetUp() override {
        DrainageOutputs::SetUp();
        ed->host = &host;
    }
    void TearDown() override {
        ed->dialogs.clear();
        ed->host = nullptr;
        DrainageOutputs::TearDown();
    }
    kz::Dialog& top() { return *ed->dialogs.back(); }
    // OK as the dialog stack runs it: the dialog leaves the stack, then its callback runs.
    void ok() {
        std::unique_ptr<kz::Dialog> d = std::move(ed->dialogs.back());
        ed->dialogs.pop_back();
        d->onOk(*ed, *d);
    }
    kz::Host host;
};

TEST_F(DrainageDialogs, NetworkDialogClampsAndKeeps) {
    line("DRENREDE");
    ASSERT_EQ(ed->dialogs.size(), 1u);
    EXPECT_EQ(top().title, "Rede de drenagem - parametros");
    ASSERT_EQ(top().fields.size(), 18u);
    EXPECT_EQ(top().fields[1].value, "5726,64");
    top().fields[1].value = "abc"; // keeps K
    top().fields[11].value = "1.5";
    top().fields[15].value = "0";
    top().fields[16].value = "0";
    top().fields[17].value = "0";
    ok();
    EXPECT_TRUE(printed("Parametros da rede gravados (i = 137,8 mm/h para T = 10 anos e t = 10 min). DRENCALC "
                        "recalcula."));
    kz::DrnConfig k;
    k.fromText(ed->doc.meta["DRN:CFG"]);
    EXPECT_EQ(k.K, 5726.64);
    EXPECT_EQ(k.yD, 1);
    EXPECT_EQ(k.snap, 0.001);
    EXPECT_EQ(k.ex, 1);
    EXPECT_FALSE(k.autoSize);
    EXPECT_EQ(ed->undoStack.size(), 1u);
    // A b that leaves t + b not positive is refused.
    line("DRENREDE");
    top().fields[3].value = "-50";
    const std::string stored = ed->doc.meta["DRN:CFG"];
    ok();
    EXPECT_EQ(ed->doc.meta["DRN:CFG"], stored);
    EXPECT_EQ(ed->undoStack.size(), 1u);
}

TEST_F(DrainageDialogs, BoxDialogOk) {
    const auto before = ed->doc.meta;
    line("DRENCAIXA");
    click({40, 1});
    ASSERT_EQ(ed->dialogs.size(), 1u);
    EXPECT_EQ(top().title, "Caixa de drenagem");
    EXPECT_EQ(ed->doc.meta, before); // the pick only looked
    top().fields[0].value = "Boca de lobo";
    top().fields[1].value = "x";
    top().fields[2].value = "BL-9";
    ok();
    EXPECT_EQ(ed->history.back(), "Caixa: Boca de lobo. DRENCALC atualiza os rotulos.");
    bool stored = false;
    for (const auto& [key, value] : ed->doc.meta)
        if (key.rfind("DRN:N:", 0) == 0) {
            const kz::DrnNode n = kz::drainageNodeFromText(value);
            stored |= n.t == 3 && n.s == 0 && n.nm == "BL-9";
        }
    EXPECT_TRUE(stored);
    ASSERT_EQ(ed->undoStack.size(), 1u);
    ed->undo();
    EXPECT_EQ(ed->doc.meta, before);
}

TEST_F(DrainageDialogs, ReachDialogFieldsFallbacksAndOwnVelocity) {
    ed->doc.meta["DRN:T:" + std::to_string(a)] = "t=6;A=1;vx=3.5;nm=Meu";
    select({a});
    line("DRENTRECHO");
    ASSERT_EQ(ed->dialogs.size(), 1u);
    EXPECT_EQ(top().fields[15].value, "Meu");
    EXPECT_EQ(top().fields[5].value, "Tubo de concreto (n 0,013, Vmax 5,0 m/s)");
    // Switching the type resets the section but not the flow data.
    top().fields[0].value = kz::drnSectionName(7);
    top().onChange(*ed, top(), 0);
    EXPECT_EQ(top().fields[1].value, "0,6");
    EXPECT_EQ(top().fields[3].value, "0,15");
    EXPECT_EQ(top().fields[4].value, "12,5");
    EXPECT_EQ(top().fields[6].value, "0");
    EXPECT_EQ(top().fields[7].value, "1");
    top().fields[0].value = kz::drnSectionName(6);
    top().fields[1].value = "0";    // held to 0.05
    top().fields[2].value = "nada"; // falls back to 0.5
    top().fields[9].value = "-4";   // no negative inflow
    ok();
    const kz::DrnReach r = storedReach(a);
    EXPECT_EQ(r.t, 6);
    EXPECT_EQ(r.D, 0.05);
    EXPECT_EQ(r.b, 0.5);
    EXPECT_EQ(r.Qx, 0);
    EXPECT_EQ(r.A, 1);
    EXPECT_EQ(r.vx, 3.5); // the dialog has no field for it
    EXPECT_EQ(r.nm, "Meu");
}

TEST_F(DrainageDialogs, DashFormsStayTyped) {
    line("-DRENREDE");
    EXPECT_TRUE(ed->dialogs.empty());
    EXPECT_EQ(prompt(), "IDF i = K.T^a/(t+b)^c - K <5726.640>");
    ed->keyDown(kz::Key::Esc);
    line("-DRENCAIXA");
    click({0, 0});
    EXPECT_TRUE(ed->dialogs.empty());
    EXPECT_EQ(prompt().substr(0, 5), "Tipo ");
    ed->keyDown(kz::Key::Esc);
    // Without a selection made first the reach command's selection step comes after its start.
    ed->selection.clear();
    line("-DRENTRECHO");
    select({a});
    line("");
    EXPECT_TRUE(ed->dialogs.empty());
    EXPECT_EQ(prompt().substr(0, 14), "Tipo de secao ");
}

} // namespace
