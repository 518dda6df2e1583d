// The picture under the drawing: a 1920 x 1080 underlay of about 160 ready tiles with two
// visible orthophotos over them (target under 12 ms) and the same at 3840 x 2160 (under 40 ms);
// and an area download of 400 tiles from a host that answers at once, fetched in parallel
// (target under 3 s).
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/commands/ortho/orthophoto_list.h"
#include "core/imagery/base_map_settings.h"
#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
#include "core/exchange/png/png_writer.h"
#include "core/host/host.h"
#include "core/host/process_state.h"
#include "core/imagery/base_map_engine.h"
#include "core/imagery/geo_image_load.h"
#include "core/paint/null_painter.h"

namespace {

std::shared_ptr<kz::GeoImage> photo(double e, double n, int size) {
    auto image = std::make_shared<kz::GeoImage>();
    kz::Raster r;
    r.width = r.height = size;
    r.pixels.assign(size_t(size) * size, 0xC0408060u);
    image->levels.push_back(r);
    image->width = image->height = size;
    const double t[6] = {e, 0.5, 0, n, 0, -0.5};
    for (int i = 0; i < 6; ++i) image->transform[i] = t[i];
    image->crsKind = 2;
    image->zone = 23;
    image->south = true;
    kz::buildPyramid(*image);
    return image;
}

struct Scene {
    std::unique_ptr<kz::Editor> ed = std::make_unique<kz::Editor>();
    std::shared_ptr<kz::BaseMapEngine> engine = std::make_shared<kz::BaseMapEngine>();
};

Scene scene(int width, bool photos = true) {
    kz::resetProcessState();
    Scene s;
    kz::Editor& ed = *s.ed;
    ed.doc.utmZone = 23;
    ed.doc.utmSouth = true;
    ed.viewCenter = {333500, 7394500};
    ed.viewScale = 1.08 * width / 1920; // zoom 17, each tile pixel about 0.65 screen pixels
    ed.baseMaps.engine = s.engine;
    kz::writeBaseMapSettings(ed.doc, {2, 0.8});
    // Every tile the view can want at its zoom (about 110 at 1080 lines, 400 at 2160) and one coarser.
    for (int z = 16; z <= 17; ++z) {
        const int n = 1 << z;
        const double x = (-46.633 + 180) / 360 * n, y = 0.5673 * n;
        for (int ty = int(y) - 14; ty <= int(y) + 14; ++ty)
            for (int tx = int(x) - 20; tx <= int(x) + 20; ++tx) {
                kz::BaseMapTile t;
                t.state = kz::BaseMapTile::kReady;
                t.pixels.assign(65536, 0xFF336699u);
                s.engine->putTile(kz::tileKey(2, z, tx, ty), std::move(t));
            }
    }
    std::vector<kz::OrthophotoRef> list;
    for (int i = 0; i < 2; ++i) {
        const std::string path = "C:/fotos/quadra" + std::to_string(i) + ".tif";
        s.engine->orthophotos.publish(*s.engine, path, photo(333000 + 300 * i, 7395000, 2048));
        list.push_back({path, 0.7, true});
    }
    if (photos) kz::writeOrthophotoList(ed.doc, list);
    return s;
}

// moved: the view steps three pixels right and back each time, so that the picture is composed
// again; else the view stays and its kept picture is drawn.
void underlay(benchmark::State& state, int width, int height, bool moved, bool photos = true) {
    Scene s = scene(width, photos);
    kz::NullPainter painter;
    int i = 0;
    for (auto _ : state) {
        if (moved) s.ed->viewCenter.x += (i++ % 2 ? -3 : 3) / s.ed->viewScale;
        s.ed->drawBaseMap(painter, 0, 0, width, height);
    }
    state.SetLabel(width < 3000 ? "target < 12 ms" : "target < 40 ms");
}

void BM_Underlay1080(benchmark::State& state) { underlay(state, 1920, 1080, false); }
void BM_Underlay2160(benchmark::State& state) { underlay(state, 3840, 2160, false); }
void BM_Underlay1080Moved(benchmark::State& state) { underlay(state, 1920, 1080, true); }
void BM_Underlay2160Moved(benchmark::State& state) { underlay(state, 3840, 2160, true); }
// Tiles only, as the window benchmark's underlay.
void BM_UnderlayTiles1080Moved(benchmark::State& state) { underlay(state, 1920, 1080, true, false); }
BENCHMARK(BM_Underlay1080)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Underlay2160)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Underlay1080Moved)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Underlay2160Moved)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UnderlayTiles1080Moved)->Unit(benchmark::kMillisecond);

struct InstantHost : kz::Host {
    std::string tile;
    bool httpGet(const std::string&, const std::vector<std::string>&, std::string& response, std::string&,
                 int& status) override {
        status = 200;
        response += tile;
        return true;
    }
};

void BM_DownloadArea400(benchmark::State& state) {
    InstantHost host;
    std::vector<uint32_t> px(65536, 0xFF336699u);
    const std::vector<uint8_t> png = kz::encodePng(px.data(), 256, 256, false);
    host.tile.assign(png.begin(), png.end());
    kz::BaseMapEngineOptions options;
    options.workers = 0;
    kz::BaseMapEngine engine(&host, "", options);
    for (auto _ : state) {
        kz::Raster image;
        std::string message;
        int got = 0;
        // 5000 x 5000 pixels at their own zoom need about 400 tiles.
        engine.downloadArea(1, 23, true, 320000, 7380000, 340000, 7400000, 5000, 5000, image, message, &got);
        benchmark::DoNotOptimize(image.pixels.data());
        state.counters["tiles"] = got;
    }
}
BENCHMARK(BM_DownloadArea400)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace
