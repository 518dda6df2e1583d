// ZIP archives from anywhere: read under a small overall cap; what is read must stay within it
// and, written again by both writers, read back to the same entries.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/exchange/zip/zip_archive.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    constexpr uint64_t kCap = 4 << 20;
    std::vector<kz::ZipEntry> entries;
    std::string error;
    const bool ok = kz::readZip(std::string_view(reinterpret_cast<const char*>(data), size), entries, error, kCap);
    if (!ok && error.empty()) __builtin_trap();
    uint64_t total = 0;
    for (const kz::ZipEntry& e : entries) total += e.data.size();
    if (total > kCap) __builtin_trap();
    if (!ok) return 0;
    for (const bool deflated : {false, true}) {
        const std::vector<uint8_t> z = deflated ? kz::writeZipDeflated(entries) : kz::writeZipStored(entries);
        std::vector<kz::ZipEntry> back;
        if (!kz::readZip(std::string_view(reinterpret_cast<const char*>(z.data()), z.size()), back, error))
            __builtin_trap();
        if (back.size() != entries.size()) __builtin_trap();
        for (size_t k = 0; k < back.size(); ++k)
            if (back[k].name != entries[k].name || back[k].data != entries[k].data) __builtin_trap();
    }
    return 0;
}
