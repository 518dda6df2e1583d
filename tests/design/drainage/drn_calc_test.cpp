// Golden networks of the calculation: inverts by hand, flows, depths, velocities and capacities
// against the SciPy table.
#include <algorithm>
#include <cmath>

#include "core/design/drainage/drn_calc.h"
#include "core/design/drainage/drn_labels.h"
#include "core/design/drainage/drn_vocabulary.h"
#include "tests/design/drainage/drainage_fixture.h"
#include "tests/design/drainage/scipy_table.h"

namespace {

using kz::DrnNetwork;
using kz::DrnReach;

// Draws small drainage networks in a document, calculates them and checks the reaches, nodes,
// messages and summary that come out. A test puts terrain, reaches and any extra records into doc
// first, because compute reads them from there. The calculation also writes the pipe sizes it
// finds back into doc, so a second compute in the same test starts from the first one's result.
// Tests that need a clean start assign a new Document and then lay the terrain again. Results are
// read from the returned network by label, by index or through expectPeer.
class DrnCalc : public drntest::DrainageDoc {
protected:
    // A plane z = 100 + gx x + gy y around the origin named as terrain.
    void terrain(double gx, double gy) {
        doc.surfaces.push_back(drntest::planeSurface("Terreno", -50, -50, 300, 10, 100, gx, gy));
    }
    DrnNetwork compute() {
        DrnNetwork net;
        kz::recalcDrainageNetwork(doc, net);
        return net;
    }
    // Returns a reference into net, so the network has to be a named variable that outlives it,
    // and assigning a new result to that variable changes what the reference shows. A missing
    // label throws, because a gtest ASSERT cannot be used in a function that returns a value.
    const DrnReach& labelled(const DrnNetwork& net, const std::string& label) {
        for (const DrnReach& r : net.reaches)
            if (r.label == label) return r;
        throw std::runtime_error("no reach " + label);
    }
    // The reach against its row of the SciPy table: diameter, slope, flow and uniform flow.
    void expectPeer(const DrnNetwork& net, const std::string& network, const std::string& label) {
        // The table is kept in a local because the row found in it is read until the end of the
        // helper.
        const auto rows = drntest::peerTable();
        const drntest::PeerRow* p = drntest::peerRow(rows, network + "/" + label);
        // A missing row ends only this helper, before p is dereferenced; the calling test goes on
        // with its next line.
        ASSERT_NE(p, nullptr) << network << "/" << label;
        const DrnReach& r = labelled(net, label);
        // The tolerance scales with the expected value: a flow of 0.268 may differ by about
        // 2.7e-7, and an expected zero has to be matched exactly. A NaN result fails too, since no
        // comparison with NaN holds.
        const auto rel = [&](double got, double want, const char* what) {
            EXPECT_LE(std::fabs(got - want), 1e-6 * std::fabs(want))
                << network << "/" << label << " " << what << ": " << got << " vs " << want;
        };
        // The diameter compared is the one left after sizing, so a resized reach needs a row with
        // its final size.
        EXPECT_DOUBLE_EQ(r.D, p->reach.D) << network << "/" << label;
        EXPECT_NEAR(r.slope, p->S, 1e-12) << network << "/" << label;
        rel(r.flow, p->Q, "Q");
        rel(r.depth, p->depth, "depth");
        rel(r.velocity, p->velocity, "velocity");
        rel(r.capacity, p->capacity, "capacity");
    }
};

TEST_F(DrnCalc, SinglePipe) {
    terrain(-0.02, 0);
    reach({{0, 0, 0}, {50, 0, 0}}, "t=6;D=0.6;A=1");
    const DrnNetwork net = compute();
    const DrnReach& r = labelled(net, "T-01");
    // The ground is at 100 and falls 0.02 x 50 = 1 m along the pipe, so both ends sit 0.6 + 1.0 =
    // 1.6 m deep and the pipe keeps the 2 % of the ground.
    EXPECT_NEAR(r.invertUp, 100 - 1.6, 1e-9);  // ground - (D + cover)
    EXPECT_NEAR(r.invertDown, 99 - 1.6, 1e-9); // lower than invertUp - Smin x L
    EXPECT_NEAR(r.rain, 137.82, 0.005);
    EXPECT_TRUE(r.ok);
    EXPECT_TRUE(r.problems.empty());
    expectPeer(net, "tubo_unico", "T-01");
    // The pipe has a node at each end, yet one box is counted: the outfall is not a box.
    EXPECT_EQ(kz::drnNetworkSummary(net),
              "1 trecho(s), 1 caixa(s); vazao no lancamento 268,0 L/s; todos os "
              "trechos atendem");
}

TEST_F(DrnCalc, CrownsLineUp) {
    terrain(0, 0);
    reach({{0, 0, 0}, {40, 0, 0}}, "t=6;D=0.4;A=0.1");
    reach({{40, 0, 0}, {80, 0, 0}}, "t=6;D=0.6;A=0.1");
    const DrnNetwork net = compute();
    // Ground less diameter and cover: 100 - (0.4 + 1.0) = 98.6. On flat ground the minimum slope
    // decides the other end: 0.5 % of 40 m takes off 0.2 m.
    EXPECT_NEAR(labelled(net, "T-01").invertUp, 98.6, 1e-9);
    EXPECT_NEAR(labelled(net, "T-01").invertDown, 98.4, 1e-9);
    // Cover alone would put this invert at 100 - 1.6 = 98.4. The crown arriving is at 98.4 + 0.4 =
    // 98.8, and 98.8 - 0.6 = 98.2 is lower, so it governs.
    EXPECT_NEAR(labelled(net, "T-02").invertUp, 98.2, 1e-9); // 0.20 below: the crowns meet
    EXPECT_NEAR(labelled(net, "T-02").invertDown, 98.0, 1e-9);
    expectPeer(net, "geratriz", "T-01");
    expectPeer(net, "geratriz", "T-02");
}

TEST_F(DrnCalc, RelativeDatum) {
    // No terrain is laid and the record has no el, so nothing gives a real level and the
    // calculation starts from 100.
    reach({{0, 0, 0}, {30, 0, 0}}, "t=6;D=0.6;A=0.2");
    reach({{30, 0, 0}, {60, 0, 0}}, "t=6;D=0.6;A=0.2");
    DrnNetwork net = compute();
    EXPECT_TRUE(net.relativeLevels);
    EXPECT_NEAR(labelled(net, "T-01").invertUp, 100, 1e-9);
    EXPECT_NEAR(labelled(net, "T-01").invertDown, 99.7, 1e-9); // at least 1 % on a relative datum
    EXPECT_NEAR(labelled(net, "T-02").invertDown, 99.4, 1e-9);
    ASSERT_EQ(net.messages.size(), 1u);
    EXPECT_EQ(net.messages[0],
              "Sem superfície de terreno nem cotas nos trechos: cotas de fundo relativas (início em "
              "100,00).");
    expectPeer(net, "cota_relativa", "T-01");
    expectPeer(net, "cota_relativa", "T-02");

    // One reach with its own elevations: no relative datum, heads without terrain at 100 - c.
    reach({{100, 0, 90}, {130, 0, 89}}, "t=6;D=0.6;A=0.2;el=1");
    net = compute();
    EXPECT_FALSE(net.relativeLevels);
    EXPECT_NEAR(labelled(net, "T-01").invertUp, 100 - 1.6, 1e-9);
    EXPECT_NEAR(labelled(net, "T-03").invertUp, 90, 1e-9);
    EXPECT_TRUE(net.messages.empty());
}

TEST_F(DrnCalc, TwoOutlets) {
    terrain(-0.02, 0);
    reach({{0, 0, 0}, {10, 0, 0}}, "t=6;A=1");
    reach({{10, 0, 0}, {20, 0, 0}}, "t=6");
    reach({{10, 0, 0}, {10, -10, 0}}, "t=6");
    const DrnNetwork net = compute();
    // Two reaches leave the node at x = 10. That gives one warning for the network and does not
    // stop the calculation: the three reaches still have to match the table.
    ASSERT_EQ(net.messages.size(), 1u);
    EXPECT_EQ(net.messages[0],
              "Aviso: um nó tem mais de uma saída; a água deve seguir por um trecho só para jusante "
              "(confira o sentido dos trechos).");
    for (const char* label : {"T-01", "T-02", "T-03"}) expectPeer(net, "duas_saidas", label);
}

TEST_F(DrnCalc, PipeSizing) {
    terrain(-0.01, 0);
    reach({{0, 0, 0}, {30, 0, 0}}, "t=6;D=0.3;A=1.1");
    DrnNetwork net = compute();
    expectPeer(net, "d30_d50", "T-01");
    EXPECT_EQ(labelled(net, "T-01").resize, "TUBO D30 -> TUBO D50");
    EXPECT_TRUE(labelled(net, "T-01").ok);
    // The record takes the size found: the next calculation starts from it.
    EXPECT_NE(doc.meta["DRN:T:" + std::to_string(net.reaches[0].entityId)].find(";D=0.5;"), std::string::npos);
    // The stored size already carries the flow, so nothing is left to resize and the text is
    // empty.
    EXPECT_EQ(compute().reaches[0].resize, "");

    // Out of catalogue: the largest pipe stays, and says it cannot carry the flow.
    doc = kz::Document();
    terrain(-0.01, 0);
    reach({{0, 0, 0}, {30, 0, 0}}, "t=6;D=0.3;A=400");
    net = compute();
    const DrnReach& big = labelled(net, "T-01");
    EXPECT_DOUBLE_EQ(big.D, 2.0);
    EXPECT_EQ(big.resize, "TUBO D30 -> TUBO D200");
    EXPECT_FALSE(big.ok);
    bool insufficient = false;
    // Only the start of the message is compared, because the figures after it depend on the
    // calculation.
    for (const std::string& p : big.problems) insufficient = insufficient || p.rfind("seção insuficiente: Q ", 0) == 0;
    EXPECT_TRUE(insufficient);
}

TEST_F(DrnCalc, OpenSectionsAndGutters) {
    terrain(-0.01, 0);
    reach({{0, 0, 0}, {30, 0, 0}}, "t=1;h=1.98;z=2;rv=3;A=300");
    reach({{0, 50, 0}, {30, 50, 0}}, "t=7;h=0.15;z=12.5;A=30");
    const DrnNetwork net = compute();
    const DrnReach& ditch = labelled(net, "T-01");
    EXPECT_DOUBLE_EQ(ditch.h, 2.05); // one step past 1.98, then no more
    EXPECT_EQ(ditch.resize, "VALETA TRIANG. h=1,98 -> VALETA TRIANG. h=2,05");
    const DrnReach& gutter = labelled(net, "T-02");
    EXPECT_DOUBLE_EQ(gutter.h, 0.15);
    // A gutter keeps its typed height even when it fails; the way out is given in the problem
    // text, not as a new size.
    EXPECT_TRUE(gutter.resize.empty());
    EXPECT_FALSE(gutter.ok);
    // The width is the height times the side slope: 0.15 x 12.5 = 1.875, shown as 1,88.
    EXPECT_EQ(gutter.problems.front(), "sarjeta não comporta (largura 1,88 m): prever boca de lobo e passar para tubo");
}

TEST_F(DrnCalc, AFlowAtCapacityIsAccepted) {
    terrain(-0.01, 0);
    doc.meta["DRN:CFG"] = "auto=0";
    reach({{0, 0, 0}, {30, 0, 0}}, "t=6;D=0.6;A=0");
    DrnNetwork net = compute();
    // The first run has no area and serves only to learn the capacity. It is copied as a number
    // because net is replaced by the second run.
    const double capacity = labelled(net, "T-01").capacity;
    doc.meta.begin()->second = "t=6;D=0.6;A=0;Qx=" + kz::drnNumText(capacity * 1000);
    // The reach's record is found by its prefix, without needing the entity id that ends the key.
    // Qx is typed in L/s while flow and capacity are in m3/s, hence the factor of 1000.
    for (auto& [key, value] : doc.meta)
        if (key.rfind("DRN:T:", 0) == 0) value = "t=6;D=0.6;A=0;Qx=" + kz::drnNumText(capacity * 1000);
    net = compute();
    const DrnReach& r = labelled(net, "T-01");
    // The flow went through text and back, so it may land a hair to either side of the capacity;
    // the reach must still be accepted.
    EXPECT_NEAR(r.flow, capacity, 1e-9);
    EXPECT_TRUE(r.ok);
    for (const std::string& p : r.problems) EXPECT_EQ(p.find("secao insuficiente"), std::string::npos) << p;
}

// Reaches that the order never reaches would read "OK" with no flow and count in no problem.
TEST_F(DrnCalc, ACycleIsAProblemOfItsReaches) {
    terrain(-0.01, 0);
    reach({{0, 0, 0}, {10, 0, 0}}, "t=6;A=1");
    // Runs back from x = 10 to the origin through a middle point, closing the loop with the first
    // reach.
    reach({{10, 0, 0}, {5, 5, 0}, {0, 0, 0}}, "t=6;A=1");
    reach({{50, 0, 0}, {80, 0, 0}}, "t=6;A=0.2");
    const DrnNetwork net = compute();
    ASSERT_EQ(net.messages.size(), 1u);
    EXPECT_EQ(net.messages[0],
              "Aviso: há trechos em ciclo (a água voltaria ao mesmo ponto); confira o sentido dos "
              "trechos.");
    EXPECT_EQ(net.problemCount, 2);
    // Both looped reaches carry the same label, so they are read by index, in the order they were
    // drawn.
    for (size_t i = 0; i < 2; ++i) {
        const DrnReach& r = net.reaches[i];
        EXPECT_EQ(r.label, "T-?");
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.flow, 0);
        ASSERT_EQ(r.problems.size(), 1u);
        EXPECT_EQ(r.problems[0],
                  "fora do cálculo: trecho em ciclo ou abaixo de um ciclo (confira o sentido dos "
                  "trechos)");
    }
    // Numbers go only to reaches that take part in the calculation, so the third one drawn is the
    // first one numbered.
    EXPECT_EQ(net.reaches[2].label, "T-01");
    const std::string summary = kz::drnNetworkSummary(net);
    // The expected ending is 24 characters long.
    EXPECT_EQ(summary.substr(summary.size() - 24), "2 trecho(s) com problema");
}

// NaN passes every check as the checks are written: a value that is not finite must fail.
TEST_F(DrnCalc, ValuesThatAreNotFiniteFailTheirReach) {
    terrain(-0.01, 0);
    reach({{0, 0, 0}, {10, 0, 0}}, "t=6;A=1e300;C=1e300");    // an infinite flow
    reach({{10, 10, 0}, {10, 0, 0}}, "t=6;A=-1e300;C=1e300"); // and its opposite
    reach({{10, 0, 0}, {30, 0, 0}}, "t=6;A=1");               // where they meet: not a number
    const DrnNetwork net = compute();
    EXPECT_EQ(net.problemCount, 3);
    const DrnReach& sum = labelled(net, "T-03");
    // Both products overflow, one to plus and the other to minus infinity, and their sum
    // downstream is NaN.
    EXPECT_TRUE(std::isnan(sum.flow));
    for (const DrnReach& r : net.reaches) {
        EXPECT_FALSE(r.ok) << r.label;
        const std::string problem = "cálculo sem valor finito (vazão, lâmina ou velocidade): confira área, C, vazão "
                                    "extra, dimensões e cotas (DRENTRECHO)";
        // The message is searched for anywhere in the list, since a reach may report other
        // problems beside it.
        EXPECT_NE(std::find(r.problems.begin(), r.problems.end(), problem), r.problems.end()) << r.label;
    }
}

TEST_F(DrnCalc, AReachWhoseEndsMeet) {
    terrain(-0.01, 0);
    reach({{5, 5, 0}, {5, 5, 0}}, "t=6");
    const DrnNetwork net = compute();
    const DrnReach& r = net.reaches[0];
    const std::vector<std::string> expected = {
        "trecho com as duas pontas no mesmo nó", "sem vazão: informe a área de contribuição (DRENTRECHO)",
        "comprimento nulo", "declividade nula ou negativa (0,00%): confira o sentido ou as cotas"};
    // The whole list is compared, so the order of the checks is fixed here as well as their
    // wording.
    EXPECT_EQ(r.problems, expected);
    EXPECT_FALSE(r.ok);
    // With no length there is nothing to divide the fall by; the slope must be a plain zero and
    // not NaN.
    EXPECT_EQ(r.slope, 0);
}

// Automatic boxes where pipes enter and a pipe leaves: the widest pipe and the box height decide.
TEST_F(DrnCalc, NodeKindsAndSizes) {
    struct Case {
        double inD, outD, height; // the node's bottom is 100 - height under a flat terrain at 100
        int32_t t, s100;          // the node's own type and size (cm) typed, 0 automatic
        int32_t kind;
        double size;
        const char* label;
    };
    // The fourth row has a narrower pipe than the first but a box 1.6 m high, and the height alone
    // turns it into a manhole. In the sixth a typed size of 250 cm replaces the automatic one, and
    // in the last an outfall has no size at all.
    const Case cases[] = {
        {0.6, 0.6, 1.2, 0, 0, 1, 1.0, "CP-01"}, {0.8, 0.8, 1.2, 0, 0, 2, 1.2, "PV-01"},
        {1.2, 1.2, 1.2, 0, 0, 2, 1.8, "PV-01"}, {0.5, 0.5, 1.6, 0, 0, 2, 1.0, "PV-01"},
        {0.6, 0.6, 1.2, 5, 0, 5, 1.0, "DS-01"}, {0.6, 0.6, 1.2, 2, 250, 2, 2.5, "PV-01"},
        {0.6, 0.6, 1.2, 6, 0, 6, 0.0, "LA-01"},
    };
    for (const Case& c : cases) {
        doc = kz::Document();
        terrain(0, 0);
        const double bottom = 100 - c.height;
        // With el=2 the inverts are the typed zi and zf. This pipe arrives exactly at the bottom
        // and the next one leaves 1 cm higher, so the lower of the two sets the node's height.
        reach({{0, 0, 0}, {10, 0, 0}},
              "t=6;D=" + kz::drnNumText(c.inD) + ";el=2;zi=" + kz::drnNumText(bottom + 0.1) +
                  ";zf=" + kz::drnNumText(bottom));
        reach({{10, 0, 0}, {20, 0, 0}},
              "t=6;D=" + kz::drnNumText(c.outD) + ";el=2;zi=" + kz::drnNumText(bottom + 0.01) +
                  ";zf=" + kz::drnNumText(bottom - 0.1));
        // A node's record is tied to its node by the x and y inside it, so the key's ending can be
        // arbitrary. Without a record everything stays automatic.
        if (c.t) doc.meta["DRN:N:0000"] = "x=10;y=0;t=" + std::to_string(c.t) + ";s=" + kz::drnNumText(c.s100 / 100.0);
        const DrnNetwork net = compute();
        const kz::DrnNode& n = net.nodes[size_t(net.reaches[0].nodeDown)];
        EXPECT_EQ(n.kind, c.kind) << c.inD << " " << c.height;
        EXPECT_NEAR(n.size, c.size, 1e-9) << c.inD << " " << c.height;
        EXPECT_NEAR(n.height, c.height, 1e-9);
        EXPECT_EQ(n.label, c.label);
    }

    // The ends of a network: an inlet over a head pipe, outfalls, open and mixed junctions.
    doc = kz::Document();
    terrain(-0.02, 0);
    reach({{0, 0, 0}, {10, 0, 0}}, "t=6;D=0.6;A=1");    // head: inlet, max(0.6, up(0.9))
    reach({{10, 0, 0}, {20, 0, 0}}, "t=0;A=1");         // pipe into a ditch: drop
    reach({{20, 0, 0}, {30, 0, 0}}, "t=0");             // ditch into a ditch: junction without box
    reach({{30, 0, 0}, {40, 0, 0}}, "t=4;b=0.8;h=0.6"); // ditch into a covered channel: collector
    const DrnNetwork net = compute();
    // Coordinates are compared exactly, which works because the reaches are drawn at whole
    // numbers.
    const auto nodeAt = [&](double x) -> const kz::DrnNode& {
        for (const kz::DrnNode& n : net.nodes)
            if (n.x == x) return n;
        throw std::runtime_error("no node");
    };
    EXPECT_EQ(nodeAt(0).label, "BL-01");
    EXPECT_NEAR(nodeAt(0).size, 0.9, 1e-9);
    EXPECT_EQ(nodeAt(10).label, "DS-01");
    EXPECT_EQ(nodeAt(20).label, "J-01");
    EXPECT_EQ(nodeAt(20).size, 0);
    EXPECT_EQ(nodeAt(30).label, "CC-01");
    EXPECT_NEAR(nodeAt(30).size, 1.2, 1e-9); // max(0.6, up(0.8 + 0.4))
    EXPECT_EQ(nodeAt(40).label, "LA-01");
    // The boxes are the inlet, the drop and the collector; the plain junction and the outfall are
    // left out.
    EXPECT_EQ(kz::drnNetworkSummary(net).substr(0, 25), "4 trecho(s), 3 caixa(s); ");
}

TEST_F(DrnCalc, TwelveManholesNumberedInOrder) {
    terrain(-0.02, 0);
    for (int i = 0; i < 14; ++i) reach({{i * 10.0, 0, 0}, {i * 10.0 + 10, 0, 0}}, "t=6;D=0.8;A=0.01");
    // Only the name is typed; type and size stay automatic. The name uses up no number, so the
    // node at x = 60 is PV-05 and the thirteen inner nodes end at PV-12.
    doc.meta["DRN:N:0000"] = "x=50;y=0;t=0;s=0;nm=PV-PRACA";
    const DrnNetwork net = compute();
    std::vector<std::string> labels;
    // Walks the positions downstream, so the list follows the flow whatever the order of
    // net.nodes.
    for (int i = 1; i <= 13; ++i)
        for (const kz::DrnNode& n : net.nodes)
            if (n.x == i * 10.0) labels.push_back(n.label);
    const std::vector<std::string> expected = {"PV-01", "PV-02", "PV-03", "PV-04", "PV-PRACA", "PV-05", "PV-06",
                                               "PV-07", "PV-08", "PV-09", "PV-10", "PV-11",    "PV-12"};
    EXPECT_EQ(labels, expected);
    // Reaches are named along the flow, whatever the byte order of their keys.
    for (int i = 0; i < 14; ++i) {
        // Numbers are padded to two digits: i = 8 gives T-09 and i = 9 gives T-10.
        const DrnReach& r = labelled(net, "T-" + std::string(i < 9 ? "0" : "") + std::to_string(i + 1));
        EXPECT_DOUBLE_EQ(r.points.front().x, i * 10.0);
    }
}

TEST_F(DrnCalc, ChecksOfSlopeVelocityCoverAndSpacing) {
    terrain(-0.0001, 0);
    reach({{0, 0, 0}, {120, 0, 0}}, "t=6;D=0.6;A=0.01;cov=3");
    reach({{0, 50, 0}, {30, 50, 0}}, "t=3;b=0.4;h=0.4;rv=0;A=3;el=2;zi=100;zf=97");
    const DrnNetwork net = compute();
    const DrnReach& pipe = labelled(net, "T-01");
    // The ground falls only 0.0001 x 120 = 0.012 m, so the minimum slope of 0.5 % takes over.
    EXPECT_NEAR(pipe.slope, 0.005, 1e-12);
    ASSERT_EQ(pipe.problems.size(), 2u);
    EXPECT_LT(pipe.velocity, 0.6);
    EXPECT_EQ(pipe.problems[0], "velocidade " + kz::fmtComma(pipe.velocity, 2) + " m/s abaixo da mínima (deposição)");
    EXPECT_EQ(pipe.problems[1], "trecho de 120,0 m sem caixa (máximo 80 m): divida com DRENDIVIDIR");
    EXPECT_TRUE(pipe.ok); // neither takes the reach out of service
    const DrnReach& steep = labelled(net, "T-02");
    // The typed levels fall 3 m in 30 m, a 10 % slope. Unlike a velocity that is too low, one
    // above the lining's limit fails the reach.
    EXPECT_FALSE(steep.ok);
    ASSERT_EQ(steep.problems.size(), 1u);
    EXPECT_EQ(steep.problems[0].substr(0, 11), "velocidade ");
    EXPECT_NE(steep.problems[0].find("acima da máxima do revestimento (4,5 m/s)"), std::string::npos);
}

} // namespace
