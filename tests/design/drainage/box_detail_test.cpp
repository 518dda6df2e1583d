// The box detail: measures, and the pieces that tell the box kinds apart.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/design/drainage/drainage_commands.h"
#include "core/design/drainage/drn_network.h"
#include "core/design/drainage/drn_vocabulary.h"
#include "core/document/model/document.h"
#include "core/document/text/accents.h"
#include "core/document/text/text.h"
#include "core/host/process_state.h"

namespace {

// A node with one inlet of depth inDepth (its invert at inInvert) and, when outDepth > 0, an outlet.
kz::DrnNetwork boxNetwork(int32_t kind, double size, double height, double inDepth, double inInvert,
                          double outDepth) {
    kz::DrnNetwork net;
    kz::DrnReach in;
    // Type 3 takes its depth from h, while the type 6 pipe below takes it from D.
    in.t = 3;
    in.h = inDepth;
    in.invertDown = inInvert;
    net.reaches.push_back(in);
    kz::DrnNode n;
    n.kind = kind;
    n.size = size;
    n.height = height;
    // The floor is fixed at 100, so inverts read as heights above it and a 2.5 m box has its top
    // at 102.5.
    n.top = 100 + height;
    n.bottom = 100;
    n.label = "CX-01";
    // Nodes refer to reaches by index, so the inlet must be pushed first, as 0, and the outlet
    // second, as 1.
    n.inReaches = {0};
    if (outDepth > 0) {
        kz::DrnReach out;
        out.t = 6;
        out.D = outDepth;
        net.reaches.push_back(out);
        n.outReach = 1;
    }
    net.nodes.push_back(n);
    return net;
}

std::vector<std::string> texts(const kz::Document& doc) {
    std::vector<std::string> out;
    // Any entity carrying text counts, not only text entities, so hatch pattern names such as
    // ANSI31 are in the list too.
    for (const kz::Entity& e : doc.entities.items())
        if (e.type == kz::EntText || !e.text.empty()) out.push_back(e.text);
    return out;
}

bool has(const std::vector<std::string>& all, const std::string& t) {
    // Matches whole strings: "Ø60" is found only as a text of its own, not inside a longer one.
    return std::find(all.begin(), all.end(), t) != all.end();
}

TEST(BoxDetail, Measures) {
    struct Case {
        double size, height, inDepth, inInvert, outDepth;
        double s, H, w, P, e;
    };
    // In these rows P equals s plus twice w, as in 0.5 + 2 * 0.15 = 0.8. The expected e is the
    // inlet's invert above the floor, held in range: 100.1 gives 0.1, 99.5 gives 0, and 101.5
    // stops at 1.0 - 0.4 - 0.1 = 0.5, the 0.1 being the slab.
    const Case cases[] = {
        {0, 0.3, 0.2, 100.1, 0, 0.5, 0.5, 0.15, 0.8, 0.1},    // a small box drawn at least 0.5
        {1.2, 2.5, 0.4, 99.5, 0.6, 1.2, 2.5, 0.20, 1.6, 0},   // an inlet below the floor sits on it
        {1.0, 1.0, 0.4, 101.5, 0.4, 1.0, 1.0, 0.15, 1.3, 0.5}, // one too high stops under the slab
    };
    for (const Case& c : cases) {
        const kz::DrnNetwork net = boxNetwork(1, c.size, c.height, c.inDepth, c.inInvert, c.outDepth);
        const kz::DrnBoxDims d = kz::drnBoxDims(net, net.nodes[0]);
        EXPECT_DOUBLE_EQ(d.s, c.s) << c.size;
        EXPECT_DOUBLE_EQ(d.H, c.H) << c.size;
        EXPECT_DOUBLE_EQ(d.w, c.w) << c.size;
        EXPECT_DOUBLE_EQ(d.P, c.P) << c.size;
        // Compared with a tolerance because 100.1 - 100 is not exactly 0.1 in binary; the error is
        // more than EXPECT_DOUBLE_EQ allows.
        EXPECT_NEAR(d.e, c.e, 1e-12) << c.size;
        // Without an outlet reach the expected depth is 0.
        EXPECT_DOUBLE_EQ(d.out, c.outDepth) << c.size;
    }
}

TEST(BoxDetail, KindsAndTexts) {
    // Reset here and again at the end, so that this test neither inherits process-wide state nor
    // leaves any to the next.
    kz::resetProcessState();
    struct Case {
        int32_t kind;
        double size, height, outDepth;
        std::vector<std::string> present, absent;
        size_t circles, bars;
    };
    // Sizes are written in centimetres and levels with a decimal comma: an outlet of 0.6 gives
    // "Ø60" and a top of 102.5 gives "CT 102,50". The first box has no outlet, so "Ø60" must be
    // absent. Only the grated kind 3 has bars.
    const Case cases[] = {
        {1, 0, 0.3, 0, {"h = 30", "h = 0,30 m", "PAREDE e = 15 cm", "TAMPA DE CONCRETO e = 10 cm", "PLANTA", "CORTE"},
         {"Ø60"}, 0, 0},
        {2, 1.2, 2.5, 0.6, {"Ø120", "Ø60", "PAREDE e = 20 cm", "TAMPÃO DE FERRO FUNDIDO", "CT 102,50", "CF 100,00"},
         {}, 3, 0},
        {3, 0.8, 1.0, 0.4, {"GRELHA DE FERRO / CONCRETO", "Ø40"}, {}, 0, 5},
    };
    for (const Case& c : cases) {
        kz::Document doc;
        const kz::DrnNetwork net = boxNetwork(c.kind, c.size, c.height, 0.2, 100.1, c.outDepth);
        kz::drawBoxDetail(doc, net, net.nodes[0], {10, 20}, 4);
        const std::vector<std::string> all = texts(doc);
        for (const std::string& t : c.present) EXPECT_TRUE(has(all, t)) << c.kind << " " << t;
        for (const std::string& t : c.absent) EXPECT_FALSE(has(all, t)) << c.kind << " " << t;
        size_t circles = 0, bars = 0;
        // Half the inner width in plan, with the same 0.5 minimum that Measures expects.
        const double u = std::max(0.5, c.size) / 2;
        for (const kz::Entity& e : doc.entities.items()) {
            circles += e.type == kz::EntCircle && e.layer == "DRN-DETALHE"; // not the gravel
            // A bar is a line crossing the whole opening upwards, whatever its x: for size 0.8
            // centred on y = 20, from 19.6 to 20.4.
            if (e.type == kz::EntLine && e.layer == "DRN-DETALHE" && e.vertices.size() == 2 &&
                std::abs(e.vertices[0].y - (20 - u)) < 1e-9 && std::abs(e.vertices[1].y - (20 + u)) < 1e-9)
                ++bars;
        }
        EXPECT_EQ(circles, c.circles) << c.kind;
        EXPECT_EQ(bars, c.bars) << c.kind;
        bool titled = false;
        // This title is built with the library's own text helpers, so it follows any change in
        // them; EveryTextInCorrectPortuguese pins the titles byte by byte.
        titled = has(all, "DETALHE 4") && has(all, kz::upperUtf8(kz::accentuate(kz::drnNodeTypeName(c.kind))) + " - CX-01");
        EXPECT_TRUE(titled) << c.kind;
        bool hatched = false;
        for (const kz::Entity& e : doc.entities.items())
            hatched |= e.type == kz::EntHatch && e.text == "ANSI31" && e.layer == "DRN-DETALHE-HACH";
        EXPECT_TRUE(hatched) << c.kind;
    }
    kz::resetProcessState();
}

// Every text of a box's detail is drawn in correct Portuguese, capitals too, as the texts beside it
// on the same sheet ("POÇO DE VISITA", "AUTOMÁTICO", "LANÇAMENTO (SAÍDA)"); the box's label as typed.
TEST(BoxDetail, EveryTextInCorrectPortuguese) {
    kz::resetProcessState();
    // The split literals are needed: a hex escape takes in every hex digit after it, so the A of
    // "AMENTO" and the D of "DA" would become part of the escape if joined.
    const struct {
        int32_t kind;
        const char* title;
    } cases[] = {
        {0, "AUTOM\xC3\x81TICO - CX-01"},
        {1, "CAIXA DE PASSAGEM - CX-01"},
        {2, "PO\xC3\x87O DE VISITA - CX-01"},
        {3, "BOCA DE LOBO - CX-01"},
        {6, "LAN\xC3\x87" "AMENTO (SA\xC3\x8D" "DA) - CX-01"},
        {7, "JUN\xC3\x87\xC3\x83O SEM CAIXA - CX-01"},
    };
    for (const auto& c : cases) {
        kz::Document doc;
        const kz::DrnNetwork net = boxNetwork(c.kind, 1.2, 2.5, 0.2, 100.1, 0.6);
        kz::drawBoxDetail(doc, net, net.nodes[0], {10, 20}, 4);
        const std::vector<std::string> all = texts(doc);
        EXPECT_TRUE(has(all, c.title)) << c.kind;
        for (const kz::Entity& e : doc.entities.items()) {
            // A hatch's text is a pattern name, not words to be read.
            if (e.type == kz::EntHatch || e.text.empty()) continue;
            // accentuate leaves correct text as it is, so a difference means a word was drawn
            // without its accents.
            EXPECT_EQ(kz::accentuate(e.text), e.text) << c.kind;
        }
        // The checks above run for each kind; the long description below is asked only of kind 2.
        if (c.kind != 2) continue;
        EXPECT_TRUE(has(all, "Po\xC3\xA7o de visita em an\xC3\xA9is de concreto com chamin\xC3\xA9 D 0,60 m e "
                             "tamp\xC3\xA3o de ferro fundido"));
    }
    kz::resetProcessState();
}

// The same box draws the same entities every time: the gravel texture follows its fixed seed.
TEST(BoxDetail, DrawnTheSameEveryTime) {
    const kz::DrnNetwork net = boxNetwork(2, 1.2, 1.8, 0.3, 100.2, 0.6);
    kz::Document first, second;
    kz::drawBoxDetail(first, net, net.nodes[0], {0, 0}, 1);
    kz::drawBoxDetail(second, net, net.nodes[0], {0, 0}, 1);
    // Fatal because the loop indexes both documents by the first one's size.
    ASSERT_EQ(first.entities.size(), second.entities.size());
    size_t gravel = 0;
    for (size_t i = 0; i < first.entities.size(); ++i) {
        // Entities are paired by position, so the drawing order must repeat as well as the shapes.
        const kz::Entity &a = first.entities.items()[i], &b = second.entities.items()[i];
        // Exact equality, with no tolerance: the same seed and input must give identical
        // coordinates.
        EXPECT_EQ(a.vertices, b.vertices) << i;
        EXPECT_EQ(a.radius, b.radius) << i;
        gravel += a.type == kz::EntCircle && a.layer == "DRN-DETALHE-HACH";
    }
    // Makes sure gravel was really drawn; otherwise the comparison could pass without testing the
    // seeded part.
    EXPECT_GT(gravel, 10u);
}

} // namespace
