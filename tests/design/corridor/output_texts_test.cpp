// The tables drawn from a corridor (QUADROCORREDOR's volumes, NOTASERVICO's service note): no text
// of one meets another, each by its drawn rectangle, at the drawing's text height and at large ones.
#include <string>
#include <vector>

#include "support/label_overlaps.h"
#include "tests/design/corridor/terrain_site.h"

namespace kztest {
namespace {

class CorridorOutputTexts : public TerrainSite {};

TEST_F(CorridorOutputTexts, EveryTextOfTheTablesStandsApart) {
    struct Output {
        const char* what;
        std::vector<std::string> lines;
    };
    const Output outputs[] = {{"corridor volumes", {"QUADROCORREDOR", "300,-600"}},
                              {"service note", {"NOTASERVICO", "", "", "", "", "", "", "300,-600", ""}}};
    for (double height : {0.0, 5.0, 20.0})
        for (const Output& o : outputs) {
            SCOPED_TRACE(std::string(o.what) + " at text height " + std::to_string(height));
            SetUp();
            site();
            if (height > 0) ed->doc.labelHeight = height;
            const int32_t first = ed->doc.nextId;
            answer(o.lines);
            std::vector<kz::Entity> texts;
            for (const kz::Entity& e : ed->doc.entities.items())
                if (e.id >= first && e.type == kz::EntText) texts.push_back(e);
            ASSERT_GE(texts.size(), 50u);
            const std::vector<std::string> covering = textsCovering(texts);
            EXPECT_TRUE(covering.empty()) << covering.size() << " pairs, first " << covering.front();
        }
}

} // namespace
} // namespace kztest
