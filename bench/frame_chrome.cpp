// Whole main-window frames of a 1,000,000-entity drawing through a painter that keeps images as
// the screen painters do (the stored view and one image per interface panel, each reused while
// its stamp is unchanged): a frame after the cursor moved, where only the cached panels are
// replayed (aim: under 2 ms for the chrome), and a frame after a pan, which draws the view again.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
#include "core/paint/painter.h"
#include "core/paint/null_painter.h"

namespace {

class CachingPainter : public kz::NullPainter {
public:
    bool beginViewCache(uint64_t stamp) override { return same(-1, stamp); }
    bool beginCache2(uint64_t stamp) override { return same(-2, stamp); }
    bool supportsCache() override { return true; }
    bool beginSlotCache(int index, uint64_t stamp, double, double, double, double) override {
        return same(index, stamp);
    }

private:
    // True when the image of that slot was made for this stamp; otherwise it is made now.
    bool same(int slot, uint64_t stamp) {
        auto [it, added] = stamps.try_emplace(slot, stamp);
        if (added || it->second != stamp) {
            it->second = stamp;
            return false;
        }
        return true;
    }
    std::map<int, uint64_t> stamps;
};

std::unique_ptr<kz::Editor> millionEntities() {
    auto ed = std::make_unique<kz::Editor>();
    ed->windowWidth = 1600;
    ed->windowHeight = 900;
    ed->doc.entities.reserve(1000000);
    for (int i = 0; i < 1000000; ++i) {
        kz::Entity e;
        e.type = kz::EntLine;
        const double x = double(i % 1000) * 3.0, y = double(i / 1000) * 3.0;
        e.vertices = {{x, y, 0}, {x + 2.5, y + 1.5, 0}};
        ed->doc.addEntity(std::move(e));
    }
    ed->zoomExtents();
    return ed;
}

void FrameAfterCursorMove(benchmark::State& state) {
    auto ed = millionEntities();
    CachingPainter painter;
    ed->paint(painter);
    ed->paint(painter);
    int k = 0;
    for (auto _ : state) {
        ed->mouseMove(700 + (k++ % 2), 400);
        ed->paint(painter);
    }
}
BENCHMARK(FrameAfterCursorMove)->Unit(benchmark::kMillisecond);

void FrameAfterPan(benchmark::State& state) {
    auto ed = millionEntities();
    CachingPainter painter;
    ed->paint(painter);
    int k = 0;
    for (auto _ : state) {
        ed->viewCenter.x += (k++ % 2) ? 1.0 : -1.0;
        ed->paint(painter);
    }
}
BENCHMARK(FrameAfterPan)->Unit(benchmark::kMillisecond);

} // namespace
