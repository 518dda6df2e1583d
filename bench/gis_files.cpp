// The GIS files at size. Aims: EXPSHP and EXPGEOJSON of 1,000,000 polylines under 3 s each,
// IMPSHP of 1,000,000 polygons (about 300 MB with the drawing's companions) under 4 s,
// MEMORIALLOTES of 5,000 lots under 2 s.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
#include "core/exchange/shp/shp_read.h"
#include "core/lots/gis_export.h"
#include "core/lots/lot_memorials.h"
#include "core/lots/lot_records.h"

namespace {

// Times shapefile and GeoJSON export, shapefile import and lot memorial text on synthetic drawings
// of equal rectangular lots. fillPolylines builds every drawing, with lot records attached only
// when the memorials need them. Setup happens ahead of each timing loop; the import benchmark also
// writes its own input there, so it does not depend on the export benchmarks having run. The files
// go to a shared folder under the system's temporary directory.
const std::filesystem::path kFolder = std::filesystem::temp_directory_path() / "kz_bench_gis";

// n closed four-vertex polylines of 12 m by 30 m in UTM 23S.
void fillPolylines(kz::Editor& ed, int n, bool records) {
    ed.doc.utmZone = 23;
    ed.doc.utmSouth = true;
    ed.doc.entities.reserve(size_t(n));
    for (int i = 0; i < n; ++i) {
        // Lots fill rows of 1000 and touch their neighbours: i = 1234 is column 234 of row 1, with
        // its corner at x = 302808, y = 7400030.
        const double x = 300000 + (i % 1000) * 12, y = 7400000 + (i / 1000) * 30;
        kz::Entity e = kz::makeEntity(kz::EntPolyline, "LOTES");
        // The flag supplies the fourth side, so the first vertex is not repeated.
        e.closed = true;
        e.vertices = {{x, y, 0}, {x + 12, y, 0}, {x + 12, y + 30, 0}, {x, y + 30, 0}};
        // The entity is moved into the drawing, so its id is taken from the stored one.
        const int32_t id = ed.doc.addEntity(std::move(e)).id;
        if (records) {
            std::string lot = std::to_string(i + 1);
            lot.insert(0, 1, 'L');
            // The record is keyed by entity id and repeats the size and corners of the polyline;
            // the two must agree if the geometry above changes.
            ed.doc.meta[kz::lotRecordKey(id)] =
                kz::lotRecordText("Q1", lot, 12, 30, {{x, y}, {x + 12, y}, {x + 12, y + 30}, {x, y + 30}});
        }
    }
}

void ExportShapefileOfAMillionPolylines(benchmark::State& state) {
    std::filesystem::create_directories(kFolder);
    kz::Editor ed;
    fillPolylines(ed, 1000000, false);
    for (auto _ : state) {
        int32_t a = 0, b = 0, c = 0;
        std::string error;
        kz::writeShapefiles(ed, (kFolder / "million.shp").string(), a, b, c, error, nullptr);
    }
}
// A single pass, as each one writes the full million features to disk.
BENCHMARK(ExportShapefileOfAMillionPolylines)->Unit(benchmark::kMillisecond)->Iterations(1);

void ExportGeoJsonOfAMillionPolylines(benchmark::State& state) {
    std::filesystem::create_directories(kFolder);
    kz::Editor ed;
    fillPolylines(ed, 1000000, false);
    for (auto _ : state) {
        int32_t n = 0;
        std::string error;
        kz::writeGeoJSON(ed, (kFolder / "million.geojson").string(), n, error, nullptr);
    }
}
BENCHMARK(ExportGeoJsonOfAMillionPolylines)->Unit(benchmark::kMillisecond)->Iterations(1);

void ImportShapefileOfAMillionPolygons(benchmark::State& state) {
    std::filesystem::create_directories(kFolder);
    {
        // The inner scope frees this million-entity drawing before the import is timed.
        kz::Editor ed;
        fillPolylines(ed, 1000000, false);
        int32_t a = 0, b = 0, c = 0;
        std::string error;
        kz::writeShapefiles(ed, (kFolder / "import.shp").string(), a, b, c, error, nullptr);
    }
    for (auto _ : state) {
        kz::Document doc;
        kz::ShpImport read;
        std::string error;
        // The exporter was given import.shp, but the closed polylines are read back from the file
        // with the _poligonos suffix, so this name must follow the exporter's naming.
        kz::parseShpFile(doc, (kFolder / "import_poligonos.shp").string(), read, error);
        // Import is two steps, parsing into read and then moving that result into the document.
        // Both are timed, and read is spent afterwards.
        kz::applyShp(doc, std::move(read));
    }
}
BENCHMARK(ImportShapefileOfAMillionPolygons)->Unit(benchmark::kMillisecond)->Iterations(1);

void MemorialsOfFiveThousandLots(benchmark::State& state) {
    kz::Editor ed;
    // Records are requested here because the memorials describe lots.
    fillPolylines(ed, 5000, true);
    std::vector<int32_t> ids;
    for (const kz::Entity& e : ed.doc.entities.items()) ids.push_back(e.id);
    // Ids were gathered beforehand, so only the text generation is timed.
    for (auto _ : state) benchmark::DoNotOptimize(kz::lotMemorialsText(ed, ids, "01/01/2027"));
}
BENCHMARK(MemorialsOfFiveThousandLots)->Unit(benchmark::kMillisecond);

} // namespace
