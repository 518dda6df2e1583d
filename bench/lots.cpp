// The lot commands at size. Aims: VERIFICARLOTES on 20,000 lots under 1 s, TABELALOTES of
// 20,000 lots under 1 s, LOTEAR of one block into 1,000 lots under 1 s.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
#include "core/lots/lot_check.h"
#include "core/lots/lot_division.h"
#include "core/lots/lot_records.h"
#include "core/lots/lot_table.h"

namespace {

// 20,000 lots of 12 m by 30 m in blocks of 20 by 2, each with its record, at UTM coordinates.
std::vector<int32_t> fillLots(kz::Editor& ed) {
    std::vector<int32_t> ids;
    for (int i = 0; i < 20000; ++i) {
        // 500 blocks of 40 lots; k counts the lot within its block, 20 to a row.
        const int block = i / 40, k = i % 40;
        // Blocks measure 240 by 60 m and repeat every 260 and 70 m, which leaves gaps of 20 and 10
        // m between them. Lot i = 1234 is k = 34 of block 30, so x = 501468 and y = 7400100.
        const double x = 500000 + (block % 25) * 260 + (k % 20) * 12, y = 7400000 + (block / 25) * 70 + (k / 20) * 30;
        std::vector<kz::Vec2> ring{{x, y}, {x + 12, y}, {x + 12, y + 30}, {x, y + 30}};
        kz::Entity e = kz::makeEntity(kz::EntPolyline, "LOTES");
        e.closed = true;
        for (kz::Vec2 p : ring) e.vertices.push_back({p.x, p.y, 0});
        // The record below is keyed by this id, so the entity has to be added first.
        const int32_t id = ed.doc.addEntity(std::move(e)).id;
        // Lot numbers restart at 1 in each block: i = 1234 becomes Q30, L35.
        std::string quadra = std::to_string(block), lot = std::to_string(k + 1);
        quadra.insert(0, 1, 'Q');
        lot.insert(0, 1, 'L');
        ed.doc.meta[kz::lotRecordKey(id)] = kz::lotRecordText(quadra, lot, 12, 30, ring);
        ids.push_back(id);
    }
    return ids;
}

void VerifyTwentyThousandLots(benchmark::State& state) {
    kz::Editor ed;
    // Filled once, ahead of the timed loop; all passes check the same drawing.
    fillLots(ed);
    for (auto _ : state) kz::verifyLots(ed);
}
BENCHMARK(VerifyTwentyThousandLots)->Unit(benchmark::kMillisecond);

void TableOfTwentyThousandLots(benchmark::State& state) {
    for (auto _ : state) {
        // Each pass gets a fresh editor, filled off the clock, so no table from an earlier pass is
        // in the drawing.
        state.PauseTiming();
        kz::Editor ed;
        const std::vector<int32_t> ids = fillLots(ed);
        state.ResumeTiming();
        kz::insertLotTable(ed, ids, {490000, 7400000});
    }
}
BENCHMARK(TableOfTwentyThousandLots)->Unit(benchmark::kMillisecond);

void DivideOneBlockIntoThousandLots(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        kz::Editor ed;
        kz::Entity block = kz::makeEntity(kz::EntPolyline, "QUADRAS");
        block.closed = true;
        // 12,000 m by 30 m is 360,000 square metres, which at 360 per lot makes 1,000 lots with 12
        // m of front.
        block.vertices = {{500000, 7400000, 0}, {512000, 7400000, 0}, {512000, 7400030, 0}, {500000, 7400030, 0}};
        const int32_t id = ed.doc.addEntity(std::move(block)).id;
        state.ResumeTiming();
        kz::LotParams p;
        p.area = 360;
        // The two points are the ends of the block's long southern side, the one at y = 7400000.
        kz::divideBlock(ed, id, {500000, 7400000}, {512000, 7400000}, p, "Q1", "L", 1, false, false);
    }
}
BENCHMARK(DivideOneBlockIntoThousandLots)->Unit(benchmark::kMillisecond);

} // namespace
