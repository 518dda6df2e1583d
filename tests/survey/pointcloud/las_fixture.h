#pragma once
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

// LAS files written field by field after the ASPRS LAS 1.2 and 1.4 public header and point
// record layouts, for the reader's tests.
namespace lasfixture {

struct Point {
    int32_t x, y, z;
    uint8_t cls;
};

struct Cloud {
    int versionMinor = 2;      // 2 or 4
    uint8_t format = 1;        // 0, 1, 6 (or a LAZ byte)
    double scale[3] = {0.01, 0.01, 0.01};
    double offset[3] = {500000, 7400000, 0};
    double minX = 500000, minY = 7400000, minZ = 0, maxX = 0, maxY = 0, maxZ = 0;
    bool legacyCount = true;   // 1.4 files may leave the legacy count 0
    int64_t countOverride = -1;
    std::vector<Point> points;
};

inline void put(std::string& b, size_t at, const void* v, size_t n) {
    if (b.size() < at + n) b.resize(at + n, '\0');
    std::memcpy(&b[at], v, n);
}
template <class T> void putLe(std::string& b, size_t at, T v) { put(b, at, &v, sizeof v); } // x86 is little-endian

inline uint16_t recordLength(uint8_t format) { return format == 0 ? 20 : format == 1 ? 28 : format == 6 ? 30 : 20; }

inline std::string build(const Cloud& c) {
    const bool v14 = c.versionMinor >= 4;
    const uint16_t headerSize = v14 ? 375 : 227;
    std::string b(headerSize, '\0');
    put(b, 0, "LASF", 4);
    b[24] = 1;
    b[25] = char(c.versionMinor);
    put(b, 26, "gerador de teste", 16);
    putLe<uint16_t>(b, 94, headerSize);
    putLe<uint32_t>(b, 96, headerSize); // no variable-length records
    b[104] = char(c.format);
    const uint16_t len = recordLength(uint8_t(c.format & 0x3F));
    putLe<uint16_t>(b, 105, len);
    const uint64_t count = c.countOverride >= 0 ? uint64_t(c.countOverride) : c.points.size();
    putLe<uint32_t>(b, 107, c.legacyCount ? uint32_t(count) : 0);
    for (int a = 0; a < 3; ++a) {
        putLe<double>(b, 131 + 8 * a, c.scale[a]);
        putLe<double>(b, 155 + 8 * a, c.offset[a]);
    }
    putLe<double>(b, 179, c.maxX);
    putLe<double>(b, 187, c.minX);
    putLe<double>(b, 195, c.maxY);
    putLe<double>(b, 203, c.minY);
    putLe<double>(b, 211, c.maxZ);
    putLe<double>(b, 219, c.minZ);
    if (v14) putLe<uint64_t>(b, 247, count);
    for (const Point& p : c.points) {
        std::string r(len, '\0');
        putLe<int32_t>(r, 0, p.x);
        putLe<int32_t>(r, 4, p.y);
        putLe<int32_t>(r, 8, p.z);
        if ((c.format & 0x3F) >= 6) {
            r[14] = 0x11;          // return 1 of 1
            r[16] = char(p.cls);   // classification, whole byte
        } else {
            r[14] = 0x09;          // return 1 of 1
            r[15] = char(p.cls);   // classification in the low 5 bits, flags above
        }
        b += r;
    }
    return b;
}

} // namespace lasfixture
