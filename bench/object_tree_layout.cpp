// The Toolspace's object tree of a large drawing (1,000 alignments, 100 surfaces, 100,000 COGO
// points in five groups, every list node open) laid out and drawn into a recording painter.
// Aim: under 5 ms; the panel cache redraws it only when its stamp changes.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
#include "core/paint/painter.h"
#include "core/paint/recording_painter.h"
#include "core/paint/null_painter.h"
#include "core/ui/toolspace/toolspace_state.h"

namespace {

using FixedMetric = kz::NullPainter;

// Built through a buffer: GCC 12 misreads prefix + to_string at -O3 (-Wrestrict).
std::string numbered(const char* prefix, int n) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "%s%d", prefix, n);
    return buf;
}

void ObjectTreeLayout(benchmark::State& state) {
    auto ed = std::make_unique<kz::Editor>();
    ed->windowWidth = 1600;
    ed->windowHeight = 900;
    ed->panel = true;
    ed->layout.toolspaceTab = 1;
    kz::Document& doc = ed->doc;
    for (int i = 0; i < 100000; ++i) {
        kz::CogoPoint p;
        p.number = i + 1;
        p.easting = i % 1000;
        p.northing = i / 1000;
        doc.points.push_back(p);
    }
    for (int g = 0; g < 5; ++g) {
        kz::PointGroup group;
        group.name = numbered("G", g);
        group.numberRanges = std::to_string(g * 20000 + 1) + "-" + std::to_string(g * 20000 + 20000);
        doc.pointGroups.push_back(group);
    }
    for (int i = 0; i < 100; ++i) {
        kz::Surface s;
        s.name = numbered("S", i);
        doc.surfaces.push_back(s);
    }
    for (int i = 0; i < 1000; ++i) {
        kz::Alignment a;
        a.name = numbered("EIXO-", i);
        doc.alignments.push_back(a);
    }
    ed->toolspace->objectTreeExpanded = {"pts", "sup", "aln", "cfg", "est", "pst"};
    FixedMetric metric;
    for (auto _ : state) {
        kz::RecPainter rec(metric);
        ed->hitRegions.clear();
        ed->drawToolspace(rec);
        benchmark::DoNotOptimize(rec.ops().size());
    }
}
BENCHMARK(ObjectTreeLayout)->Unit(benchmark::kMillisecond);

} // namespace
