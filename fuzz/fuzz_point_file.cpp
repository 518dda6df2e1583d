// A point file (TXT, CSV, XYZ) as a surveyor's instrument or a colleague sends it: the format is
// detected from the whole file, then the file is read with the detected format and with one
// taken from the first bytes; each point's record is the number the file gave it, or none.
#include <unistd.h>

#include <cstddef>
#include <cstdio>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "core/io/points/point_file.h"

namespace {

const char* const kFormats[] = {"AUTO", "", "PNEZD", "PENZD", "NEZ", "ENZD", "pnezd", "PXNEZD", "D", "ZZZZ"};

// The reader takes a path, so each input goes through one scratch file, removed at exit.
struct Scratch {
    std::string path = "fuzz_points_" + std::to_string(getpid()) + ".txt";
    ~Scratch() { std::remove(path.c_str()); }
};

const std::string& scratchPath() {
    static const Scratch scratch;
    return scratch.path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const size_t pick = size > 0 ? data[0] % (sizeof kFormats / sizeof kFormats[0]) : 0;
    {
        std::ofstream out(scratchPath(), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
    }
    std::string explanation;
    const std::string detected = kz::detectPointFormat(scratchPath(), &explanation);
    for (const std::string& format : {detected, std::string(kFormats[pick])}) {
        std::vector<kz::CogoPoint> points;
        std::string message;
        const int32_t count = kz::readPointFile(scratchPath(), format, points, message);
        if (count < 0 || size_t(count) != points.size()) __builtin_trap();
        // A point's record is the number the file gave it, or none.
        for (const kz::CogoPoint& p : points)
            if (p.record != 0 && (p.record != p.number || p.record < 1)) __builtin_trap();
    }
    // The line splitter and the column reader on the raw text as well.
    const std::string text(reinterpret_cast<const char*>(data), size);
    char separator = 0;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        for (const std::string& column :
             kz::splitPointLine(std::string_view(text).substr(start, end - start), separator)) {
            double value = 0;
            kz::pointColumnNumber(column, value);
        }
        start = end + 1;
    }
    return 0;
}
