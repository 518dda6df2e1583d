// Selecting a drawing the program keeps up to date from others (a profile sheet, a section sheet,
// a volume table, a mass-haul diagram with its table) highlights it within its own box: every
// call the selection, or the pointer over it, adds to the model view lies within the box of the
// drawing's group on the screen grown by the reach of its pen.
#include <set>
#include <string>
#include <vector>

#include "core/document/model/extents.h"
#include "support/selection_paint.h"
#include "tests/design/corridor/terrain_site.h"

namespace kztest {
namespace {

using SelectedOutputs = TerrainSite;

TEST_F(SelectedOutputs, EachHighlightStaysOnItsDrawing) {
    site(); // draws the profile sheet
    sections();
    volumeTable();
    answer({"BRUCKNER", "", "300,-600"});
    paint();
    ed->windowWidth = 1400;
    ed->windowHeight = 900;
    // Each drawing by the start of the layers it draws on: the objects of its group, or those
    // on its layers when it draws none.
    for (const std::string prefix : {"PRF-", "SEC-", "VOL-", "BRUCKNER"}) {
        SCOPED_TRACE(prefix);
        int32_t group = -1;
        for (const kz::Entity& e : ed->doc.entities.items())
            if (e.layer.rfind(prefix, 0) == 0 && group < 0) group = e.group;
        ASSERT_GE(group, 0) << "nothing drawn";
        const auto member = [&](const kz::Entity& e) {
            return group != 0 ? e.group == group : e.layer.rfind(prefix, 0) == 0;
        };
        std::set<int32_t> ids;
        kz::Box box;
        int32_t hovered = 0;
        for (const kz::Entity& e : ed->doc.entities.items())
            if (member(e)) {
                ids.insert(e.id);
                box.add(kz::entityExtents(e));
                if (hovered == 0 || e.type == kz::EntHatch) hovered = e.id;
            }
        for (const double part : {1.0, 0.3}) {
            const double w = box.xmax - box.xmin, h = box.ymax - box.ymin;
            ed->zoomToBox(box.xmin + 0.3 * (1 - part) * w, box.ymin + 0.3 * (1 - part) * h,
                          box.xmin + 0.3 * (1 - part) * w + part * w, box.ymin + 0.3 * (1 - part) * h + part * h);
            ed->selection.clear();
            ed->hoverId = 0;
            const std::vector<DrawnCall> plain = viewCalls(*ed);
            ed->selection = ids;
            ed->hoverId = hovered;
            const std::vector<DrawnCall> added = addedCalls(viewCalls(*ed), plain);
            EXPECT_GT(added.size(), 5u);
            const kz::Vec2 a = ed->worldToScreen({box.xmin, box.ymax}), b = ed->worldToScreen({box.xmax, box.ymin});
            EXPECT_EQ(pointsOffBox(added, a, b, "zoomed to " + std::to_string(part) + ": "), 0u)
                << "zoomed to " << part;
        }
    }
}

} // namespace
} // namespace kztest
