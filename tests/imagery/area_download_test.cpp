/*
 * Asks BaseMapEngine::downloadArea for pictures of UTM rectangles and checks the image, the
 * message and the number of requests that reached a scripted host. The host answers with
 * one-coloured tiles unless a test sets onGet, so counting pixels of that colour tells how much of
 * the picture was filled. Refused and cancelled requests must not reach the host at all.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <string>

#include "core/imagery/base_map_engine.h"
#include "tests/imagery/scripted_tile_host.h"

namespace kztest {
namespace {

kz::BaseMapEngineOptions local() {
    kz::BaseMapEngineOptions o;
    // With no background workers, the requests the host counts come from downloadArea alone.
    o.workers = 0;
    o.servers.osm = o.servers.esri = "https://127.0.0.1:8443";
    return o;
}

struct Area {
    bool ok = false;
    std::string message;
    // Starts at -1 so that a count that was not written differs from a true 0.
    int downloaded = -1;
    kz::Raster image;
};

Area download(kz::BaseMapEngine& e, int source, int zone, double e0, double n0, double e1, double n1, int w, int h) {
    Area a;
    a.ok = e.downloadArea(source, zone, true, e0, n0, e1, n1, w, h, a.image, a.message, &a.downloaded);
    return a;
}

TEST(AreaDownload, RefusesBadRequestsWithoutAsking) {
    ScriptedTileHost host;
    kz::BaseMapEngine e(&host, "", local());
    EXPECT_EQ(download(e, 0, 23, 0, 0, 100, 100, 64, 64).message, "fonte de mapa invalida");
    EXPECT_EQ(download(e, 10, 23, 0, 0, 100, 100, 64, 64).message, "fonte de mapa invalida");
    EXPECT_EQ(download(e, 1, 0, 0, 0, 100, 100, 64, 64).message, "defina o fuso UTM do desenho (comando UTM)");
    // The cases from here on are a width of 15 pixels, an area of no width (east 100 to 100) and
    // one whose north runs backwards (50 to 10).
    EXPECT_EQ(download(e, 1, 23, 0, 0, 100, 100, 15, 64).message, "area invalida");
    EXPECT_EQ(download(e, 1, 23, 100, 0, 100, 100, 64, 64).message, "area invalida");
    EXPECT_EQ(download(e, 1, 23, 0, 50, 100, 10, 64, 64).message, "area invalida");
    EXPECT_EQ(host.getCount(), 0u);
}

TEST(AreaDownload, PictureOfTheAreaAndItsFailures) {
    ScriptedTileHost host;
    kz::BaseMapEngine e(&host, "", local());
    // São Paulo, zone 23 south: 1 km at 800 pixels.
    Area a = download(e, 1, 23, 333000, 7394000, 334000, 7395000, 800, 600);
    ASSERT_TRUE(a.ok) << a.message;
    EXPECT_EQ(a.message, "");
    EXPECT_EQ(a.downloaded, int(host.getCount()));
    ASSERT_EQ(a.image.width, 800);
    ASSERT_EQ(a.image.height, 600);
    size_t tile = 0;
    // Counts pixels of exactly the tile colour; of 480000 pixels, more than 432000 must have it.
    for (uint32_t p : a.image.pixels) tile += p == 0xFF3366CCu ? 1 : 0;
    EXPECT_GT(tile, a.image.pixels.size() * 9 / 10);
    // Every other tile missing: a partial picture, said so, white where nothing came.
    std::atomic<int> n{0};
    host.onGet = [&](const std::string&) {
        // The counter is raised first, so requests 1, 3, 5 and so on fail and the even ones
        // succeed.
        if (++n % 2) return TileAnswer{false, 0, "", "tempo esgotado na requisicao a 127.0.0.1"};
        return TileAnswer{true, 200, pngTile(256, 0xFF3366CCu), {}};
    };
    a = download(e, 1, 23, 333000, 7394000, 334000, 7395000, 800, 600);
    ASSERT_TRUE(a.ok);
    // The host has counted both downloads. They cover the same area, so half the total belongs to
    // this one: with 12 tiles each, 24 / 2 - 6 downloaded leaves 6 failed. Another request to this
    // host before this line would upset the sum.
    const int failed = int(host.getCount()) / 2 - a.downloaded;
    EXPECT_GT(failed, 0);
    EXPECT_EQ(a.message, std::to_string(failed) + " bloco(s) nao baixado(s): tempo esgotado na requisicao a 127.0.0.1");
    size_t white = 0;
    for (uint32_t p : a.image.pixels) white += p == 0xFFFFFFFFu ? 1 : 0;
    EXPECT_GT(white, 0u);
}

TEST(AreaDownload, NothingDownloaded) {
    ScriptedTileHost host;
    kz::BaseMapEngine e(&host, "", local());
    // A failure without a text of its own gives the general message; the next one brings a text,
    // which is passed on.
    host.onGet = [](const std::string&) { return TileAnswer{false, 404, "", ""}; };
    Area a = download(e, 2, 23, 333000, 7394000, 334000, 7395000, 400, 300);
    EXPECT_FALSE(a.ok);
    EXPECT_EQ(a.message, "nenhum bloco do mapa foi baixado");
    EXPECT_EQ(a.downloaded, 0);
    host.onGet = [](const std::string&) { return TileAnswer{false, 0, "", "nao foi possivel conectar a 127.0.0.1"}; };
    a = download(e, 2, 23, 333000, 7394000, 334000, 7395000, 400, 300);
    EXPECT_FALSE(a.ok);
    EXPECT_EQ(a.message, "nao foi possivel conectar a 127.0.0.1");
}

TEST(AreaDownload, AtMost400TilesAndCancel) {
    ScriptedTileHost host;
    kz::BaseMapEngine e(&host, "", local());
    // 200 km at 4000 pixels would need far more tiles at its own zoom.
    Area a = download(e, 1, 23, 250000, 7300000, 450000, 7500000, 4000, 4000);
    ASSERT_TRUE(a.ok) << a.message;
    EXPECT_LE(host.getCount(), 400u);
    // The lower bound shows that the limit is met without falling back to a very coarse picture.
    EXPECT_GT(host.getCount(), 100u);
    std::atomic<bool> cancel{true};
    kz::Raster image;
    std::string message;
    // The host already holds the count of the large download, so the cancelled call is measured
    // against this value.
    const size_t before = host.getCount();
    EXPECT_FALSE(e.downloadArea(1, 23, true, 333000, 7394000, 334000, 7395000, 800, 600, image, message, nullptr, &cancel));
    EXPECT_EQ(message, "download cancelado");
    EXPECT_EQ(host.getCount(), before);
}

} // namespace
} // namespace kztest
