#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
#include "core/document/model/entity.h"
#include "core/document/text/text.h"
#include "core/ui/widgets/panel_text.h"
#include "ui/panels/panel_support.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace kz::test {
namespace {

TEST(PanelText, EntityTypeNames) {
    EXPECT_STREQ(entityTypeName(0), "Linha");
    EXPECT_STREQ(entityTypeName(8), "Bloco");
    EXPECT_STREQ(entityTypeName(9), "Ponto");
    EXPECT_STREQ(entityTypeName(-1), "Ponto");
}

TEST(PanelText, WrapKeepsEmptyLinesCollapsesBlanksAndNeverBreaksWords) {
    FixedMetric m; // 5 pixels per byte at size 10
    using V = std::vector<std::string>;
    EXPECT_EQ(wrapText(m, "um\n\ndois", 100, 10), (V{"um", "", "dois"}));
    EXPECT_EQ(wrapText(m, "um\n", 100, 10), (V{"um"}));
    EXPECT_EQ(wrapText(m, "   um    dois  ", 100, 10), (V{"um dois"}));
    EXPECT_EQ(wrapText(m, "aaaa bbbb cccc", 45, 10), (V{"aaaa bbbb", "cccc"}));
    EXPECT_EQ(wrapText(m, "x comprido_demais y", 20, 10), (V{"x", "comprido_demais", "y"}));
}

TEST(PanelText, RankOrderIsStable) {
    std::vector<RankedMatch> m{{2, 0}, {0, 1}, {2, 2}, {1, 3}};
    orderByRank(m);
    EXPECT_EQ(m, (std::vector<RankedMatch>{{0, 1}, {1, 3}, {2, 0}, {2, 2}}));
}

TEST(PanelText, SelectedEntitiesSkipOtherObjects) {
    Editor ed;
    Entity e;
    e.type = EntLine;
    e.vertices = {{0, 0, 0}, {1, 1, 0}};
    ed.doc.entities.push_back(e);
    const int32_t id = ed.doc.entities[0].id;
    ed.selection = {id, 99999};
    const std::vector<Entity*> got = ed.selectedEntities();
    ASSERT_EQ(got.size(), id != 0 ? 1u : 0u);
    ed.selection = {99999};
    EXPECT_TRUE(ed.selectedEntities().empty());
}

TEST(PanelText, ShortDescriptionsAreNeverCut) {
    FixedMetric m;
    EXPECT_EQ(shortenToWidth(m, "abcd", 1, 10, "...", 5, 4), "abcd");
    EXPECT_EQ(shortenToWidth(m, "abcdefghij", 1000, 10, "...", 5, 4), "abcdefghij");
}

// A label wider than its room comes back inside it, the start of the label and then its marker,
// whatever the step: a step shorter than the marker once made the label longer instead (the
// right panel's "atalhos:" line ran past the screen's edge). A label that already ends in the
// marker (the last line of a wrap) keeps one marker.
TEST(PanelText, ALabelCutShortFitsItsRoomAndEndsInItsMarker) {
    FixedMetric m; // 5 pixels per byte at size 10
    const std::string shortcuts = "atalhos: DS DSETTINGS CONFIG OPCOES OPTIONS OP";
    const struct Case {
        std::string text, marker;
        size_t step, minBytes;
        double room;
        const char* shown;
    } cases[] = {
        {shortcuts, "...", 1, 3, 157, "atalhos: DS DSETTINGS CONFIG..."},
        {shortcuts, "..", 1, 2, 157, "atalhos: DS DSETTINGS CONFIG .."},
        {shortcuts, "..", 2, 2, 157, "atalhos: DS DSETTINGS CONFIG.."},
        {shortcuts, "...", 3, 3, 157, "atalhos: DS DSETTINGS CONFIG..."},
        {shortcuts, "..", 4, 6, 157, "atalhos: DS DSETTINGS CONF.."},
        {shortcuts, "...", 5, 4, 157, "atalhos: DS DSETTINGS CONF..."},
        {"uma linha que continua...", "...", 1, 3, 80, "uma linha que..."},
        {shortcuts, "...", 1, 3, 10, "..."},
    };
    for (const Case& c : cases) {
        const std::string shown = shortenToWidth(m, c.text, c.room, 10, c.marker, c.step, c.minBytes);
        EXPECT_EQ(shown, c.shown) << c.step << " " << c.marker;
        if (shown.size() > c.minBytes + 1) {
            EXPECT_LE(m.textWidth(shown, 10), c.room) << shown;
        }
    }
}

// Whatever the text, room, step and marker, a shortened valid UTF-8 label stays valid UTF-8.
TEST(PanelText, ShorteningNeverSplitsACharacter) {
    FixedMetric m;
    std::mt19937 rng(26);
    const std::vector<std::string> pieces{"a", "Z", " ", "\xC3\xA7", "\xC3\xA3", "\xE2\x82\xAC", "\xF0\x9F\x98\x80"};
    for (int round = 0; round < 3000; ++round) {
        std::string text;
        const int n = int(rng() % 30);
        for (int i = 0; i < n; ++i) text += pieces[rng() % pieces.size()];
        const double room = double(rng() % 200);
        const size_t step = 1 + rng() % 6;
        const size_t minBytes = rng() % 6;
        const std::string marker = rng() % 2 ? "..." : "..";
        const std::string out = shortenToWidth(m, text, room, 10, marker, step, minBytes);
        EXPECT_EQ(ensureUtf8(out), out) << text;
        EXPECT_LE(utf8Boundary(text, rng() % 40), text.size());
        const size_t cut = utf8Boundary(text, rng() % 40);
        const std::string head = text.substr(0, cut);
        EXPECT_EQ(ensureUtf8(head), head);
    }
}

} // namespace
} // namespace kz::test
