/*
 * Tests the command palette in two parts. Ranking, removal of repeats and label cutting are
 * checked on hand-made input, without an editor. The keyboard and drawing cases open the palette
 * on a real Editor, read its rows through commandIndex, send keys or a click, and look at the
 * recorded operations. Clicks and hit lookups come after drawCommandPalette, because drawing
 * registers the row regions. The process state is reset after each of those editor cases.
 */
#include "core/commands/api/key.h"
#include "core/document/editor/editor.h"
#include "core/host/process_state.h"
#include "core/ui/palette/palette_index.h"
#include "core/ui/ribbon/ribbon.h"
#include "core/ui/theme/ui_theme.h"
#include "core/ui/toolspace/tool_tree.h"
#include "core/ui/palette/palette_state.h"
#include "ui/panels/panel_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace kz {
namespace {

PaletteCandidate cand(std::string label, std::string command, std::string aliases = "", std::string tip = "") {
    return {std::move(label), std::move(command), std::move(aliases), std::move(tip)};
}

std::string numbered(char letter, int i) {
    std::string s(1, letter);
    s += std::to_string(i);
    return s;
}

// Reduces rows to their commands, so a ranking case states order and membership without labels or
// recent flags.
std::vector<std::string> commands(const std::vector<PaletteEntry>& rows) {
    std::vector<std::string> out;
    for (const PaletteEntry& r : rows) out.push_back(r.command);
    return out;
}

// The expected list is the complete result in order: an extra, missing or misplaced command fails
// the case. The recent list is given in the order in which an empty search shows it.
struct RankCase {
    const char* name;
    std::vector<PaletteCandidate> candidates;
    std::string typed;
    std::vector<std::string> recent;
    std::vector<std::string> expected;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// RankCase. It makes a failure show the case name instead of the raw bytes.
void PrintTo(const RankCase& c, std::ostream* os) { *os << c.name; }

class PaletteRankTest : public ::testing::TestWithParam<RankCase> {};

TEST_P(PaletteRankTest, ListsTheRowsInRankOrder) {
    const RankCase& c = GetParam();
    EXPECT_EQ(commands(rankPalette(c.candidates, c.typed, c.recent)), c.expected) << c.name;
}

// An alias equal to the query outranks a head that begins with it, and that head outranks an alias
// that only begins with it; a match in the tip comes last. For LIN, the alias LIN puts AL above
// LINHA. But a command whose own head begins with LIN stays at the head's rank even if its alias
// is exactly LIN: LINTO and LINHA then tie, and the tie keeps the candidates' order.
const RankCase kRankCases[] = {
    {"first word before alias before description",
     {cand("Curvas de nivel", "CURVAS", "", "fala de LINhas"), cand("Polilinha", "PLINHA", "LINP"),
      cand("Desenha linha", "LINHA", "L")},
     "LIN",
     {},
     {"LINHA", "PLINHA", "CURVAS"}},
    {"an alias equal to the query ranks above a head that begins with it",
     {cand("x", "AL", "LIN"), cand("y", "LINHA")},
     "LIN",
     {},
     {"AL", "LINHA"}},
    {"lower case and accents", {cand("Rotação", "GIRAR"), cand("z", "APAGAR")}, "rotacao", {}, {"GIRAR"}},
    {"label beginning scores like an alias",
     {cand("Cota", "X1", "", "cota"), cand("Marca cota", "X2")},
     "cota",
     {},
     {"X1", "X2"}},
    {"tip only ranks last", {cand("a", "AA", "", "faz volume"), cand("volume", "BB")}, "VOLUME", {}, {"BB", "AA"}},
    {"a repeated command is listed once with its first label",
     {cand("Da faixa", "LINHA"), cand("Do catalogo", "LINHA")},
     "LINHA",
     {},
     {"LINHA"}},
    {"no match", {cand("a", "AA")}, "QQQ", {}, {}},
    {"a head beginning with the query scores 1 even with an equal alias",
     {cand("c", "LINTO"), cand("b", "LINHA", "LIN")},
     "LIN",
     {},
     {"LINTO", "LINHA"}},
    {"an alias beginning with the query comes after a head beginning with it",
     {cand("a", "LL", "LINX"), cand("b", "LINHA", "L")},
     "LIN",
     {},
     {"LINHA", "LL"}},
    {"the whole command line equal to the query",
     {cand("a", "VISTAX", "", "vista planta"), cand("b", "VISTA PLANTA")},
     "vista planta",
     {},
     {"VISTA PLANTA", "VISTAX"}},
    {"a head containing the query ranks above the tip",
     {cand("a", "AA", "", "linha"), cand("b", "XLINHA")},
     "LINH",
     {},
     {"XLINHA", "AA"}},
    {"accented label matched by a plain query", {cand("Cotação do terreno", "XX")}, "COTACAO", {}, {"XX"}},
    {"accented query matched by a plain label", {cand("Cotacao", "XX")}, "cotação", {}, {"XX"}},
    {"commas separate aliases", {cand("a", "AA", "QX,QY"), cand("b", "QYZ")}, "QY", {}, {"AA", "QYZ"}},
    {"empty search: recent first",
     {cand("a", "AA"), cand("b", "BB"), cand("c", "CC")},
     "  ",
     {"CC", "AA"},
     {"CC", "AA", "BB"}},
};

INSTANTIATE_TEST_SUITE_P(Cases, PaletteRankTest, ::testing::ValuesIn(kRankCases));

TEST(PaletteRank, EmptySearchTakesEightRecentAndSixtyRows) {
    std::vector<PaletteCandidate> cands;
    for (int i = 0; i < 100; ++i) cands.push_back(cand("c", numbered('C', i)));
    std::vector<std::string> recent;
    for (int i = 0; i < 12; ++i) recent.push_back(numbered('R', i));
    // Recent commands fill rows 0 to 7 with R0 to R7, though none of them is a candidate; R8 to
    // R11 are dropped. 52 of the 100 candidates then fill the list up to 60.
    const std::vector<PaletteEntry> rows = rankPalette(cands, "", recent);
    ASSERT_EQ(rows.size(), 60u);
    EXPECT_TRUE(rows[7].recent);
    EXPECT_FALSE(rows[8].recent);
    EXPECT_EQ(rows[7].command, "R7");
}

TEST(PaletteLabel, CutsLongDescriptionsAtACharacterBoundary) {
    EXPECT_EQ(paletteLabel(std::string(48, 'a')), std::string(48, 'a'));
    // 48 bytes pass uncut; with 49, the first 46 are kept and three dots follow.
    EXPECT_EQ(paletteLabel(std::string(49, 'a')), std::string(46, 'a') + "...");
    // "ç" takes bytes 45 and 46: the cut leaves it out rather than split it.
    std::string d(45, 'a');
    // The run of b is appended by a separate call because b is a hexadecimal digit and would be
    // read as part of the escape before it. A plain cut at 46 bytes would keep the byte C3 alone,
    // so the kept text ends at 45.
    d.append("\xC3\xA7").append(10, 'b');
    EXPECT_EQ(paletteLabel(d), std::string(45, 'a') + "...");
}

class PaletteKeysTest : public ::testing::Test {
protected:
    // Runs after each test of the fixture, even one ended early by a failed ASSERT, so that one
    // test's process-wide settings do not carry over to the next.
    void TearDown() override { resetProcessState(); }
};

TEST_F(PaletteKeysTest, CtrlKTogglesAndBackspaceDropsAWholeCharacter) {
    Editor ed;
    EXPECT_TRUE(ed.paletteKey(Key::CtrlK));
    EXPECT_TRUE(ed.commandPalette->open);
    ed.commandPalette->text = "ma\xC3\xA7";
    EXPECT_TRUE(ed.paletteKey(Key::Backspace));
    EXPECT_EQ(ed.commandPalette->text, "ma");
    EXPECT_TRUE(ed.paletteKey(Key::Esc));
    EXPECT_FALSE(ed.commandPalette->open);
    EXPECT_FALSE(ed.paletteKey(Key::Enter));
}

TEST_F(PaletteKeysTest, DownStopsAtTheLastRow) {
    Editor ed;
    ed.openCommandPalette("zzzz-no-such");
    ASSERT_TRUE(commandIndex(ed).empty());
    // With no rows the last index would be -1; the selection has to stay at 0.
    ed.paletteKey(Key::Down);
    EXPECT_EQ(ed.commandPalette->selection, 0);
    ed.openCommandPalette("LINHA");
    const int32_t n = int32_t(commandIndex(ed).size());
    ASSERT_GT(n, 0);
    for (int32_t i = 0; i < n + 3; ++i) ed.paletteKey(Key::Down);
    EXPECT_EQ(ed.commandPalette->selection, n - 1);
}

TEST_F(PaletteKeysTest, TheCatalogIsSearchable) {
    Editor ed;
    ed.openCommandPalette("linha");
    const std::vector<PaletteEntry> rows = commandIndex(ed);
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows.front().command, "LINHA");
}

TEST_F(PaletteKeysTest, ClickingADrawnRowRunsItAndCloses) {
    auto ed = test::panelEditor();
    ed->openCommandPalette("linha");
    test::FixedMetric metric;
    RecPainter p(metric);
    ed->drawCommandPalette(p);
    ASSERT_NE(test::findHit(*ed, "pal:box"), nullptr);
    const HitRegion* row = test::findHit(*ed, "pal:run:0");
    ASSERT_NE(row, nullptr);
    EXPECT_NE(test::findText(p, "linha"), nullptr);
    ed->uiClick(row->x + 5, row->y + 5);
    EXPECT_FALSE(ed->commandPalette->open);
    bool announced = false;
    for (const std::string& line : ed->history) announced = announced || line == "Comando: LINHA";
    EXPECT_TRUE(announced);
}

TEST_F(PaletteKeysTest, NoMatchSaysSoInTheBodyAndFooter) {
    auto ed = test::panelEditor();
    ed->openCommandPalette("zzzz-nada");
    test::FixedMetric metric;
    RecPainter p(metric);
    ed->drawCommandPalette(p);
    EXPECT_NE(test::findText(p, "Nenhum comando encontrado."), nullptr);
    bool footer = false;
    // rfind with position 0 tests for a prefix, so the rest of the footer may change freely.
    for (const RecPainter::Op& op : p.ops()) footer = footer || op.text.rfind("0 comandos", 0) == 0;
    EXPECT_TRUE(footer);
}

TEST(PaletteRank, RecentRowsTakeTheLabelOfTheirFirstSource) {
    // LINHA comes twice as a candidate and once as recent, yet gives one row: the recent one, with
    // the label of the first candidate.
    const std::vector<PaletteEntry> rows =
        rankPalette({cand("Da faixa", "LINHA"), cand("Do catalogo", "LINHA"), cand("c", "CC")}, "", {"LINHA"});
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0], (PaletteEntry{"Da faixa", "LINHA", true}));
    EXPECT_EQ(rows[1], (PaletteEntry{"c", "CC", false}));
}

TEST_F(PaletteKeysTest, ARibbonButtonIsListedOnceWithItsRibbonLabel) {
    Editor ed;
    ed.openCommandPalette("COTALINEAR");
    const std::vector<PaletteEntry> rows = commandIndex(ed);
    ASSERT_FALSE(rows.empty());
    // The first label wins, so the ribbon's rows have to be gathered before other sources that
    // list the same command.
    EXPECT_EQ(rows.front(), (PaletteEntry{"Linear", "COTALINEAR", false}));
    size_t listed = 0;
    for (const PaletteEntry& r : rows) listed += r.command == "COTALINEAR";
    EXPECT_EQ(listed, 1u);
}

TEST_F(PaletteKeysTest, ToolTreeRowsAreSearchable) {
    // A tool row whose command is neither on the ribbon nor in the catalog, found by its own label.
    std::string label, command;
    for (const ToolTableRow& t : toolTableRows()) {
        // Rows without a command, null or empty, cannot be searched by it. The null test comes
        // first, since the second test reads the first character.
        if (!t.row.command || !*t.row.command) continue;
        bool elsewhere = false;
        for (const RibbonRow& r : ribbonRows()) elsewhere = elsewhere || std::string(r.command) == t.row.command;
        if (!elsewhere) {
            label = t.row.label;
            command = t.row.command;
            break;
        }
    }
    ASSERT_FALSE(command.empty());
    Editor ed;
    ed.openCommandPalette(command);
    const std::vector<PaletteEntry> rows = commandIndex(ed);
    const auto at = std::find_if(rows.begin(), rows.end(), [&](const PaletteEntry& r) { return r.command == command; });
    ASSERT_NE(at, rows.end());
    EXPECT_EQ(at->label, label);
}

TEST_F(PaletteKeysTest, EmptySearchSeparatesTheRecentRows) {
    auto ed = test::panelEditor();
    ed->recentCommands = {"LINHA", "CIRCULO", "ARCO"};
    ed->openCommandPalette("");
    const std::vector<PaletteEntry> rows = commandIndex(*ed);
    ASSERT_GE(rows.size(), 4u);
    EXPECT_TRUE(rows[2].recent);
    EXPECT_FALSE(rows[3].recent);
    EXPECT_LE(rows.size(), 60u);
    test::FixedMetric metric;
    RecPainter p(metric);
    ed->drawCommandPalette(p);
    const HitRegion* third = test::findHit(*ed, "pal:run:2");
    ASSERT_NE(third, nullptr);
    // The separator is recognised as a filled rectangle one unit high in the input border colour;
    // it lies 29 below the top of the third row, the last recent one.
    size_t separators = 0;
    for (const RecPainter::Op& op : p.ops())
        if (op.kind == RecPainter::kFillRect && op.d == 1 && op.color == uiPalette().inputBorder) {
            ++separators;
            EXPECT_DOUBLE_EQ(op.b, third->y + 29);
        }
    EXPECT_EQ(separators, 1u);
}

TEST_F(PaletteKeysTest, OneMatchSaysComandoInTheSingular) {
    auto ed = test::panelEditor();
    ed->openCommandPalette("BUSCARCOMANDO");
    ASSERT_EQ(commandIndex(*ed).size(), 1u);
    test::FixedMetric metric;
    RecPainter p(metric);
    ed->drawCommandPalette(p);
    bool footer = false;
    // The space after comando matters: without it the plural would pass too.
    for (const RecPainter::Op& op : p.ops()) footer = footer || op.text.rfind("1 comando ", 0) == 0;
    EXPECT_TRUE(footer);
}

TEST_F(PaletteKeysTest, TheVisibleWindowFollowsTheSelection) {
    auto ed = test::panelEditor();
    ed->openCommandPalette("a");
    const int32_t n = int32_t(commandIndex(*ed).size());
    // Enough rows are needed for the first to scroll out of view when the last is selected.
    ASSERT_GT(n, 20);
    for (int32_t i = 0; i < n + 2; ++i) ed->paletteKey(Key::Down);
    test::FixedMetric metric;
    RecPainter p(metric);
    ed->drawCommandPalette(p);
    EXPECT_EQ(ed->commandPalette->selection, n - 1);
    EXPECT_NE(test::findHit(*ed, "pal:run:" + std::to_string(n - 1)), nullptr);
    EXPECT_EQ(test::findHit(*ed, "pal:run:0"), nullptr);
    // Two presses went past the end; had they been counted, one step up would not reach n - 2.
    ed->paletteKey(Key::Up);
    EXPECT_EQ(ed->commandPalette->selection, n - 2);
}

TEST_F(PaletteKeysTest, ChoosingWhileACommandRunsCancelsItFirst) {
    auto ed = test::panelEditor();
    ed->activeCommand = std::make_unique<test::WaitingCommand>();
    ed->openCommandPalette("LINHA");
    ed->paletteKey(Key::Enter);
    EXPECT_FALSE(ed->commandPalette->open);
    // The waiting command is gone and the chosen one runs.
    ASSERT_NE(ed->activeCommand, nullptr);
    // A cast of null also gives null, so the check above is what shows that a command is running
    // at all.
    EXPECT_EQ(dynamic_cast<test::WaitingCommand*>(ed->activeCommand.get()), nullptr);
    EXPECT_EQ(ed->lastCommand, "LINHA");
}

} // namespace
} // namespace kz
