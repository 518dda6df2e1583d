#pragma once
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "core/imagery/ortho_cache.h"
#include "core/imagery/raster/raster.h"
#include "core/imagery/tiles/base_map_sources.h"
#include "core/imagery/tiles/tile_disk_cache.h"
#include "core/imagery/tiles/tile_math.h"

namespace kz {

class Host;

// One entry of the tile table.
struct BaseMapTile {
    enum State : int32_t { kPending = 0, kReady = 1, kFailed = 2 };
    std::vector<uint32_t> pixels; // 256 x 256 0xAARRGGBB when ready, else empty
    int32_t state = kPending;
    uint64_t lastUse = 0;   // draw generation of the last paint that used it
    double retryAt = 0;     // steady ms after which a failed tile may be asked again; 1e300 never
};

// A rectangle of tiles, bounds included; rows within 0..2^z-1, columns wrapped by the engine.
struct TileRange {
    int x0 = 0, y0 = 0, x1 = -1, y1 = -1;
    bool empty() const { return x1 < x0 || y1 < y0; }
    long long count() const { return empty() ? 0 : (long long)(x1 - x0 + 1) * (y1 - y0 + 1); }
};

// What one paint has of a tile: its pixels or an ancestor's (`level` levels up), or nothing.
struct TileSlot {
    const uint32_t* pixels = nullptr;
    int level = 0;
};

struct GatheredTiles {
    std::vector<TileSlot> slots; // row by row over the range
    int queued = 0;
};

// How an engine is made; tests replace the servers, the clock of the disk cache and the number
// of workers (0 lets a test drive the queue by hand).
struct BaseMapEngineOptions {
    BaseMapServers servers;
    int workers = 3;
    uint64_t diskCapBytes = TileDiskCache::kDefaultCapBytes;
    TileDiskCache::FileClock fileClock;
};

// The base-map tile engine of one editor: three workers take tile requests from one queue
// (newest first) under the engine mutex, fetch each tile from the disk cache or through the
// host, and store the decoded pixels in the tile table, which the underlay reads at every paint.
// Arrivals are published through an atomic change counter that the editor's tick reads. Workers
// hold the engine through a shared pointer and never touch the editor; after `stop` none of
// them starts another call of the host.
class BaseMapEngine : public std::enable_shared_from_this<BaseMapEngine> {
public:
    // Without a host, cache or workers: for the orthophoto cache alone and for tests.
    BaseMapEngine() = default;
    BaseMapEngine(Host* host, std::string cacheFolder, const BaseMapEngineOptions& options = {});
    // Builds an engine and starts its detached workers.
    static std::shared_ptr<BaseMapEngine> create(Host* host, const std::string& cacheFolder,
                                                 const BaseMapEngineOptions& options = {});

    // Key changes empty the state that belonged to the old key (sessions, metadata) and the
    // finished tiles of the sources concerned.
    void setKeys(const std::string& google, const std::string& bing, const std::string& azure,
                 const std::string& ownUrl);

    // The whole locked pass of one paint: slots for every tile of the range (ready tiles, else a
    // ready ancestor up to 8 levels coarser), missing tiles queued nearest the centre last so
    // that they are taken first, the queue held to 300 and the table to 700 (trimmed to 550).
    GatheredTiles gatherTiles(int source, int zoom, const TileRange& range);
    int pendingCount() const;
    // "carregando N blocos...", else "mapa: " + the last error for 60 s, else empty.
    std::string statusText() const;
    // Sets the stop flag and empties the queue; does not wait for a fetch under way.
    void stop();
    bool stopped() const;

    // One tile, from the disk cache or the network (on a worker, or on the caller's thread in an
    // area download). Takes only the session mutex. `permanent` is set for a 404 or 204 answer.
    bool fetchTile(int source, int zoom, int x, int y, Raster& image, std::string& error, bool& permanent);
    // Removes the disk cache's folders and the finished tiles in memory.
    void deleteDiskCache();
    // A finished picture of a UTM area (the situation map of a sheet): the tiles fetched in
    // parallel by four helper threads while this thread shows the host's progress; a set cancel
    // flag (or `stop`) ends it early. False with a message when nothing came.
    bool downloadArea(int source, int utmZone, bool south, double minE, double minN, double maxE, double maxN,
                      int width, int height, Raster& image, std::string& message, int* downloaded = nullptr,
                      const std::atomic<bool>* cancel = nullptr);

    // Advanced by every finished fetch and orthophoto load.
    void noteChange() { changes_.fetch_add(1, std::memory_order_release); }
    uint64_t changeCount() const { return changes_.load(std::memory_order_acquire); }

    // The orthophotos loaded for the editor's views.
    OrthoCache orthophotos;

    // For tests and the underlay's checks.
    size_t queueLength() const;
    size_t tableSize() const;
    bool hasTile(TileKey key, int32_t* state = nullptr) const;
    // Puts a finished tile in the table (tests: a tile server that answered at once).
    void putTile(TileKey key, BaseMapTile tile);
    std::deque<TileKey> queueCopy() const;
    const std::string& cacheFolder() const { return disk_.folder(); }
    // Replaces every key, token and own URL inside a text by "***": nothing secret is shown.
    std::string masked(std::string text) const;

private:
    friend void baseMapWorker(std::shared_ptr<BaseMapEngine> engine);
    friend class TileFetch;
    // Calls the host unless stopped; the stop flag and the call count change under one mutex,
    // so that once `stop` returned no new call begins.
    bool enterHost();
    void leaveHost();

    Host* host_ = nullptr;
    TileDiskCache disk_{""};
    BaseMapServers servers_;

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::map<TileKey, BaseMapTile> tiles_;
    std::deque<TileKey> queue_;
    std::atomic<uint64_t> changes_{1};
    std::atomic<bool> stop_{false};
    int inFlight_ = 0;
    uint64_t drawGeneration_ = 0;
    std::string lastError_;
    double lastErrorMs_ = 0;

    // Keys and the state that comes from them, under the session mutex.
    mutable std::mutex sessionMutex_;
    std::string googleKey_, bingKey_, azureKey_, ownUrl_;
    uint64_t ownUrlHash_ = tileUrlHash("");
    std::string googleSession_[3];
    double googleRefusedMs_ = -1e18;
    std::string bingTemplate_;
    std::vector<std::string> bingSubdomains_;
    double bingRefusedMs_ = -1e18;

    std::mutex hostGate_;
    int hostCalls_ = 0;
};

void baseMapWorker(std::shared_ptr<BaseMapEngine> engine);

} // namespace kz
