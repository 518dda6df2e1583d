// Importing a KML of 100,000 point placemarks (about 80 MB) should take under 2 s and no longer
// than `ogr2ogr -f GeoJSON` of the same file (Debian gdal-bin; without it its run reports that it
// was skipped); exporting a surface of 5,000,000 contour vertices under 5 s.
#include <benchmark/benchmark.h>

#include "bench/bench_files.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/document/model/document.h"
#include "core/exchange/exchange_readers.h"
#include "core/exchange/exchange_writers.h"

namespace fs = std::filesystem;

namespace {

const fs::path& benchDir() {
    // Made on the first call and kept for the whole process, so every run in this program shares
    // one folder.
    static const fs::path dir = kzbench::benchFolder("kml");
    return dir;
}

// Placemarks as virtual globes write them: a name, a description, a style, extended data and a
// point, some 800 bytes each with their blanks.
const std::string& pointsFile() {
    // The initializer runs once, on the first call; later calls return the stored path. The import
    // and ogr2ogr therefore read the same file, and the stream is closed when the lambda ends,
    // before any caller sees the path.
    static const std::string path = [] {
        const fs::path p = benchDir() / "pontos_100k.kml";
        std::ofstream out(p, std::ios::binary);
        out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<kml xmlns=\"http://www.opengis.net/kml/2.2\">\n<Document>\n"
               "<Style id=\"pt\"><IconStyle><color>ff0000ff</color></IconStyle></Style>\n<Folder><name>Pontos</name>\n";
        char pm[1200];
        for (int i = 1; i <= 100000; ++i) {
            // Points lie on a lattice 400 wide with steps of 1e-4 degree: i = 401 gives column 1,
            // row 1, so -47.8999, -15.7999; the last, i = 100000, gives column 0, row 250, so
            // -47.9, -15.775.
            const double lon = -47.9 + (i % 400) * 1e-4, lat = -15.8 + (i / 400) * 1e-4;
            // The height takes i % 97 before the half, so it cycles from 800 to 848. Output longer
            // than the buffer would be cut, so a longer template needs a larger pm.
            std::snprintf(pm, sizeof pm,
                          "  <Placemark>\n    <name>%d</name>\n    <description>marco de divisa numero %d, "
                          "levantado com receptor GNSS em modo RTK</description>\n    <styleUrl>#pt</styleUrl>\n"
                          "    <ExtendedData>\n      <Data name=\"E\"><value>%.3f</value></Data>\n"
                          "      <Data name=\"N\"><value>%.3f</value></Data>\n      <Data name=\"Z\"><value>%.3f</value></Data>\n"
                          "      <Data name=\"Descricao\"><value>MC</value></Data>\n    </ExtendedData>\n"
                          "    <LookAt><longitude>%.9f</longitude><latitude>%.9f</latitude><range>150</range></LookAt>\n"
                          "    <Point>\n      <altitudeMode>clampToGround</altitudeMode>\n"
                          "      <coordinates>%.9f,%.9f,%.3f</coordinates>\n    </Point>\n  </Placemark>\n",
                          i, i, 190000.0 + i, 8250000.0 + i, 800 + i % 97 * 0.5, lon, lat, lon, lat, 800 + i % 97 * 0.5);
            out << pm;
        }
        out << "</Folder>\n</Document>\n</kml>\n";
        return kzbench::utf8(p);
    }();
    return path;
}

void BM_ImportKml100k(benchmark::State& state) {
    for (auto _ : state) {
        // Document and result are new in each pass, so the count of 100000 checks that pass alone.
        kz::Document doc;
        kz::ExchangeImportResult r;
        std::string error;
        if (!kz::readKML(doc, pointsFile(), r, error) || r.points != 100000) state.SkipWithError(error.c_str());
    }
    state.counters["MB"] = double(fs::file_size(pointsFile())) / (1 << 20);
}

void BM_Ogr2ogrGeoJson(benchmark::State& state) {
    if (std::system("ogr2ogr --version >/dev/null 2>&1") != 0) {
        state.SkipWithError("ogr2ogr is not installed (Debian package gdal-bin)");
        // Leaves before the loop, so neither the path nor the command is built.
        return;
    }
    const std::string out = kzbench::utf8(benchDir() / "pontos.geojson");
    const std::string command = "ogr2ogr -f GeoJSON '" + out + "' '" + pointsFile() + "' >/dev/null 2>&1";
    for (auto _ : state) {
        // The GeoJSON driver does not overwrite an existing file; removing one that is absent is
        // harmless.
        fs::remove(out);
        if (std::system(command.c_str()) != 0) state.SkipWithError("ogr2ogr failed");
    }
}

void BM_ExportContours5M(benchmark::State& state) {
    kz::Document doc;
    // KML stores longitude and latitude, so these metric coordinates need a zone.
    doc.utmZone = 23;
    kz::Surface s;
    s.name = "TN";
    // 20,000 lines of 250 vertices: every vertex is written (no thinning below 4,000).
    for (int line = 0; line < 20000; ++line) {
        kz::Contour c;
        c.level = 800 + line * 0.01;
        c.major = line % 5 == 0;
        for (int k = 0; k < 250; ++k) c.points.push_back({190000.0 + k * 2, 8250000.0 + line * 0.5 + std::sin(k * 0.1)});
        s.contours.push_back(std::move(c));
    }
    doc.surfaces.push_back(std::move(s));
    const std::string out = kzbench::utf8(benchDir() / "curvas.kml");
    // The drawing is built once above, so the timing covers only the writing, over the same output
    // file each pass.
    for (auto _ : state) {
        std::string error;
        if (!kz::writeKML(doc, out, error)) state.SkipWithError(error.c_str());
    }
}

} // namespace

BENCHMARK(BM_ImportKml100k)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
// Wall time matters here: the work happens in a child process, which this process's CPU time would
// miss.
BENCHMARK(BM_Ogr2ogrGeoJson)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_ExportContours5M)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();
