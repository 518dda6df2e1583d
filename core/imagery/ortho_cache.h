#pragma once
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>

#include "core/imagery/raster/geo_image.h"

namespace kz {

class BaseMapEngine;

// The orthophotos loaded for every view of an editor, by resolved path: images ready to draw,
// paths being loaded and paths whose last load failed (with its text). Loads wait in one queue
// and at most two loader threads run at once; a loader that finishes after the engine stopped
// drops its result. Every change advances the engine's change counter.
class OrthoCache {
public:
    using Loader = std::function<bool(const std::string& path, GeoImage& image, std::string& error)>;

    // The image of the path, or null.
    std::shared_ptr<const GeoImage> find(const std::string& path) const;
    // The error of the last failed load, or empty.
    std::string failure(const std::string& path) const;
    bool isLoading(const std::string& path) const;

    // Puts an image loaded by the caller in the cache, forgetting an earlier failure.
    void publish(BaseMapEngine& engine, const std::string& path, std::shared_ptr<const GeoImage> image);

    // Records a load the caller made that failed (a sheet view does not try it again).
    void fail(BaseMapEngine& engine, const std::string& path, const std::string& error);

    // Queues a background load of the path unless it is loaded, loading or failed. A network
    // location (\\host\share, //host/, a URL) is never loaded this way: only when the user asks.
    // The engine is kept alive by the loader threads until they end.
    void request(const std::shared_ptr<BaseMapEngine>& engine, const std::string& path);

    // Loader threads running now (at most two).
    int runningLoaders() const;
    // For tests: the load function the loaders call (loadGeoImage with the pixel budget without one).
    void setLoader(Loader loader);

private:
    void work(std::shared_ptr<BaseMapEngine> engine);

    mutable std::mutex mutex_;
    std::map<std::string, std::shared_ptr<const GeoImage>> loaded_;
    std::set<std::string> loading_;
    std::map<std::string, std::string> failed_;
    std::deque<std::string> queue_;
    int running_ = 0;
    Loader loader_;
};

// A path that names a network location: "\\host\share", "//host/...", or a URL ("scheme://").
bool isNetworkPath(const std::string& path);

} // namespace kz
