#pragma once
// A scratch folder for one test. ctest runs the tests side by side, several checkouts may run
// theirs on the same machine at once, and a run left over from a crash may have kept its files:
// every folder is new, named after this process and a count, and removed with everything in it
// when the object goes.
#include <atomic>
#include <filesystem>
#include <string>
#include <system_error>

#ifdef _WIN32
#include <process.h>
#else
#include <unistd.h>
#endif

namespace kztest {

class TempFolder {
public:
    TempFolder() {
        static std::atomic<unsigned> serial{0};
#ifdef _WIN32
        const long long pid = _getpid();
#else
        const long long pid = getpid();
#endif
        const std::filesystem::path base = std::filesystem::temp_directory_path();
        for (;;) {
            path_ = base / ("kz-test-" + std::to_string(pid) + "-" + std::to_string(++serial));
            std::error_code ec;
            if (std::filesystem::create_directory(path_, ec)) break; // false: it was there already
            if (ec) throw std::filesystem::filesystem_error("no scratch folder", path_, ec);
        }
    }
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    // The path of a file inside, as the UTF-8 text the program's file functions take.
    std::string operator/(const std::string& name) const {
        return utf8(path_ / std::filesystem::path(std::u8string(name.begin(), name.end())));
    }
    std::string text() const { return utf8(path_); }

    static std::string utf8(const std::filesystem::path& p) {
        const std::u8string s = p.u8string();
        return std::string(s.begin(), s.end());
    }

private:
    std::filesystem::path path_;
};

} // namespace kztest
