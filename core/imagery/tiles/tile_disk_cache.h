#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>

namespace kz {

// The tiles kept on disk: one file per tile, folder/<source folder>/z/x/y.img, holding the bytes
// exactly as the server sent them. A file younger than 30 days is used without asking the
// network; older ones are fetched again and replaced. The folder holds at most `capBytes`: when a
// write passes the cap, the oldest files go until 80 % of it is left. Every problem on disk is
// silent: the tile is then simply fetched again. Safe from any thread.
class TileDiskCache {
public:
    using FileClock = std::function<std::filesystem::file_time_type()>;
    // 512 MB: about 20,000 street-map tiles or 8,000 satellite ones.
    static constexpr uint64_t kDefaultCapBytes = 512ull << 20;

    // An empty folder stores nothing and reads nothing. `now` replaces the wall clock (tests).
    explicit TileDiskCache(std::string folder, uint64_t capBytes = kDefaultCapBytes, FileClock now = {});

    bool enabled() const { return !folder_.empty(); }
    const std::string& folder() const { return folder_; }
    // folder + "/" + sourceFolder + "/" + z + "/" + x + "/" + y + ".img"; empty when disabled.
    std::string pathOf(const std::string& sourceFolder, int zoom, int x, int y) const;
    // The file's bytes when it exists and is less than 30 days old (a time in the future counts
    // as fresh); false otherwise. At most 64 MB are read.
    bool readFresh(const std::string& path, std::string& bytes) const;
    // Writes the bytes, making the folders; then trims the cache when it passed its cap.
    void store(const std::string& path, const std::string& bytes);
    // Removes the cache's own folders (the fixed list and every custom_XXXXXXXX), nothing else.
    void removeAll();
    // Removes the oldest files until 80 % of the cap is left; the bytes held afterwards.
    uint64_t trim();

private:
    std::filesystem::file_time_type now() const;

    std::string folder_;
    uint64_t cap_;
    FileClock clock_;
    mutable std::mutex mutex_;
    uint64_t held_ = 0;   // bytes of tile files, counted when first needed
    bool counted_ = false;
};

} // namespace kz
