// The small files a recovery folder holds beside the copies, damaged or foreign: a run marker
// (the owner's process id and start time), a companion (the drawing's own path) and a copy's
// file name. None may crash, and a companion read back is a path of at most 32 KB without
// control characters.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>

#include "core/io/recovery/recovery_files.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    static const std::string path = "recovery_fuzz_" + std::to_string(::getpid()) + ".txt";
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
    (void)kz::readRunMarker(path);
    const std::string companion = kz::readCompanion(path);
    if (companion.size() > 32768) __builtin_trap();
    for (unsigned char c : companion)
        if (c < 0x20 || c == 0x7F) __builtin_trap();
    (void)kz::runIdOfCopy(bytes);
    std::remove(path.c_str());
    return 0;
}
