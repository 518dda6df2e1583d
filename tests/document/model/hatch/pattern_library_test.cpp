/*
 * Pins the built-in hatch patterns and the way a drawing's own patterns are laid over them. The
 * first tests read the library through patternLibrary and findPattern, then one stores patterns in
 * a Document with setDrawingPattern and follows them through lookupPattern, patternNames and
 * patternRevision while a second Document stays untouched. The last test reads text tables of
 * ezdxf's patterns and compares them with the library family by family.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "core/document/model/document.h"
#include "core/document/model/hatch/pattern_library.h"
#include "support/hatch_tables.h"

using namespace kz;

namespace {

TEST(PatternLibrary, TheBuiltInsInTheirOrder) {
    // The position counts as well as the name, and the checks below reach entries by index. A new
    // built-in pattern needs its name here at the same place, or every later entry fails to match.
    const std::vector<std::string> names{"SOLID",  "USER",   "ANSI31", "ANSI32", "ANSI33", "ANSI34", "ANSI35",
                                         "ANSI36", "ANSI37", "ANSI38", "NET",    "NET3",   "LINE",   "DASH",
                                         "DOTS",   "SQUARE", "BRICK",  "EARTH",  "GRASS",  "HONEY",  "CROSS",
                                         "ZIGZAG", "ANGLE",  "TRIANG", "STEEL",  "CLAY",   "CONCRETO", "ATERRO",
                                         "AGUA"};
    const std::vector<HatchPattern>& lib = patternLibrary();
    ASSERT_EQ(lib.size(), names.size());
    for (size_t i = 0; i < names.size(); ++i) EXPECT_EQ(lib[i].name, names[i]);
    // SOLID and USER are known names with no line families. An empty list of lines therefore does
    // not mean that a pattern is missing; a null result from findPattern does.
    EXPECT_TRUE(lib[0].lines.empty());
    EXPECT_TRUE(lib[1].lines.empty());
    EXPECT_EQ(lib[1].description, "Definido pelo usuario (espacamento/angulo)");
    EXPECT_EQ(lib[2].description, "ANSI ferro, tijolo, alvenaria");
    EXPECT_EQ(lib[8].description, "ANSI chumbo, zinco, isolante (cruzado)");
    EXPECT_EQ(lib.back().description, "Agua / lamina d'agua");
}

// One family of one built-in pattern: family counts from 0, and line gives angle, origin, delta
// and dashes in that order.
struct Spot {
    const char* name;
    size_t family;
    PatLine line;
};

class BuiltinNumbers : public ::testing::TestWithParam<Spot> {};

TEST_P(BuiltinNumbers, AsTheTableGivesThem) {
    const HatchPattern* p = findPattern(GetParam().name);
    ASSERT_NE(p, nullptr);
    // Fatal, because the next line indexes with family and would read past the end of a shorter
    // list.
    ASSERT_GT(p->lines.size(), GetParam().family);
    EXPECT_EQ(p->lines[GetParam().family], GetParam().line);
}

INSTANTIATE_TEST_SUITE_P(
    Table, BuiltinNumbers,
    ::testing::Values(Spot{"ANSI31", 0, {45, 0, 0, 0, 0.125, {}}},
                      Spot{"ANSI36", 0, {45, 0, 0, 0.21875, 0.125, {0.3125, -0.0625, 0, -0.0625}}},
                      Spot{"ansi38", 1, {135, 0, 0, 0.25, 0.125, {0.3125, -0.1875}}},
                      Spot{"DOTS", 0, {0, 0, 0, 0.03125, 0.0625, {0, -0.0625}}},
                      Spot{"GRASS", 0, {90, 0, 0, 0.707106781, 0.707106781, {0.1875, -1.226713563}}},
                      Spot{"TRIANG", 2, {0, -0.09375, 0.162379763, 0.1875, 0.324759526, {0.1875, -0.1875}}},
                      Spot{"CONCRETO", 2, {0, 0, 0, 0.13, 0.17, {0, -0.29}}},
                      Spot{"AGUA", 1, {0, 0.2, 0.0625, 0.25, 0.125, {0.15, -0.35}}}));

// findPattern ignores case but compares the whole name, blanks included. isBuiltinHatchPattern is
// stricter: it wants the exact case, so "solid" is not built in for it although findPattern folds
// case.
TEST(PatternLibrary, FindPatternByName) {
    EXPECT_NE(findPattern("ansi31"), nullptr);
    EXPECT_EQ(findPattern("ANSI31 "), nullptr);
    EXPECT_EQ(findPattern(" ANSI31"), nullptr);
    const HatchPattern* user = findPattern("uSeR");
    ASSERT_NE(user, nullptr);
    EXPECT_TRUE(user->lines.empty());
    EXPECT_EQ(findPattern("NAOEXISTE"), nullptr);
    EXPECT_TRUE(isBuiltinHatchPattern("SOLID"));
    EXPECT_FALSE(isBuiltinHatchPattern("solid"));
}

TEST(PatternLibrary, DrawingPatternsStayInTheirDrawing) {
    Document a, b;
    const HatchPattern mine{"XADREZ", "meu", {{0, 0, 0, 0, 2, {1, -1}}}};
    EXPECT_TRUE(setDrawingPattern(a, mine));
    // SOLID, USER and the empty name are refused with false. The count in meta then shows that
    // refusing SOLID left no entry behind under its key.
    EXPECT_FALSE(setDrawingPattern(a, HatchPattern{"SOLID", "outro", {{0, 0, 0, 0, 9, {}}}}));
    EXPECT_FALSE(setDrawingPattern(a, HatchPattern{"USER", "outro", {{0, 0, 0, 0, 9, {}}}}));
    EXPECT_FALSE(setDrawingPattern(a, HatchPattern{"", "", {}}));
    EXPECT_EQ(a.meta.count(std::string(kDxfPatternKey) + "SOLID"), 0u);

    HatchPattern storage;
    const HatchPattern* found = lookupPattern(&a, "xadrez", storage);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(*found, mine);
    EXPECT_EQ(lookupPattern(&b, "XADREZ", storage), nullptr);
    EXPECT_EQ(lookupPattern(nullptr, "XADREZ", storage), nullptr);
    // Compared by address: for a name the drawing does not define, the result is the library's own
    // object and not a copy in storage.
    EXPECT_EQ(lookupPattern(&a, "ANSI31", storage), findPattern("ANSI31"));
    // A drawing's own definition of a library name stands for it in that drawing alone.
    EXPECT_TRUE(setDrawingPattern(a, HatchPattern{"NET", "minha", {{0, 0, 0, 0, 7, {}}}}));
    ASSERT_NE(lookupPattern(&a, "net", storage), nullptr);
    EXPECT_EQ(lookupPattern(&a, "net", storage)->lines.size(), 1u);
    EXPECT_EQ(lookupPattern(&b, "NET", storage), findPattern("NET"));
    // The library is shared by all drawings, so its NET must still have two families after drawing
    // a stored a NET with one.
    EXPECT_EQ(findPattern("NET")->lines.size(), 2u);

    const std::vector<std::string> names = patternNames(&a);
    // The drawing holds two patterns but adds one name: its NET takes no second place in the list,
    // and XADREZ comes after the library's names.
    ASSERT_EQ(names.size(), patternLibrary().size() + 1);
    EXPECT_EQ(names.back(), "XADREZ");
    // Revision 0 stands for a name the drawing does not define itself. For XADREZ it is nonzero,
    // and changing the line spacing from 2 to 3 must change it. The test asks for a different
    // value, not a larger one.
    EXPECT_EQ(patternRevision(&a, "ANSI31"), 0u);
    const uint64_t before = patternRevision(&a, "XADREZ");
    EXPECT_NE(before, 0u);
    setDrawingPattern(a, HatchPattern{"XADREZ", "meu", {{0, 0, 0, 0, 3, {1, -1}}}});
    EXPECT_NE(patternRevision(&a, "XADREZ"), before);
}

// The library's numbers against the pattern tables ezdxf ships (its IMPERIAL_PATTERN), for the
// names both have. A few of ours are drawn apart on purpose, in size or in families.
TEST(PatternLibrary, NumbersAgainstEzdxf) {
    // finish skips these names before any comparison, and they do not count as compared. The texts
    // beside them are notes for the reader; nothing prints them.
    const std::map<std::string, std::string> ownVariants{
        {"BRICK", "third family starts with its gap"},  {"HONEY", "third family through (.125, 0)"},
        {"ZIGZAG", "half the size"},                    {"ANGLE", "half the size"},
        {"STEEL", "pairs of lines instead of eight"}};
    auto check = [&](const kztest::PeerTable& t) {
        ASSERT_TRUE(t.found);
        std::string name;
        std::vector<PatLine> families;
        size_t compared = 0;
        // A pattern's families are complete when the next PATTERN line or the end of the table is
        // reached, so finish runs at both. On the first PATTERN line the name is still empty and
        // it returns at once. A failed ASSERT leaves just this lambda, so the remaining patterns
        // are still read but this one is not counted.
        auto finish = [&] {
            if (name.empty() || ownVariants.count(name)) return;
            const HatchPattern* p = findPattern(name);
            ASSERT_NE(p, nullptr) << name;
            ASSERT_EQ(p->lines.size(), families.size()) << name;
            for (size_t i = 0; i < families.size(); ++i) {
                const PatLine &a = p->lines[i], &b = families[i];
                EXPECT_NEAR(a.angle, b.angle, 1e-9) << name;
                EXPECT_NEAR(a.originX, b.originX, 1e-6) << name;
                EXPECT_NEAR(a.originY, b.originY, 1e-6) << name;
                EXPECT_NEAR(a.deltaX, b.deltaX, 1e-6) << name;
                EXPECT_NEAR(a.deltaY, b.deltaY, 1e-6) << name;
                ASSERT_EQ(a.dashes.size(), b.dashes.size()) << name;
                for (size_t k = 0; k < a.dashes.size(); ++k) EXPECT_NEAR(a.dashes[k], b.dashes[k], 1e-6) << name;
            }
            ++compared;
        };
        for (const std::string& line : t.lines) {
            std::istringstream in(line);
            std::string word;
            in >> word;
            if (word == "PATTERN") {
                finish();
                in >> name;
                families.clear();
            } else if (word == "FAMILY") {
                std::vector<double> v;
                for (double x; in >> x;) v.push_back(x);
                // Must come before the next line: begin() + 5 is out of range with fewer than five
                // numbers. Exactly five is fine and means a continuous line.
                ASSERT_GE(v.size(), 5u);
                families.push_back({v[0], v[1], v[2], v[3], v[4], std::vector<double>(v.begin() + 5, v.end())});
            }
        }
        finish();
        // Without a minimum, a table with no PATTERN lines would pass, since nothing would be
        // compared.
        EXPECT_GE(compared, 18u);
    };
    check(kztest::readPeerTable(kztest::dataPath("hatch/patterns.ezdxf.txt")));
    const std::filesystem::path fresh = kztest::freshHatchTables();
    if (!fresh.empty()) check(kztest::readPeerTable(fresh / "patterns.ezdxf.txt"));
}

} // namespace
