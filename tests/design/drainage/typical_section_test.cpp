// Typical sections, the detail row and DRENSECAO.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "core/design/drainage/drainage_commands.h"
#include "core/design/drainage/drn_network.h"
#include "core/document/model/document.h"
#include "core/document/model/extents.h"
#include "core/document/text/accents.h"
#include "core/host/process_state.h"
#include "core/io/dxf/dxf_write.h"
#include "tests/design/drainage/drainage_fixture.h"
#include "tests/support/label_overlaps.h"
#include "tests/support/peer_table.h"
#include "tests/support/temp_folder.h"

namespace {

// Collects the text of every entity that has one, in drawing order. A hatch carries its pattern
// name in the same field, so pattern names are in the list too.
std::vector<std::string> texts(const kz::Document& doc) {
    std::vector<std::string> out;
    for (const kz::Entity& e : doc.entities.items())
        if (!e.text.empty()) out.push_back(e.text);
    return out;
}

// Compares whole strings, so "e = 7 cm" is not found inside a longer text such as "Revestimento:
// Concreto moldado, espessura 7 cm".
bool has(const std::vector<std::string>& all, const std::string& t) {
    return std::find(all.begin(), all.end(), t) != all.end();
}

// Looks for a two-vertex entity on the layer running from a to b, within 1e-9 on each coordinate.
// The direction counts: the same line drawn from b to a is not found. The entity's type is not
// looked at.
bool hasLine(const kz::Document& doc, const std::string& layer, kz::Vec2 a, kz::Vec2 b) {
    for (const kz::Entity& e : doc.entities.items())
        if (e.layer == layer && e.vertices.size() == 2 && std::abs(e.vertices[0].x - a.x) < 1e-9 &&
            std::abs(e.vertices[0].y - a.y) < 1e-9 && std::abs(e.vertices[1].x - b.x) < 1e-9 &&
            std::abs(e.vertices[1].y - b.y) < 1e-9)
            return true;
    return false;
}

TEST(TypicalSection, OneDetailPerType) {
    // Cleared before and after, so that state left by an earlier test cannot change the texts
    // drawn here and nothing from here reaches the next test.
    kz::resetProcessState();
    struct Case {
        const char* record;
        std::vector<std::string> present;
        std::vector<std::string> absent;
        const char* hatch;
    };
    // The rows also pin values derived from the record. The box culvert of 2,00x1,50 has 20 cm
    // walls and the one of 1,00x1,00 has 15 cm, hence the absent "e = 20 cm". The gutter's 1:12,5
    // is also given as a percentage, 1 / 12.5 = 8,0%. The grassed triangular ditch must show no "e
    // = 7 cm".
    const Case cases[] = {
        {"t=0;b=0.5;h=0.5;z=1;rv=0",
         {"DETALHE 1", "VALETA TRAPEZOIDAL 0,50x0,50", "REVESTIMENTO EM CONCRETO MOLDADO", "e = 7 cm",
          "Revestimento: Concreto moldado, espessura 7 cm", "TERRENO NATURAL", "CORTE TÍPICO - ESCALA 1:25"},
         {},
         "ANSI31"},
        {"t=1;h=0.3;z=2;rv=3", {"VALETA TRIANGULAR h=0,30", "REVESTIMENTO: GRAMA"}, {"e = 7 cm"}, "GRASS"},
        {"t=2;D=0.4", {"MEIA-CANA Ø40", "MEIA-CANA DE CONCRETO Ø40", "BERÇO DE BRITA"}, {}, "ANSI31"},
        {"t=3;b=0.5;h=0.5", {"CANALETA RETANGULAR 0,50x0,50", "Canaleta de concreto, paredes 10 cm"}, {}, "ANSI31"},
        {"t=4;b=0.5;h=0.5", {"CANALETA COM TAMPA 0,50x0,50", "TAMPA DE CONCRETO OU GRELHA"}, {}, "ANSI31"},
        {"t=5;b=2;h=1.5", {"GALERIA CELULAR 2,00x1,50", "e = 20 cm", "REATERRO COMPACTADO"}, {}, "CONCRETO"},
        {"t=5;b=1;h=1", {"e = 15 cm"}, {"e = 20 cm"}, "CONCRETO"},
        {"t=6;D=0.3;rv=1", {"TUBO COLETOR Ø30", "TUBO DE CONCRETO Ø30", "Ø + 10", "VAR. (mín. 100)"}, {}, "ANSI31"},
        {"t=7;h=0.15;z=12.5", {"SARJETA E MEIO-FIO h=0,15 1:12,5", "1:12,5 (8,0%)", "MEIO-FIO DE CONCRETO 15 x 30"},
         {},
         "ANSI31"},
    };
    for (const Case& c : cases) {
        kz::Document doc;
        kz::DrnReach r;
        r.fromText(c.record);
        r.depth = 10; // above every section: the water shows at the full depth
        kz::drawTypicalSection(doc, r, kz::DrnConfig{}, {0, 0}, 1);
        const std::vector<std::string> all = texts(doc);
        for (const std::string& t : c.present) EXPECT_TRUE(has(all, t)) << c.record << ": " << t;
        for (const std::string& t : c.absent) EXPECT_FALSE(has(all, t)) << c.record << ": " << t;
        // The pattern is recognised by the hatch's text, and one matching hatch among all the
        // entities is enough.
        bool hatched = false;
        for (const kz::Entity& e : doc.entities.items()) hatched |= e.type == kz::EntHatch && e.text == c.hatch;
        EXPECT_TRUE(hatched) << c.record;
        bool line = false;
        // rfind with position 0 tests the beginning of the text only. The hydraulic line starts
        // with "n = " and has its depth after three blanks; the values themselves are left open
        // here.
        for (const std::string& t : all) line |= t.rfind("n = ", 0) == 0 && t.find("   y = ") != std::string::npos;
        EXPECT_TRUE(line) << c.record;
    }
    kz::resetProcessState();
}

// Every text of a typical section is drawn in correct Portuguese, capitals too, as the texts
// beside it on the same sheet ("pré-moldada", "berço", "removível", "RACHÃO"), and its hydraulic
// line has one separator: the decimal comma, Manning's n too.
TEST(TypicalSection, EveryTextInCorrectPortugueseWithOneSeparator) {
    kz::resetProcessState();
    const char* const records[] = {"t=0;b=0.5;h=0.5;z=1;rv=6", "t=0;b=0.5;h=0.5;z=1;rv=7", "t=1;h=0.3;z=2;rv=3",
                                   "t=2;D=0.4",  "t=3;b=0.5;h=0.5", "t=4;b=0.5;h=0.5", "t=5;b=2;h=1.5",
                                   "t=6;D=0.3;rv=7", "t=6;D=0.3;rv=1", "t=7;h=0.15;z=12.5"};
    for (const char* record : records) {
        kz::Document doc;
        kz::DrnReach r;
        r.fromText(record);
        r.depth = 10;
        kz::drawTypicalSection(doc, r, kz::DrnConfig{}, {0, 0}, 1);
        bool line = false;
        for (const kz::Entity& e : doc.entities.items()) {
            // A hatch's text is a pattern name such as CONCRETO, not words to be read on the
            // sheet, so the spelling check leaves it out.
            if (e.type == kz::EntHatch || e.text.empty()) continue;
            // accentuate must have nothing left to change: a word drawn without its accent would
            // come back different from the text passed in.
            EXPECT_EQ(kz::accentuate(e.text), e.text) << record;
            if (e.text.rfind("n = ", 0) != 0) continue;
            line = true;
            // No point may appear anywhere in the line, which covers the other figures as well as
            // n. The next check wants n itself to begin with 0,0, so it must be below 0.1 for all
            // these records.
            EXPECT_EQ(e.text.find('.'), std::string::npos) << record << ": " << e.text;
            EXPECT_EQ(e.text.rfind("n = 0,0", 0), 0u) << record << ": " << e.text;
        }
        EXPECT_TRUE(line) << record;
    }
    // The half-round channel is also checked for two particular phrases, which have to stand in
    // the same text. The escapes are the UTF-8 bytes of the accented letters.
    kz::Document doc;
    kz::DrnReach half;
    half.fromText("t=2;D=0.4");
    kz::drawTypicalSection(doc, half, kz::DrnConfig{}, {0, 0}, 1);
    bool precast = false;
    for (const std::string& t : texts(doc))
        precast |= t.find("pr\xC3\xA9-moldada") != std::string::npos && t.find("ber\xC3\xA7o de brita") != std::string::npos;
    EXPECT_TRUE(precast);
    kz::resetProcessState();
}

// Every text of a typical section stands clear of every other, each by its drawn rectangle: every
// kind, its largest and smallest sizes the network's sizing gives (pipes from 0,30 m), water at the
// full depth and at a trickle.
TEST(TypicalSection, EveryTextStandsApart) {
    kz::resetProcessState();
    const char* const records[] = {"t=0;b=0.5;h=0.5;z=1;rv=0", "t=0;b=0.5;h=0.5;z=1;rv=6", "t=0;b=3;h=2;z=1.5",
                                   "t=1;h=0.3;z=2;rv=3",       "t=1;h=0.1;z=4",           "t=2;D=0.3",
                                   "t=2;D=1.2",                "t=3;b=0.2;h=0.2",         "t=4;b=0.5;h=0.5",
                                   "t=5;b=1;h=1",              "t=5;b=4;h=4",             "t=6;D=0.3;rv=7",
                                   "t=6;D=2;rv=1",             "t=7;h=0.15;z=12.5",       "t=7;h=0.3;z=2"};
    // The two depths put the water mark at its extremes: 10 is above all these sections, and 0.02
    // is close to the bottom, where the mark comes near other texts.
    for (const char* record : records)
        for (double depth : {10.0, 0.02}) {
            SCOPED_TRACE(std::string(record) + " depth " + std::to_string(depth));
            kz::Document doc;
            kz::DrnReach r;
            r.fromText(record);
            r.depth = depth;
            // Drawn at coordinates of map size, where doubles are coarser than near the origin,
            // and as detail 12, whose two digits make a wider title than a single one.
            kz::drawTypicalSection(doc, r, kz::DrnConfig{}, {500000, 7500000}, 12);
            std::vector<kz::Entity> drawn;
            for (const kz::Entity& e : doc.entities.items())
                if (e.type == kz::EntText) drawn.push_back(e);
            // Without a minimum, a drawing with few or no texts would pass the overlap check for
            // want of anything to compare.
            ASSERT_GE(drawn.size(), 5u);
            const std::vector<std::string> covering = kztest::textsCovering(drawn);
            // The streamed part runs only when the expectation fails, so front() is not called on
            // an empty list.
            EXPECT_TRUE(covering.empty()) << covering.size() << " pairs, first " << covering.front();
        }
    kz::resetProcessState();
}

TEST(TypicalSection, PipeTrenchAndTriangleOutline) {
    kz::Document doc;
    kz::DrnReach pipe;
    pipe.fromText("t=6;D=0.3");
    kz::drawTypicalSection(doc, pipe, kz::DrnConfig{}, {0, 0}, 1);
    // J = 0.05, trench half width 0.4: the line at the pipe's outer bottom.
    EXPECT_TRUE(hasLine(doc, "DRN-DETALHE-SOLO", {-0.4, -0.05}, {0.4, -0.05}));

    kz::Document small;
    // The trench follows the pipe: D goes from 0.3 to 0.1, which takes 0.1 off each side, from 0.4
    // to 0.3, while the bottom line stays at -0.05. The text is read over the same reach, so the
    // remaining fields keep their values.
    pipe.fromText("t=6;D=0.1");
    kz::drawTypicalSection(small, pipe, kz::DrnConfig{}, {0, 0}, 1);
    EXPECT_TRUE(hasLine(small, "DRN-DETALHE-SOLO", {-0.3, -0.05}, {0.3, -0.05}));

    kz::Document tri;
    kz::DrnReach ditch;
    ditch.fromText("t=1;h=0.3;z=2;rv=3");
    kz::drawTypicalSection(tri, ditch, kz::DrnConfig{}, {0, 0}, 1);
    bool three = false;
    // The outline has its lowest point at the insertion point and its right end at h times z, 0.3
    // x 2 = 0.6. Doubling is exact in binary, so the comparison needs no tolerance.
    for (const kz::Entity& e : tri.entities.items())
        if (e.layer == "DRN-DETALHE" && e.type == kz::EntPolyline && e.vertices.size() == 3)
            three = e.vertices[1].x == 0 && e.vertices[1].y == 0 && e.vertices[2].x == 0.6;
    EXPECT_TRUE(three);
}

TEST(DetailRow, PlacesAndCounts) {
    kz::Document doc;
    kz::DrnDetailRow row{&doc, {100, 50}, 0};
    // The callback ignores the point it is given and draws around the origin. The row has to shift
    // what was added so that the lower left corner of its extents, (-1, -1), lands on the row's
    // point (100, 50).
    row.place([&](kz::Vec2) {
        kz::Entity e = kz::makeEntity(kz::EntLine, "0");
        e.vertices = {{-1, -1, 0}, {3, 7, 0}}; // 4 wide, 8 high
        doc.addEntity(e);
    });
    EXPECT_EQ(row.count, 1);
    EXPECT_EQ(doc.entities.items()[0].vertices[0].x, 100);
    EXPECT_EQ(doc.entities.items()[0].vertices[0].y, 50);
    EXPECT_DOUBLE_EQ(row.point.x, 100 + 4 + 2); // a quarter of the height
    // A callback that draws nothing takes no place: the count stays 1 and the point does not move
    // on by another gap.
    row.place([](kz::Vec2) {});
    EXPECT_EQ(row.count, 1);
    EXPECT_DOUBLE_EQ(row.point.x, 106);
}

// A document with a ground surface and three reaches of 40 m joined end to end along the x axis:
// two pipes, then a ditch. The tests rely on this layout for their picks and for the number of
// sections.
class DrainageSections : public drntest::DrainageShell {
protected:
    void SetUp() override {
        DrainageShell::SetUp();
        ed->doc.surfaces.push_back(drntest::planeSurface("Terreno", -50, -50, 300, 10, 100, -0.02, 0));
        a = addPolyline({{0, 0, 0}, {40, 0, 0}});
        b = addPolyline({{40, 0, 0}, {80, 0, 0}});
        c = addPolyline({{80, 0, 0}, {120, 0, 0}});
        // A polyline becomes a reach through a document meta entry, DRN:T: followed by the
        // entity's id. Its value is a reach text as fromText reads it, and keys left out take
        // their defaults.
        ed->doc.meta["DRN:T:" + std::to_string(a)] = "t=6;A=1";
        ed->doc.meta["DRN:T:" + std::to_string(b)] = "t=6;A=2";
        ed->doc.meta["DRN:T:" + std::to_string(c)] = "t=0;b=1;h=1;A=0.5";
    }
    // Sends a point straight to the editor, as a pick in the drawing would, where line() types an
    // answer.
    void click(kz::Vec2 p) {
        kz::Input in;
        in.kind = kz::kInputPoint;
        in.point = p;
        ed->deliverInput(in);
    }
    int32_t a = 0, b = 0, c = 0;
};

TEST_F(DrainageSections, WholeNetworkAndOneReach) {
    line("DRENSECAO");
    EXPECT_EQ(prompt(), "Selecione um trecho (Enter = todas as secoes e caixas usadas na rede)");
    // Enter at the first prompt takes the whole network. The click that follows is then the place
    // of the row, well clear of the reaches, which end at x = 120.
    line("");
    click({500, 0});
    const std::string& all = ed->history.back();
    // The first 20 characters reach up to the number of boxes, which is left open. The count is 2
    // for three reaches because the two pipes share one typical section.
    EXPECT_EQ(all.substr(0, 20), "2 secao(oes)-tipo e ") << all;
    const std::vector<std::string> drawn = texts(ed->doc);
    EXPECT_TRUE(has(drawn, "DETALHE 1"));
    EXPECT_TRUE(has(drawn, "DETALHE 2"));
    // However many details the row holds, the command leaves a single undo step.
    EXPECT_EQ(ed->undoStack.size(), 1u);
    // The row starts at the point.
    kz::Box box;
    // The details are found by the beginning of their layer name, which keeps the reaches and
    // other drawing objects out of the box.
    for (const kz::Entity& e : ed->doc.entities.items())
        if (e.layer.rfind("DRN-DETALHE", 0) == 0) box.add(kz::entityExtents(e));
    EXPECT_NEAR(box.xmin, 500, 1e-9);
    EXPECT_NEAR(box.ymin, 0, 1e-9);

    const size_t before = ed->doc.entities.size();
    line("DRENSECAO");
    // The point is 0.3 off the axis between x = 80 and 120, so it also shows that a pick need not
    // hit the line exactly. With one reach picked there is no Enter, and the next click already
    // places the row.
    click({100, 0.3}); // the ditch
    click({500, -50});
    EXPECT_EQ(ed->history.back().substr(0, 20), "1 secao(oes)-tipo e ") << ed->history.back();
    EXPECT_GT(ed->doc.entities.size(), before);
}

// DRENSECAO's row of the network's typical sections and box details, its deepest boxes too: no
// text of one detail meets another text of the row.
TEST_F(DrainageSections, EveryTextOfTheRowStandsApart) {
    // Replaces the fixture's surface with one given -0.2 where SetUp has -0.02, ten times as
    // steep. It must come before the command, which draws from the document as it stands.
    ed->doc.surfaces[0] = drntest::planeSurface("Terreno", -50, -50, 300, 10, 100, -0.2, 0);
    line("DRENSECAO");
    line("");
    click({500, 0});
    std::vector<kz::Entity> drawn;
    for (const kz::Entity& e : ed->doc.entities.items())
        if (e.type == kz::EntText && e.layer.rfind("DRN-DETALHE", 0) == 0) drawn.push_back(e);
    // The higher minimum makes sure that several details are in the row, since the overlaps sought
    // here include those between neighbours.
    ASSERT_GE(drawn.size(), 20u);
    const std::vector<std::string> covering = kztest::textsCovering(drawn);
    EXPECT_TRUE(covering.empty()) << covering.size() << " pairs, first " << covering.front();
}

TEST_F(DrainageSections, PickAwayFromReaches) {
    line("DRENSECAO");
    // Far from all three reaches. The command reports it and stays at the same prompt, so the user
    // can pick again without restarting it.
    click({300, 300});
    EXPECT_EQ(ed->history.back(), "Isto nao é um trecho de drenagem.");
    EXPECT_EQ(prompt(), "Selecione um trecho (Enter = todas as secoes e caixas usadas na rede)");
}

// The details and the profile written to DXF pass ezdxf's audit with every layer and linetype
// their entities name defined.
TEST_F(DrainageSections, DxfOfDetailsAndProfilePassesTheAudit) {
#ifdef _WIN32
    GTEST_SKIP() << "ezdxf is not reachable under Wine";
#else
    using kztest::debianPython;
    using kztest::runTool;
    // A failed import means the tool is absent, which is no fault of the writer, so the test is
    // skipped. GTEST_SKIP returns from the test.
    if (runTool(std::string(debianPython()) + " -c 'import ezdxf'").status != 0)
        GTEST_SKIP() << "python3-ezdxf is not installed";
    // Both commands draw into the same document before it is written, so one file holds the
    // details and the profile. They are placed apart, the row at x = 500 and the profile at y =
    // -200.
    line("DRENSECAO");
    line("");
    click({500, 0});
    line("DRENPERFIL");
    line("");
    click({0, -200});
    const kztest::TempFolder folder;
    // Runs the same drawing through both values of the writer's version argument, with a file name
    // for each.
    for (int version : {0, 1}) {
        const std::string path = folder / ("rede" + std::to_string(version) + ".dxf");
        std::string error;
        ASSERT_TRUE(kz::writeDXF(ed->doc, path, error, version)) << error;
        const std::string script = folder / "audit.py";
        // The stream is a temporary, so it is flushed and closed at the end of this statement and
        // the script is complete on disk before Python starts. The script compares names in
        // capitals because DXF names ignore case, and it adds BYLAYER and BYBLOCK, which entities
        // may name without a linetype of their own. It prints the audit errors, the undefined
        // names and the number of entities.
        std::ofstream(script) << "import sys, ezdxf\n"
                                 "d = ezdxf.readfile(sys.argv[1])\n"
                                 "a = d.audit()\n"
                                 "layers = {l.dxf.name.upper() for l in d.layers}\n"
                                 "lts = {t.dxf.name.upper() for t in d.linetypes} | {'BYLAYER', 'BYBLOCK'}\n"
                                 "bad = [e.dxftype() for e in d.modelspace() if e.dxf.layer.upper() not in layers\n"
                                 "       or e.dxf.get('linetype', 'BYLAYER').upper() not in lts]\n"
                                 "bad += [l.dxf.name for l in d.layers if l.dxf.get('linetype', 'CONTINUOUS').upper() not in lts]\n"
                                 "print(len(a.errors), len(bad), len(d.modelspace()))\n";
        const kztest::ToolRun run = runTool(std::string(debianPython()) + " '" + script + "' '" + path + "'");
        // A script that stops, for instance on a file ezdxf cannot read, gives a status other than
        // 0 and has no counts to check.
        ASSERT_EQ(run.status, 0) << run.out;
        // The first two counts must be zero. The third, the number of entities, may be anything
        // and appears in the failure message.
        EXPECT_EQ(run.out.substr(0, 4), "0 0 ") << version << ": " << run.out;
    }
#endif
}

} // namespace
