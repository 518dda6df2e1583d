// A platform section cell's width label and its axis cut or fill mark, drawn by both screen
// painters at the sizes of a 1:500 and a 1:1000 sheet: they were placed at fixed places and ran
// into each other ("20,00C -3,10"); placed now by their measured boxes, in every cell the ink
// either painter leaves of one shares no pixel with the ink of the other. With KZ_SHOT_DIR set,
// the whole program's frame over the middle cell is written there as a PNG per painter,
// scale and window size, to be looked at.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/document/model/document.h"
#include "core/document/model/extents.h"
#include "core/document/view/draw_entity.h"
#include "core/exchange/png/png_writer.h"
#include "core/io/files/atomic_write.h"
#include "design/platform/platform_reports_fixture.h"
#include "screen_rig.h"

namespace kz::test {
namespace {

class SectionCellLabels : public kztest::PlatformReportSession {};

// The pixels of the frame that differ from white by more than a quarter of the range in any
// channel: the ink, its antialiased fringe's faintest pixels left out.
std::vector<char> inkOf(ScreenRig& rig, int width, int height) {
    std::vector<char> ink(size_t(width) * size_t(height), 0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const uint32_t c = rig.rgb(x, y);
            int most = 0;
            for (int s = 0; s < 24; s += 8) most = std::max(most, 255 - int((c >> s) & 0xFF));
            ink[size_t(y) * size_t(width) + size_t(x)] = most > 64;
        }
    return ink;
}

TEST_F(SectionCellLabels, TheWidthAndTheAxisMarkShareNoPixelOnEitherPainter) {
    const char* shots = std::getenv("KZ_SHOT_DIR");
    std::vector<std::unique_ptr<ScreenRig>> rigs;
    rigs.push_back(std::make_unique<GdipRig>());
    rigs.push_back(std::make_unique<D2DRig>());
    int compared = 0;
    for (int32_t scale : {500, 1000}) {
        // Texts 2,5 mm high on the sheet, the sheet shown at 100 % (96 pixels an inch), each scale
        // on a drawing of its own.
        if (scale != 500) {
            TearDown();
            SetUp();
        }
        params.txtH = 2.5 * scale / 1000.0;
        params.secInt = 10;
        build();
        // The texts of each section cell.
        std::map<int32_t, std::vector<const Entity*>> cells;
        for (const Entity& e : ed->doc.entities.items()) {
            const auto g = ed->doc.groups.find(e.group);
            if (e.type == EntText && g != ed->doc.groups.end() && g->second.rfind("Secao ", 0) == 0)
                cells[e.group].push_back(&e);
        }
        // Every cell with a cut or fill height at its axis, its width label beside it.
        struct Cell {
            const Entity *mark = nullptr, *width = nullptr;
            Box box;
        };
        std::vector<Cell> found;
        for (const auto& [group, texts] : cells) {
            Cell c;
            for (const Entity* t : texts) {
                if (t->text.rfind("C ", 0) == 0 || t->text.rfind("A +", 0) == 0) c.mark = t;
                // The width: a number with two decimals and nothing else, 0.8 of the text height.
                if (std::fabs(t->height - 0.8 * params.txtH) < 1e-9 && t->text.find(',') != std::string::npos &&
                    t->text.find(' ') == std::string::npos)
                    c.width = t;
            }
            if (!c.mark || !c.width) continue;
            for (const Entity& e : ed->doc.entities.items())
                if (e.group == group) c.box.add(entityExtents(e));
            found.push_back(c);
        }
        ASSERT_GE(found.size(), 2u) << "cells with an axis mark at 1:" << scale;
        for (const auto& [w, h] : {std::pair{1600, 1000}, {1366, 768}}) {
            ed->windowWidth = w;
            ed->windowHeight = h;
            ed->viewScale = 1000.0 / scale * 96 / 25.4;
            for (const std::unique_ptr<ScreenRig>& rig : rigs) {
                SCOPED_TRACE(std::string(rig->name()) + " 1:" + std::to_string(scale) + " " + std::to_string(w));
                if (const std::string why = rig->unavailable(); !why.empty()) {
                    std::printf("%s: %s\n", rig->name(), why.c_str());
                    continue;
                }
                rig->resize(w, h);
                for (const Cell& cell : found) {
                    ed->viewCenter = {(cell.box.xmin + cell.box.xmax) / 2, (cell.box.ymin + cell.box.ymax) / 2};
                    ed->markChanged(Change::Shown);
                    auto alone = [&](const Entity& e) {
                        EXPECT_TRUE(rig->frame([&](Painter& p) {
                            p.clear(0xFFFFFFFFu);
                            drawEntity(*ed, p, e, 0xFF000000u, 1);
                        }));
                        return inkOf(*rig, w, h);
                    };
                    const std::vector<char> a = alone(*cell.mark), b = alone(*cell.width);
                    size_t inkA = 0, inkB = 0, shared = 0;
                    for (size_t i = 0; i < a.size(); ++i) {
                        inkA += a[i];
                        inkB += b[i];
                        shared += a[i] && b[i];
                    }
                    EXPECT_GT(inkA, 10u) << cell.mark->text;
                    EXPECT_GT(inkB, 10u) << cell.width->text;
                    EXPECT_EQ(shared, 0u) << "\"" << cell.mark->text << "\" and \"" << cell.width->text
                                          << "\" share pixels";
                    std::printf("%s 1:%d %dx%d: \"%s\" %zu px, \"%s\" %zu px, shared %zu\n", rig->name(), scale, w,
                                h, cell.mark->text.c_str(), inkA, cell.width->text.c_str(), inkB, shared);
                    ++compared;
                    // The program's whole frame over the middle cell (deep in cut on this terrain).
                    if (!shots || &cell != &found[found.size() / 2]) continue;
                    ASSERT_TRUE(rig->frame([&](Painter& p) { ed->paint(p); }));
                    std::vector<uint32_t> pixels(size_t(w) * size_t(h));
                    for (int y = 0; y < h; ++y)
                        for (int x = 0; x < w; ++x)
                            pixels[size_t(y) * size_t(w) + size_t(x)] = 0xFF000000u | rig->rgb(x, y);
                    const std::string path = std::string(shots) + "\\cell-" +
                        (std::string(rig->name()) == "GDI+" ? "gdip" : "d2d") + "-1_" + std::to_string(scale) + "-" +
                        std::to_string(w) + ".png";
                    const std::vector<uint8_t> png = encodePng(pixels.data(), w, h, false);
                    std::string error;
                    EXPECT_TRUE(writeFileAtomically(path, std::string(png.begin(), png.end()), error)) << error;
                }
            }
        }
    }
    EXPECT_GT(compared, 0);
}

} // namespace
} // namespace kz::test
