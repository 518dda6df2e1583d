// DRENTRECHO, DRENDIVIDIR and DRENCALC run through the Editor from the command line.
#include <algorithm>

#include "core/commands/api/dialog.h"
#include "core/commands/api/make_command.h"
#include "core/design/drainage/drainage_commands.h"
#include "core/design/drainage/drn_calc.h"
#include "core/design/drainage/drn_dialogs.h"
#include "core/design/drainage/drn_labels.h"
#include "core/document/model/group_scope.h"
#include "core/document/text/line_kind.h"
#include "core/host/host.h"
#include "support/temp_folder.h"
#include "core/document/model/drawn_footprint.h"
#include "tests/design/drainage/drainage_fixture.h"
#include "tests/design/drawn_objects_seen.h"

namespace {

using drntest::DrainageShell;

TEST(DrainageTool, AnswersItsOwnNamesOnly) {
    for (const char* name : {"DRENTRECHO", "DRENDIVIDIR", "DRENCALC", "DRENCAIXA", "DRENREDE", "DRENPERFIL",
                             "DRENTABELA", "DRENRELATORIO"}) {
        EXPECT_NE(kz::makeDrainageTool(name), nullptr) << name;
        EXPECT_NE(kz::makeCommand(name), nullptr) << name;
    }
    for (const char* name : {"drencalc", "DRNCALC", "DRNT", "DRENX", "LINHA"})
        EXPECT_EQ(kz::makeDrainageTool(name), nullptr) << name;
}

TEST_F(DrainageShell, TypedPipeReach) {
    const int32_t a = addPolyline({{0, 0, 0}, {30, 0, 0}});
    select({a});
    line("DRENTRECHO");
    EXPECT_EQ(prompt(),
              "Tipo de secao [Trapezoidal/TRIangular/Meiacana/REtangular/Fechada/Galeria/TUbo/Sarjeta] "
              "<TUbo>");
    answer({"tubo", "0,8"});
    EXPECT_EQ(prompt(), "Area de contribuicao propria (ha) <0>");
    answer({"1.5"});
    EXPECT_EQ(prompt(), "Coeficiente de escoamento C (Enter = padrao da rede)");
    answer({"x"});
    EXPECT_TRUE(printed("Valor invalido."));
    answer({"0,65"});
    EXPECT_EQ(prompt(), "<none>");
    EXPECT_EQ(record(a), "t=6;D=0.8;b=0.5;h=0.5;z=1;rv=1;n=0;vx=0;A=1.5;C=0.65;Qx=0;inv=0;el=0;zi=0;zf=0;cov=-1;nm=");
    EXPECT_EQ(ed->doc.meta["DRN:CFG"], kz::drainageConfigToText(kz::DrnConfig{}));
    EXPECT_EQ(ed->doc.findEntity(a)->layer, "DRN-TUBO");
    EXPECT_EQ(ed->doc.findLayer("DRN-TUBO")->linetype, "DASHED");
    EXPECT_EQ(ed->doc.findLayer("DRN-TUBO")->color, 5);
    EXPECT_TRUE(printed("1 trecho(s) novo(s), 0 alterado(s): Tubo circular (TUBO D80). DRENCALC calcula a rede e "
                        "rotula a planta."));
    EXPECT_EQ(ed->undoStack.size(), 1u);
}

TEST_F(DrainageShell, SectionWordsAndTheirSteps) {
    struct Case {
        std::vector<std::string> answers;
        const char* record;
    };
    const Case cases[] = {
        {{"Trapezoidal", "0.6", "0.5", "1.5", "", ""},
         "t=0;D=0.6;b=0.6;h=0.5;z=1.5;rv=3;n=0;vx=0;A=0;C=-1;Qx=0;inv=0;el=0;zi=0;zf=0;cov=-1;nm="},
        {{"triangular", "", "", "2", ""},
         "t=1;D=0.6;b=0.5;h=0.3;z=2;rv=3;n=0;vx=0;A=2;C=-1;Qx=0;inv=0;el=0;zi=0;zf=0;cov=-1;nm="},
        {{"SARJETA", "0.12", "", "0.4", "0.9"},
         "t=7;D=0.6;b=0.5;h=0.12;z=12.5;rv=0;n=0;vx=0;A=0.4;C=0.9;Qx=0;inv=0;el=0;zi=0;zf=0;cov=-1;nm="},
        {{"galeria", "", "", "", ""},
         "t=5;D=0.6;b=1;h=1;z=1;rv=0;n=0;vx=0;A=0;C=-1;Qx=0;inv=0;el=0;zi=0;zf=0;cov=-1;nm="},
        {{"meiacana", "", "", ""},
         "t=2;D=0.4;b=0.5;h=0.5;z=1;rv=0;n=0;vx=0;A=0;C=-1;Qx=0;inv=0;el=0;zi=0;zf=0;cov=-1;nm="},
    };
    for (const Case& c : cases) {
        const int32_t id = addPolyline({{0, 0, 0}, {30, 0, 0}});
        select({id});
        line("DRENTRECHO");
        answer(c.answers);
        EXPECT_EQ(prompt(), "<none>") << c.answers[0];
        EXPECT_EQ(record(id), c.record) << c.answers[0];
    }
    // Only a whole word counts.
    const int32_t id = addPolyline({{0, 0, 0}, {30, 0, 0}});
    select({id});
    line("DRENTRECHO");
    line("TRI");
    EXPECT_TRUE(printed("Opcao invalida."));
    EXPECT_EQ(prompt().substr(0, 14), "Tipo de secao ");
    line("TRIANGULAR");
    EXPECT_EQ(prompt(), "Altura h (m) <0.300>");
}

TEST_F(DrainageShell, NothingUsableSelected) {
    kz::Entity circle = kz::makeEntity(kz::EntCircle, "0");
    circle.vertices = {{0, 0, 0}};
    circle.radius = 2;
    select({ed->doc.addEntity(circle).id});
    line("DRENTRECHO");
    EXPECT_TRUE(printed("Selecione linhas ou polilinhas (o trecho segue a linha; desenhe de montante para jusante)."));
    EXPECT_EQ(prompt(), "<none>");
    EXPECT_TRUE(ed->undoStack.empty());
}

TEST_F(DrainageShell, UphillLinesAreReversed) {
    ed->doc.surfaces.push_back(drntest::planeSurface("Terreno", -10, -10, 100, 10, 100, 0.01, 0));
    const int32_t up = addPolyline({{0, 0, 0}, {10, 0, 0}});   // 0.10 m uphill
    const int32_t edge = addPolyline({{0, 5, 0}, {5, 5, 0}});  // exactly 0.05 m
    const int32_t down = addPolyline({{10, 9, 0}, {0, 9, 0}}); // downhill
    select({up, edge, down});
    line("DRENTRECHO");
    answer({"", "", "", ""});
    EXPECT_EQ(storedReach(up).inv, 1);
    EXPECT_EQ(storedReach(edge).inv, 0);
    EXPECT_EQ(storedReach(down).inv, 0);
    EXPECT_TRUE(printed("1 trecho(s) desenhado(s) do ponto baixo para o alto: o sentido do escoamento foi invertido "
                        "(mude em DRENTRECHO > Sentido)."));
    // An existing reach is never reversed again by the terrain.
    ed->doc.meta["DRN:T:" + std::to_string(up)] = "t=6;inv=0";
    select({up});
    line("DRENTRECHO");
    answer({"Sarjeta", "", "", "", ""});
    EXPECT_EQ(storedReach(up).inv, 0);
}

// Several existing reaches kept the first one's own area and C, and new ones took its direction,
// elevations and extra inflow: each keeps its own unless typed.
TEST_F(DrainageShell, SeveralExistingReachesKeepTheirOwnAreaAndCoefficient) {
    const int32_t a = addPolyline({{0, 0, 0}, {10, 0, 0}});
    const int32_t b = addPolyline({{10, 0, 0}, {20, 0, 0}}, "MEU");
    const int32_t c = addPolyline({{20, 0, 0}, {30, 0, 0}});
    ed->doc.meta["DRN:T:" + std::to_string(a)] = "t=6;A=1.5;C=0.4;nm=Rua A;inv=1;el=2;zi=5;zf=4;Qx=7;cov=2";
    ed->doc.meta["DRN:T:" + std::to_string(b)] = "t=6;A=3;C=-1;nm=Rua B;Qx=12";
    select({a, b, c});
    line("DRENTRECHO");
    EXPECT_EQ(prompt(),
              "Tipo de secao [Trapezoidal/TRIangular/Meiacana/REtangular/Fechada/Galeria/TUbo/Sarjeta] "
              "<TUbo>");
    answer({"REtangular", "0.6", "0.5"});
    EXPECT_EQ(prompt(), "Area de contribuicao propria (ha) <1.500>");
    answer({"", ""});
    const kz::DrnReach ra = storedReach(a), rb = storedReach(b), rc = storedReach(c);
    EXPECT_EQ(ra.t, 3);
    EXPECT_DOUBLE_EQ(ra.A, 1.5);
    EXPECT_DOUBLE_EQ(ra.C, 0.4);
    EXPECT_EQ(ra.nm, "Rua A");
    EXPECT_EQ(ra.inv, 1);
    EXPECT_EQ(ra.el, 2);
    EXPECT_EQ(rb.t, 3);
    EXPECT_DOUBLE_EQ(rb.b, 0.6);
    EXPECT_DOUBLE_EQ(rb.A, 3);
    EXPECT_DOUBLE_EQ(rb.C, -1);
    EXPECT_DOUBLE_EQ(rb.Qx, 12);
    EXPECT_EQ(rb.nm, "Rua B");
    // A new reach beside them takes the section and the defaults, none of the first one's own data.
    EXPECT_EQ(kz::drainageReachToText(rc),
              "t=3;D=0.6;b=0.6;h=0.5;z=1;rv=0;n=0;vx=0;A=0;C=-1;Qx=0;inv=0;el=0;zi=0;zf=0;cov=-1;nm=");
    EXPECT_EQ(ed->doc.findEntity(a)->layer, "DRN-CANALETA");
    EXPECT_EQ(ed->doc.findEntity(b)->layer, "MEU"); // the user's own layer stays
    EXPECT_TRUE(printed("1 trecho(s) novo(s), 2 alterado(s): Canaleta retangular aberta (CANALETA 0,60x0,50). "
                        "DRENCALC calcula a rede e rotula a planta."));

    // Typed values reach them all.
    select({a, b});
    line("DRENTRECHO");
    answer({"", "", "", "2", "0.5"});
    EXPECT_DOUBLE_EQ(storedReach(a).A, 2);
    EXPECT_DOUBLE_EQ(storedReach(b).A, 2);
    EXPECT_DOUBLE_EQ(storedReach(b).C, 0.5);
}

TEST_F(DrainageShell, ChangingTheSectionKeepsNameAndDirection) {
    const int32_t a = addPolyline({{0, 0, 0}, {10, 0, 0}}, "DRN-TUBO");
    ed->doc.meta["DRN:T:" + std::to_string(a)] = "t=6;rv=2;n=0.02;nm=Rua A;inv=1;el=2;zi=5;zf=4;vx=3";
    select({a});
    line("DRENTRECHO");
    answer({"sarjeta", "", "", "", ""});
    const kz::DrnReach r = storedReach(a);
    EXPECT_EQ(r.t, 7);
    EXPECT_EQ(r.rv, 0);
    EXPECT_EQ(r.n, 0);
    EXPECT_EQ(r.nm, "Rua A");
    EXPECT_EQ(r.inv, 1);
    EXPECT_EQ(r.el, 2);
    EXPECT_DOUBLE_EQ(r.zi, 5);
    EXPECT_DOUBLE_EQ(r.vx, 3);
    EXPECT_EQ(ed->doc.findEntity(a)->layer, "DRN-SARJETA");
}

// With a host that offers dialogs the command still asks on the command line until the reach
// dialog comes.
TEST_F(DrainageShell, DialogHostOpensTheReachDialogAndTheDashFormAsks) {
    kz::Host host;
    ed->host = &host;
    const int32_t a = addPolyline({{0, 0, 0}, {10, 0, 0}});
    select({a});
    line("DRENTRECHO");
    ASSERT_FALSE(ed->dialogs.empty());
    EXPECT_EQ(ed->dialogs.back()->title, "Trecho de drenagem");
    ed->dialogs.clear();
    select({a});
    line("-DRENTRECHO");
    EXPECT_EQ(prompt().substr(0, 14), "Tipo de secao ");
    EXPECT_TRUE(ed->dialogs.empty());
    ed->host = nullptr;
}

// A snap tolerance typed at the bottom of its range is shown again as typed when DRENREDE opens
// anew, and OK with nothing touched keeps it: the dialog's 2 decimals would read it as 0, which
// OK refuses. A minimum grade of 0,375 % shown as 0,38 stays 0,375.
TEST_F(DrainageShell, ASnapToleranceAtItsFloorIsKeptByAnUntouchedOk) {
    kz::Host host;
    ed->host = &host;
    const auto open = [&]() -> kz::DialogField& {
        kz::offerNetworkDialog(*ed);
        kz::Dialog& d = *ed->dialogs.back();
        const auto f = std::find_if(d.fields.begin(), d.fields.end(),
                                    [](const kz::DialogField& x) { return x.label == "Tolerancia para ligar pontas (m)"; });
        EXPECT_NE(f, d.fields.end());
        return *f;
    };
    open().value = "0,001";
    ed->dialogAction("dlg:ok");
    ASSERT_TRUE(ed->dialogs.empty()) << ed->history.back();
    // A figure finer than the field's decimals, kept by an OK that touched nothing.
    kz::offerNetworkDialog(*ed);
    for (kz::DialogField& f : ed->dialogs.back()->fields)
        if (f.label == "Declividade minima (%)") f.value = "0,375";
    ed->dialogAction("dlg:ok");
    ASSERT_TRUE(ed->dialogs.empty()) << ed->history.back();
    EXPECT_EQ(open().value, "0,001");
    ed->dialogAction("dlg:ok");
    EXPECT_TRUE(ed->dialogs.empty()) << ed->history.back();
    kz::DrnNetwork net;
    kz::loadDrainageNetwork(ed->doc, net);
    EXPECT_DOUBLE_EQ(net.config.snap, 0.001);
    EXPECT_DOUBLE_EQ(net.config.Smin, 0.375);
    ed->dialogs.clear();
    ed->host = nullptr;
}

TEST_F(DrainageShell, SplitAReach) {
    const int32_t a = addPolyline({{0, 0, 10}, {10, 0, 20}, {20, 0, 30}});
    ed->doc.meta["DRN:T:" + std::to_string(a)] = "t=6;A=2;nm=Rua A";
    const int32_t other = addPolyline({{0, 50, 0}, {10, 50, 0}});
    select({other});
    line("DRENDIVIDIR");
    EXPECT_EQ(prompt(), "Clique no trecho onde dividir");
    line("0,0.3"); // on the first vertex
    EXPECT_TRUE(printed("Clique fora das pontas do trecho."));
    line("5,30");
    EXPECT_TRUE(printed("Nenhum trecho de drenagem aqui."));
    EXPECT_TRUE(ed->undoStack.empty());
    line("15,0.4");
    EXPECT_EQ(prompt(), "<none>");
    ASSERT_EQ(ed->selection.size(), 1u);
    const int32_t b = *ed->selection.begin();
    const kz::Entity& first = *ed->doc.findEntity(a);
    const kz::Entity& second = *ed->doc.findEntity(b);
    EXPECT_EQ(first.vertices, (std::vector<kz::Vec3>{{0, 0, 10}, {10, 0, 20}, {15, 0, 25}}));
    EXPECT_EQ(second.vertices, (std::vector<kz::Vec3>{{15, 0, 25}, {20, 0, 30}}));
    EXPECT_EQ(second.type, kz::EntPolyline);
    EXPECT_EQ(storedReach(a).nm, "");
    EXPECT_DOUBLE_EQ(storedReach(a).A, 2);
    EXPECT_DOUBLE_EQ(storedReach(b).A, 2);
    EXPECT_EQ(ed->undoStack.size(), 1u);

    // At an inner vertex the vertex ends one part and starts the other, once.
    line("DRENDIVIDIR");
    line("10,0.2");
    const int32_t c = *ed->selection.begin();
    EXPECT_EQ(ed->doc.findEntity(a)->vertices, (std::vector<kz::Vec3>{{0, 0, 10}, {10, 0, 20}}));
    EXPECT_EQ(ed->doc.findEntity(c)->vertices, (std::vector<kz::Vec3>{{10, 0, 20}, {15, 0, 25}}));

    // The parts make one junction at the cut, the first flowing into the second.
    kz::DrnNetwork net;
    kz::recalcDrainageNetwork(ed->doc, net);
    EXPECT_EQ(net.nodes.size(), 4u);
}

TEST_F(DrainageShell, SplitAClosedLine) {
    const int32_t a = addPolyline({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}}, "0", true);
    ed->doc.meta["DRN:T:" + std::to_string(a)] = "t=6";
    line("DRENDIVIDIR");
    line("10,5");
    const int32_t b = *ed->selection.begin();
    EXPECT_FALSE(ed->doc.findEntity(a)->closed);
    EXPECT_EQ(ed->doc.findEntity(a)->vertices, (std::vector<kz::Vec3>{{0, 0, 0}, {10, 0, 0}, {10, 5, 0}}));
    EXPECT_EQ(ed->doc.findEntity(b)->vertices, (std::vector<kz::Vec3>{{10, 5, 0}, {10, 10, 0}, {0, 10, 0}, {0, 0, 0}}));
}

class DrainageLabels : public DrainageShell {
protected:
    void SetUp() override {
        DrainageShell::SetUp();
        ed->doc.surfaces.push_back(drntest::planeSurface("Terreno", -50, -50, 300, 10, 100, -0.02, 0));
        a = addPolyline({{0, 0, 0}, {40, 0, 0}});
        b = addPolyline({{40, 0, 0}, {80, 0, 0}});
        ed->doc.meta["DRN:T:" + std::to_string(a)] = "t=6;A=1";
        ed->doc.meta["DRN:T:" + std::to_string(b)] = "t=6;D=0.3;A=40";
    }
    size_t count(const std::string& layer) const {
        size_t n = 0;
        for (const kz::Entity& e : ed->doc.entities.items()) n += e.layer == layer;
        return n;
    }
    // The objects of the labels' group, in drawing order.
    std::vector<int32_t> labelIds() const {
        std::vector<int32_t> ids;
        const int32_t group = std::stoi(ed->doc.meta.at("DRN:GRP"));
        for (const kz::Entity& e : ed->doc.entities.items())
            if (e.group == group) ids.push_back(e.id);
        return ids;
    }
    int32_t a = 0, b = 0;
};

TEST_F(DrainageLabels, WithoutReaches) {
    ed->doc.meta.clear();
    line("DRENCALC");
    EXPECT_TRUE(printed("Nenhum trecho de drenagem: use DRENTRECHO em linhas/polilinhas (desenhe de montante para "
                        "jusante)."));
    EXPECT_TRUE(ed->undoStack.empty());
}

TEST_F(DrainageLabels, LabelsArrowsBoxesAndTheReport) {
    line("DRENCALC");
    ASSERT_TRUE(ed->doc.meta.count("DRN:GRP"));
    const int32_t group = std::stoi(ed->doc.meta["DRN:GRP"]);
    EXPECT_EQ(ed->doc.groups[group], "Rede de drenagem - rotulos");
    EXPECT_EQ(count("DRN-SETA"), 2u);
    EXPECT_EQ(count("DRN-TEXTO"), 3u + 3 * 2); // one good reach; two lines at each box, the outfall too
    EXPECT_EQ(count("DRN-ERRO"), 3u);          // the failing reach in red
    EXPECT_EQ(ed->doc.findEntity(a)->layer, "DRN-TUBO");
    bool warned = false;
    for (const kz::Entity& e : ed->doc.entities.items())
        if (e.layer == "DRN-ERRO") {
            EXPECT_EQ(e.color, 1);
            EXPECT_EQ(e.style, 1);
            if (e.text.size() > 5 && e.text.compare(e.text.size() - 5, 5, "  (!)") == 0) warned = true;
        }
    EXPECT_TRUE(warned);
    EXPECT_TRUE(printed("T-02: secao aumentada TUBO D30 -> TUBO D175 (dimensionamento automatico)."));
    // A reach's problem is a criterion it fails and is painted as a warning, whatever its words; the
    // automatic resize is a note.
    size_t problems = 0;
    for (size_t i = 0; i < ed->history.size(); ++i) {
        const std::string& l = ed->history[i];
        if (l.rfind("T-0", 0) != 0) continue;
        const bool note = l.find("secao aumentada") != std::string::npos;
        problems += !note;
        EXPECT_EQ(ed->historyMarks[i].kind, note ? kz::LineKind::Plain : kz::LineKind::Warning) << l;
    }
    EXPECT_GE(problems, 1u);
    EXPECT_EQ(ed->history.back(),
              "Drenagem: 2 trecho(s), 2 caixa(s); vazao no lancamento 10932,5 L/s; 1 trecho(s) com "
              "problema.");
    EXPECT_EQ(ed->undoStack.size(), 1u);
}

TEST_F(DrainageLabels, RunningTwiceLeavesOneLabelGroup) {
    line("DRENCALC");
    const size_t entities = ed->doc.entities.size();
    line("DRENCALC");
    EXPECT_EQ(ed->doc.entities.size(), entities);
    size_t labelGroups = 0;
    for (const auto& [id, name] : ed->doc.groups) labelGroups += name == "Rede de drenagem - rotulos";
    EXPECT_EQ(labelGroups, 1u);
    EXPECT_EQ(ed->doc.groups.count(std::stoi(ed->doc.meta["DRN:GRP"])), 1u);
}

// Exploding the labels freed the group id and a later group took it: the next DRENCALC erased the
// user's group with its own labels.
TEST_F(DrainageLabels, AStaleLabelGroupIdIsNeverGivenToAnotherGroup) {
    line("DRENCALC");
    const int32_t labels = std::stoi(ed->doc.meta["DRN:GRP"]);
    // What EXPLODIR does to a group: its entities lose it and the id leaves the table.
    for (kz::Entity& e : ed->doc.entities)
        if (e.group == labels) e.group = 0;
    ed->doc.groups.erase(labels);
    const int32_t mine = ed->doc.addGroup("Meu grupo", true);
    EXPECT_NE(mine, labels);
    {
        kz::GroupScope scope(ed->doc, mine);
        addPolyline({{500, 500, 0}, {510, 500, 0}}, "MEU");
    }
    ed->doc.meta["TABELA:" + std::to_string(mine + 1)] = "definicao";
    EXPECT_NE(ed->doc.addGroup("Outro", true), mine + 1);
    line("DRENCALC");
    EXPECT_EQ(count("MEU"), 1u);
    EXPECT_EQ(ed->doc.groups[mine], "Meu grupo");
}

TEST_F(DrainageLabels, UserLayersStayAndLabelsReadLeftToRight) {
    ed->doc.findEntity(a)->layer = "PROJETO";
    // The second reach drawn right to left.
    ed->doc.findEntity(b)->vertices = {{80, 0, 0}, {40, 0, 0}};
    ed->doc.meta["DRN:T:" + std::to_string(b)] = "t=6;A=1;inv=1";
    line("DRENCALC");
    EXPECT_EQ(ed->doc.findEntity(a)->layer, "PROJETO");
    EXPECT_EQ(ed->doc.findEntity(b)->layer, "DRN-TUBO");
    for (const kz::Entity& e : ed->doc.entities.items())
        if (e.type == kz::EntText && e.layer == "DRN-TEXTO" && e.style == 1) {
            EXPECT_NEAR(e.rotation, 0, 1e-9) << e.text;
        }
}

// The labels the user moved, turned or partly erased and the network changed: DRENCALC draws them
// as a fresh DRENCALC after the same change, given the same treatment, draws them; mirrored or one
// label moved apart, they are left as the user left them, marked out of date and said once.
TEST_F(DrainageLabels, RunAgainTheLabelsKeepWhatTheUserDidToThem) {
    struct Treatment {
        const char* what;
        std::vector<std::string> answers; // a transform of every label, or none
        bool erase;                       // the label of the first reach erased, its arrow too
        bool apart;                       // one label moved alone
        bool left;                        // left as the user left it, marked
    };
    const Treatment treatments[] = {
        {"moved", {"MOVER", "0,0", "5000,0"}, false, false, false},
        {"rotated", {"RO", "100,100", "30"}, false, false, false},
        {"scaled", {"ESCALA", "0,0", "2"}, false, false, false},
        {"moved and one label erased", {"MOVER", "0,0", "700000,7500000"}, true, false, false},
        {"mirrored", {"ESPELHAR", "-1000,0", "-1000,10", "S"}, false, false, true},
        {"one label moved apart", {}, false, true, true},
    };
    auto treat = [&](const Treatment& t) {
        const std::vector<int32_t> ids = labelIds();
        ASSERT_GE(ids.size(), 10u);
        if (!t.answers.empty()) {
            ed->selection = {ids.begin(), ids.end()};
            for (const std::string& l : t.answers) line(l);
            ASSERT_FALSE(ed->activeCommand);
        }
        if (t.erase) {
            // The first reach's three texts and its arrow, drawn first.
            ed->selection = {ids.begin(), ids.begin() + 4};
            line("APAGAR");
        }
        if (t.apart) ed->doc.findEntity(ids[1])->move({3, 0});
        ed->selection.clear();
    };
    // The flow of the second reach changes: its label's texts change.
    auto change = [&] { ed->doc.meta["DRN:T:" + std::to_string(b)] = "t=6;D=0.3;A=20"; };
    for (const Treatment& t : treatments) {
        SCOPED_TRACE(t.what);
        TearDown();
        SetUp();
        line("DRENCALC");
        treat(t);
        if (HasFatalFailure()) return;
        const std::vector<kztest::Seen> userMade = kztest::seenOf(ed->doc, labelIds());
        ed->history.clear();
        change();
        line("DRENCALC");
        size_t said = 0, command = 0;
        for (const std::string& l : ed->history) {
            said += l.find("Desenho desatualizado: rótulos da rede de drenagem") != std::string::npos;
            command += l.find("Para desenhá-lo de novo: DRENCALC.") != std::string::npos;
        }
        if (t.left) {
            kztest::expectSameSeen(kztest::seenOf(ed->doc, labelIds()), userMade, "left as the user left it");
            EXPECT_EQ(said, 1u);
            EXPECT_EQ(command, 1u);
            EXPECT_TRUE(kz::isOutOfDate(ed->doc, kz::drainageLabelsKey()));
            // Run again once marked, it draws them afresh where the network puts them.
            line("DRENCALC");
            EXPECT_FALSE(kz::isOutOfDate(ed->doc, kz::drainageLabelsKey()));
            const std::vector<kztest::Seen> afresh = kztest::seenOf(ed->doc, labelIds());
            TearDown();
            SetUp();
            change();
            line("DRENCALC");
            kztest::expectSameSeen(afresh, kztest::seenOf(ed->doc, labelIds()), "drawn afresh");
            continue;
        }
        EXPECT_EQ(said, 0u);
        const std::vector<kztest::Seen> redrawn = kztest::seenOf(ed->doc, labelIds());
        TearDown();
        SetUp();
        change();
        line("DRENCALC");
        treat(t);
        if (HasFatalFailure()) return;
        kztest::expectSameSeen(redrawn, kztest::seenOf(ed->doc, labelIds()), "against a fresh run given the same treatment");
    }
}

// The labels moved and partly erased, drawn again by DRENCALC: an undo brings back what the user
// left, a redo the labels drawn again, and after a save and a reopen the next DRENCALC still draws
// them as the user left them.
TEST_F(DrainageLabels, UndoRedoSaveAndReopenKeepWhatTheUserDidToTheLabels) {
    auto treat = [&] {
        const std::vector<int32_t> ids = labelIds();
        ASSERT_GE(ids.size(), 10u);
        ed->selection = {ids.begin(), ids.end()};
        for (const char* l : {"MOVER", "0,0", "700000,7500000"}) line(l);
        ed->selection = {ids.begin(), ids.begin() + 4};
        line("APAGAR");
        ed->selection.clear();
    };
    auto area = [&](const char* value) {
        ed->doc.meta["DRN:T:" + std::to_string(b)] = std::string("t=6;D=0.3;A=") + value;
    };
    line("DRENCALC");
    treat();
    if (HasFatalFailure()) return;
    const std::vector<kztest::Seen> userMade = kztest::seenOf(ed->doc, labelIds());
    area("20");
    line("DRENCALC");
    const std::vector<kztest::Seen> redrawn = kztest::seenOf(ed->doc, labelIds());
    ed->undo();
    kztest::expectSameSeen(kztest::seenOf(ed->doc, labelIds()), userMade, "undone");
    ed->redo();
    kztest::expectSameSeen(kztest::seenOf(ed->doc, labelIds()), redrawn, "redone");
    const kztest::TempFolder folder;
    const std::string path = folder / "rede.kzd";
    ASSERT_TRUE(ed->saveDrawing(path));
    ASSERT_TRUE(ed->openDrawing(path));
    kztest::expectSameSeen(kztest::seenOf(ed->doc, labelIds()), redrawn, "reopened");
    ed->history.clear();
    area("10");
    line("DRENCALC");
    for (const std::string& l : ed->history) EXPECT_EQ(l.find("desatualizado"), std::string::npos) << l;
    const std::vector<kztest::Seen> again = kztest::seenOf(ed->doc, labelIds());
    TearDown();
    SetUp();
    area("10");
    line("DRENCALC");
    treat();
    if (HasFatalFailure()) return;
    kztest::expectSameSeen(again, kztest::seenOf(ed->doc, labelIds()), "after reopening, against a fresh run so treated");
}

} // namespace
