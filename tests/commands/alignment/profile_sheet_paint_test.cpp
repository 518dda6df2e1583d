// Selecting a drawn profile sheet highlights it on the sheet: every call the selection adds to
// the model view and to the marks on its objects, a stroke with the mitres of its joins, lies
// within the sheet's box on the screen grown by the reach of the pen it is drawn with.
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "core/commands/alignment/alignment_commands.h"
#include "core/document/model/document.h"
#include "core/document/model/extents.h"
#include "support/selection_paint.h"
#include "tests/commands/alignment/alignment_fixture.h"

namespace kztest {
namespace {

using ProfileSheetPaint = AlignmentSession;

// The cut and fill of a profile is one loop per step of the terrain: highlighted loop by loop,
// those steps became on the screen slivers and loops there and back, whose joins a wide pen
// mitres far off the line (spikes), and a turn back without end (a line across the view: the
// mitre tip of one lay 2e300 pixels off the sheet).
TEST_F(ProfileSheetPaint, TheHighlightOfASelectedOrHoveredSheetStaysOnIt) {
    makeAlignment({{0, 0}, {200, 30}, {400, 0}});
    const kz::Surface& s =
        addPlane("TN", -10, -50, 300, 80, [](double x, double y) { return 800 + 0.05 * x + 0.02 * y; });
    kz::Alignment& al = ed->doc.alignments[0];
    al.pvis = {{0, 801, 0}, {150, 812, 80}, {300, 790, 60}, {400, 805, 0}};
    al.profileExtendBefore = 20;
    al.profileExtendAfter = 20;
    al.startSlopeLength = 10;
    al.startSlopeElevation = 795;
    al.profileMarks.push_back({120, "PV"});
    ASSERT_TRUE(kz::drawProfile(*ed, 0, s, {100, 500}, 0));
    ed->windowWidth = 1400;
    ed->windowHeight = 900;
    std::set<int32_t> sheet;
    kz::Box box;
    std::vector<int32_t> hatches; // the cut, then the fill
    for (const kz::Entity& e : ed->doc.entities)
        if (e.group != 0) {
            sheet.insert(e.id);
            box.add(kz::entityExtents(e));
            if (e.type == kz::EntHatch) hatches.push_back(e.id);
        }
    ASSERT_EQ(hatches.size(), 2u) << "the sheet shows cut and fill";

    const struct Case {
        const char* what;
        double x0, y0, x1, y1; // the part of the sheet's box in view
        bool selected;
        int hovered; // the hatch under the pointer, -1 none
    } cases[] = {
        {"the whole sheet selected", 0, 0, 1, 1, true, -1},
        {"the whole sheet selected, its fill under the pointer", 0, 0, 1, 1, true, 1},
        {"the cut hovered", 0, 0, 1, 1, false, 0},
        {"the fill hovered", 0, 0, 1, 1, false, 1},
        {"a part of the sheet selected", 0.3, 0.2, 0.55, 0.6, true, -1},
        {"the sheet far off, selected", -2, -2, 3, 3, true, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const double w = box.xmax - box.xmin, h = box.ymax - box.ymin;
        ed->zoomToBox(box.xmin + c.x0 * w, box.ymin + c.y0 * h, box.xmin + c.x1 * w, box.ymin + c.y1 * h);
        ed->selection.clear();
        ed->hoverId = 0;
        const std::vector<DrawnCall> plain = viewCalls(*ed);
        if (c.selected) ed->selection = sheet;
        if (c.hovered >= 0) ed->hoverId = hatches[size_t(c.hovered)];
        const std::vector<DrawnCall> shown = viewCalls(*ed);
        const std::vector<DrawnCall> added = addedCalls(shown, plain);
        ASSERT_GT(added.size(), 10u);
        const kz::Vec2 a = ed->worldToScreen({box.xmin, box.ymax}), b = ed->worldToScreen({box.xmax, box.ymin});
        EXPECT_EQ(pointsOffBox(added, a, b, "the sheet's: "), 0u);
    }
}

} // namespace
} // namespace kztest
