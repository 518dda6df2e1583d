/*
 * Keeps the table of map tiles that a paint draws from and the queue that fills it. A paint calls
 * gatherTiles, which hands out the pixels already there and queues missing keys as pending;
 * baseMapWorker takes keys from the back, fetches with the engine mutex released, and turns the
 * pending entry into a ready or failed one. The engine mutex guards table, queue and counters, the
 * session mutex the keys and tokens. Where two locks are held, setKeys takes the engine mutex
 * before the session mutex, and stop takes the host gate before the engine mutex.
 */
#include "core/imagery/base_map_engine.h"

#include <algorithm>
#include <cmath>
#include <thread>
#include <utility>

#include "core/host/clock.h"

namespace kz {

namespace {

constexpr size_t kQueueLimit = 300;
constexpr size_t kTableLimit = 700;
// Trimming aims well below the limit, which leaves room for 150 new entries before the table has
// to be sorted again.
constexpr size_t kTableTrimmed = 550;
constexpr int kAncestorLevels = 8;
constexpr double kRetryMs = 20000;
constexpr double kErrorShownMs = 60000;

} // namespace

BaseMapEngine::BaseMapEngine(Host* host, std::string cacheFolder, const BaseMapEngineOptions& options)
    : host_(host), disk_(std::move(cacheFolder), options.diskCapBytes, options.fileClock),
      servers_(options.servers) {}

std::shared_ptr<BaseMapEngine> BaseMapEngine::create(Host* host, const std::string& cacheFolder,
                                                     const BaseMapEngineOptions& options) {
    auto engine = std::make_shared<BaseMapEngine>(host, cacheFolder, options);
    // Each worker owns a shared pointer and returns only once the stop flag is set, so dropping
    // the last outside pointer does not end the engine; stop does.
    for (int i = 0; i < options.workers; ++i) std::thread(baseMapWorker, engine).detach();
    return engine;
}

void BaseMapEngine::setKeys(const std::string& google, const std::string& bing, const std::string& azure,
                            const std::string& ownUrl) {
    std::lock_guard<std::mutex> lock(mutex_);
    std::lock_guard<std::mutex> session(sessionMutex_);
    bool changed = false;
    // A picture drawn from tiles that are gone is out of date: the change count says so.
    auto eraseFinished = [this](int first, int last) {
        for (auto it = tiles_.begin(); it != tiles_.end();) {
            const int s = tileKeySource(it->first);
            // Pending entries stay, because their keys are still in the queue or with a worker,
            // which looks the entry up again when its fetch ends.
            if (s >= first && s <= last && it->second.state != BaseMapTile::kPending) {
                it = tiles_.erase(it);
                noteChange();
            } else ++it;
        }
    };
    if (google != googleKey_) {
        googleKey_ = google;
        for (std::string& token : googleSession_) token.clear();
        // The same far past value the field starts with: a new key begins as if no refusal had
        // been noted.
        googleRefusedMs_ = -1e18;
        eraseFinished(4, 6);
        changed = true;
    }
    if (bing != bingKey_) {
        bingKey_ = bing;
        bingTemplate_.clear();
        bingSubdomains_.clear();
        bingRefusedMs_ = -1e18;
        eraseFinished(7, 7);
        changed = true;
    }
    if (azure != azureKey_) {
        azureKey_ = azure;
        eraseFinished(8, 8);
        changed = true;
    }
    if (ownUrl != ownUrl_) {
        ownUrl_ = ownUrl;
        // The hash changes in the same locked step as the URL, so a holder of the session mutex
        // sees the two agree.
        ownUrlHash_ = tileUrlHash(ownUrl);
        eraseFinished(9, 9);
        changed = true;
    }
    if (changed) lastError_.clear();
}

GatheredTiles BaseMapEngine::gatherTiles(int source, int zoom, const TileRange& range) {
    GatheredTiles out;
    // Returns before the slots are sized, so the caller gets an empty vector here, not a vector of
    // empty slots. The zoom limit also keeps the shift and the wrapped column within an int.
    if (range.empty() || zoom < 0 || zoom > 25) return out;
    out.slots.resize(size_t(range.count()));
    const long long n = 1ll << zoom;
    std::vector<std::pair<double, TileKey>> wanted;
    bool pushed = false;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        const uint64_t g = ++drawGeneration_;
        const double t = steadyMs();
        const double cx = (range.x0 + range.x1) / 2.0, cy = (range.y0 + range.y1) / 2.0;
        size_t slot = 0;
        for (int y = range.y0; y <= range.y1; ++y)
            for (int x = range.x0; x <= range.x1; ++x, ++slot) {
                // Columns wrap round the globe, and the second modulo handles negative ones: at
                // zoom 2, n is 4 and x = -1 gives (-1 + 4) % 4 = 3. Rows are not wrapped.
                const int xw = int(((x % n) + n) % n);
                const TileKey k = tileKey(source, zoom, xw, y);
                const auto it = tiles_.find(k);
                if (it != tiles_.end() && it->second.state == BaseMapTile::kReady) {
                    it->second.lastUse = g;
                    out.slots[slot] = {it->second.pixels.data(), 0};
                    continue;
                }
                // A pending tile is not queued again, and a failed one only after its wait has
                // passed. Both still go on to look for an ancestor to show meanwhile.
                if (it == tiles_.end() || (it->second.state == BaseMapTile::kFailed && it->second.retryAt < t))
                    wanted.push_back({std::hypot(x - cx, y - cy), k});
                // Shifting by d gives the ancestor's column and row: tile 13, 6 lies in tile 3, 1
                // two levels up. The search goes from fine to coarse, so the sharpest ready
                // ancestor wins, and marking it used protects it from the trim below.
                for (int d = 1; d <= kAncestorLevels && d <= zoom; ++d) {
                    const auto up = tiles_.find(tileKey(source, zoom - d, xw >> d, y >> d));
                    if (up == tiles_.end() || up->second.state != BaseMapTile::kReady) continue;
                    up->second.lastUse = g;
                    out.slots[slot] = {up->second.pixels.data(), d};
                    break;
                }
            }
        // Farthest first: the tile nearest the centre is pushed last and taken first.
        std::stable_sort(wanted.begin(), wanted.end(),
                         [](const auto& a, const auto& b) { return a.first > b.first; });
        for (const auto& [distance, k] : wanted) {
            queue_.push_back(k);
            BaseMapTile& tile = tiles_[k];
            tile.state = BaseMapTile::kPending;
            tile.pixels.clear();
            ++out.queued;
            pushed = true;
        }
        // The front holds the oldest requests. Their pending entries must go with them: an entry
        // left pending without a queued key would never be fetched, while an absent one is asked
        // for again by the next paint that needs it.
        while (queue_.size() > kQueueLimit) {
            const TileKey old = queue_.front();
            queue_.pop_front();
            const auto it = tiles_.find(old);
            if (it != tiles_.end() && it->second.state == BaseMapTile::kPending) tiles_.erase(it);
        }
        if (tiles_.size() > kTableLimit) {
            std::vector<std::pair<uint64_t, TileKey>> finished;
            // Tiles used by this paint carry generation g and are spared, since the slots being
            // returned point into their pixels. Pending ones are spared for their workers. The
            // rest go least recently used first.
            for (const auto& [k, tile] : tiles_)
                if (tile.state != BaseMapTile::kPending && tile.lastUse < g) finished.push_back({tile.lastUse, k});
            std::sort(finished.begin(), finished.end());
            for (const auto& [use, k] : finished) {
                if (tiles_.size() <= kTableTrimmed) break;
                tiles_.erase(k);
            }
        }
    }
    if (pushed) wake_.notify_all();
    return out;
}

int BaseMapEngine::pendingCount() const {
    std::lock_guard<std::mutex> lock(mutex_);
    // A key leaves the queue and joins the in-flight count under one lock, so no tile is missed
    // between the two.
    return int(queue_.size()) + inFlight_;
}

std::string BaseMapEngine::statusText() const {
    std::lock_guard<std::mutex> lock(mutex_);
    const int n = int(queue_.size()) + inFlight_;
    if (n > 0) return "carregando " + std::to_string(n) + " bloco" + (n == 1 ? "" : "s") + "...";
    if (!lastError_.empty() && steadyMs() - lastErrorMs_ < kErrorShownMs) return "mapa: " + lastError_;
    return {};
}

void BaseMapEngine::stop() {
    {
        std::lock_guard<std::mutex> gate(hostGate_);
        std::lock_guard<std::mutex> lock(mutex_);
        // Set under the engine mutex, so a worker cannot test the flag, miss the wake-up and then
        // sleep on. Holding the host gate as well means that enterHost either counted its call
        // before this point or refuses it afterwards.
        stop_ = true;
        queue_.clear();
    }
    wake_.notify_all();
}

bool BaseMapEngine::stopped() const { return stop_.load(); }

bool BaseMapEngine::enterHost() {
    std::lock_guard<std::mutex> gate(hostGate_);
    if (stop_ || !host_) return false;
    ++hostCalls_;
    return true;
}

void BaseMapEngine::leaveHost() {
    std::lock_guard<std::mutex> gate(hostGate_);
    --hostCalls_;
}

void BaseMapEngine::deleteDiskCache() {
    if (!disk_.enabled()) return;
    // The folders are removed before the engine mutex is taken, so paints and workers do not wait
    // for the file system.
    disk_.removeAll();
    std::lock_guard<std::mutex> lock(mutex_);
    for (auto it = tiles_.begin(); it != tiles_.end();) {
        if (it->second.state != BaseMapTile::kPending) it = tiles_.erase(it);
        else ++it;
    }
    noteChange();
}

std::string BaseMapEngine::masked(std::string text) const {
    std::vector<std::string> secrets;
    {
        std::lock_guard<std::mutex> session(sessionMutex_);
        // Copied under the lock, so the sorting and replacing below run without holding up a fetch
        // that needs the session mutex.
        secrets = {googleKey_, bingKey_, azureKey_, googleSession_[0], googleSession_[1], googleSession_[2]};
    }
    // Longest first, so that a key inside another is not left half shown.
    std::sort(secrets.begin(), secrets.end(), [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
    for (const std::string& s : secrets)
        if (s.size() >= 4) replaceAll(text, s, "***");
    return text;
}

size_t BaseMapEngine::queueLength() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return queue_.size();
}

size_t BaseMapEngine::tableSize() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return tiles_.size();
}

bool BaseMapEngine::hasTile(TileKey key, int32_t* state) const {
    std::lock_guard<std::mutex> lock(mutex_);
    const auto it = tiles_.find(key);
    if (it == tiles_.end()) return false;
    if (state) *state = it->second.state;
    return true;
}

void BaseMapEngine::putTile(TileKey key, BaseMapTile tile) {
    std::lock_guard<std::mutex> lock(mutex_);
    tiles_[key] = std::move(tile);
    noteChange();
}

std::deque<TileKey> BaseMapEngine::queueCopy() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return queue_;
}

void baseMapWorker(std::shared_ptr<BaseMapEngine> engine) {
    BaseMapEngine& e = *engine;
    std::unique_lock<std::mutex> lock(e.mutex_);
    for (;;) {
        if (e.stop_) return;
        if (e.queue_.empty()) {
            // A wake-up proves nothing, as another worker may have taken the key or the wait may
            // end by itself, so the loop tests the flag and the queue again.
            e.wake_.wait(lock);
            continue;
        }
        const TileKey k = e.queue_.back();
        e.queue_.pop_back();
        ++e.inFlight_;
        lock.unlock();
        Raster image;
        std::string error;
        bool permanent = false;
        const bool ok =
            e.fetchTile(tileKeySource(k), tileKeyZoom(k), tileKeyX(k), tileKeyY(k), image, error, permanent);
        lock.lock();
        --e.inFlight_;
        // Looked up afresh, because the table may have changed while the lock was released. A
        // result whose entry is gone or no longer pending is dropped.
        const auto it = e.tiles_.find(k);
        if (it != e.tiles_.end() && it->second.state == BaseMapTile::kPending) {
            if (ok) {
                it->second.pixels = std::move(image.pixels);
                it->second.state = BaseMapTile::kReady;
            } else {
                it->second.state = BaseMapTile::kFailed;
                const double now = steadyMs();
                // 1e300 is never below the clock, so gatherTiles does not queue a permanently
                // failed tile again. Such a failure also leaves the status text alone; others are
                // retried after 20 s.
                it->second.retryAt = permanent ? 1e300 : now + kRetryMs;
                if (!permanent) {
                    e.lastError_ = error;
                    e.lastErrorMs_ = now;
                }
            }
        }
        e.noteChange();
    }
}

} // namespace kz
