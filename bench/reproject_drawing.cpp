// Reprojecting a whole drawing from one UTM zone to the next: a million entities (lines,
// polylines, arcs that take a refit, texts that take the convergence) and a hundred thousand COGO
// points, with the undo checkpoint the change takes. Each run goes the other way, so the drawing
// stays where it is.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "core/commands/coords/apply_crs.h"
#include "core/coords/crs_def.h"
#include "core/document/editor/editor.h"
#include "core/document/editor/undo_snapshot.h"
#include "core/document/model/document.h"
#include "core/document/model/drawing_crs.h"
#include "core/host/process_state.h"

namespace {

void fillDrawing(kz::Editor& ed, int64_t entities, int64_t points) {
    ed.doc.entities.reserve(size_t(entities));
    for (int64_t i = 0; i < entities; ++i) {
        const double x = 300000.0 + double(i % 1000) * 60.0, y = 7350000.0 + double(i / 1000) * 60.0;
        kz::Entity e;
        e.id = int32_t(i + 1);
        switch (i % 10) {
        case 0:
            e.type = kz::EntArc;
            e.vertices = {{x, y, 0}};
            e.radius = 20;
            e.angle1 = 0.3;
            e.angle2 = 2.1;
            break;
        case 1:
            e.type = kz::EntText;
            e.vertices = {{x, y, 0}};
            e.text = "LOTE";
            e.height = 2;
            break;
        case 2:
            e.type = kz::EntPolyline;
            e.vertices = {{x, y, 0}, {x + 10, y, 0}, {x + 10, y + 10, 0}, {x, y + 10, 0}};
            e.closed = true;
            break;
        default:
            e.type = kz::EntLine;
            e.vertices = {{x, y, 0}, {x + 25, y + 15, 0}};
            break;
        }
        ed.doc.entities.push_back(std::move(e));
    }
    for (int64_t i = 0; i < points; ++i) {
        kz::CogoPoint p;
        p.number = int32_t(i + 1);
        p.id = int32_t(entities + i + 1);
        p.easting = 301000.0 + double(i % 300) * 190.0;
        p.northing = 7351000.0 + double(i / 300) * 170.0;
        p.elevation = 800;
        ed.doc.points.push_back(p);
    }
    ed.doc.nextId = int32_t(entities + points + 1);
}

void BM_ReprojectDrawing(benchmark::State& state) {
    kz::resetProcessState();
    kz::CrsDef zone23, zone24;
    kz::crsFromEpsg(31983, zone23);
    kz::crsFromEpsg(31984, zone24);
    kz::Editor ed;
    fillDrawing(ed, state.range(0), state.range(1));
    kz::setDrawingCrs(ed.doc, zone23);
    ed.pushUndo();
    bool forth = true;
    for (auto _ : state) {
        kz::applyDrawingCrs(ed, forth ? zone23 : zone24, forth ? zone24 : zone23, true);
        forth = !forth;
        state.PauseTiming();
        ed.undoStack.clear(); // keeps the snapshots of earlier runs from piling up
        ed.pushUndo();
        state.ResumeTiming();
    }
    state.counters["zone"] = double(kz::drawingCrs(ed.doc).zone);
    kz::resetProcessState();
}

// Entities, COGO points.
BENCHMARK(BM_ReprojectDrawing)->Args({1000000, 100000})->Unit(benchmark::kMillisecond);

} // namespace
