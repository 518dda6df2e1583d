#pragma once
// The damaged copies in tests/data/tiff/broken: <original>_<damage>.tif, the second block of the
// original zeroed or four of its bytes inverted, and what GDAL made of each (gdal_damaged.txt:
// "name<TAB>le" where it reads the file, "name<TAB>recusa: why" where it refuses it).
#include <algorithm>
#include <string>

#include "support/peer_table.h"

namespace kztest {

struct DamagedCopy {
    std::string name;     // the damaged copy's, without ".tif"
    std::string original; // the file it was made from
    bool tiled = false;   // the original is cut in tiles, not strips
};

inline DamagedCopy damagedCopy(const std::string& name) {
    DamagedCopy c;
    c.name = name;
    c.original = name.substr(0, name.rfind('_'));
    c.tiled = c.original.find("_blocos") != std::string::npos;
    return c;
}

// Whether GDAL's table says it reads the file.
inline bool gdalReads(const PeerTable& gdal, const std::string& name) {
    return std::find(gdal.lines.begin(), gdal.lines.end(), name + "\tle") != gdal.lines.end();
}

// Whether GDAL's table says it refuses the file.
inline bool gdalRefuses(const PeerTable& gdal, const std::string& name) {
    return std::any_of(gdal.lines.begin(), gdal.lines.end(),
                       [&](const std::string& line) { return line.rfind(name + "\trecusa: ", 0) == 0; });
}

} // namespace kztest
