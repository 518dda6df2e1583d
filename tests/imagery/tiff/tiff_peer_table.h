#pragma once
// The table tests/data/tiff/peer/make_peer_table.py writes: what GDAL's gdallocationinfo reads at
// a few pixels of small TIFFs made by gdal_translate, tiffcp and tiffset, and, for a file one of
// libtiff's tools rewrote, what it reads of the file it was made from. Shared by the image
// reader's test and the elevation-model reader's.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "support/peer_table.h"

namespace kztest {

struct TiffPeerPixel {
    int x = 0, y = 0;
    bool refused = false; // GDAL read nothing there
    std::vector<double> values; // band by band
};

struct TiffPeerFile {
    std::string crc;
    double tolerance = 0;
    std::vector<TiffPeerPixel> gdal, source;
};

inline std::map<std::string, TiffPeerFile> readTiffPeerTable(const std::filesystem::path& path) {
    std::map<std::string, TiffPeerFile> files;
    for (const std::string& line : readPeerTable(path).lines) {
        std::istringstream in(line);
        std::string kind, name;
        in >> kind >> name;
        if (kind == "FILE") {
            in >> files[name].crc >> files[name].tolerance;
            continue;
        }
        TiffPeerPixel p;
        in >> p.x >> p.y;
        std::string v;
        while (in >> v) {
            if (v == "refused") p.refused = true;
            else p.values.push_back(std::strtod(v.c_str(), nullptr));
        }
        (kind == "GDAL" ? files[name].gdal : files[name].source).push_back(p);
    }
    return files;
}

// What a reader made of a file at (x, y), band by band as GDAL counts them; empty when it has no
// value there.
using TiffPixelValues = std::function<std::vector<double>(int x, int y)>;

// Every pixel GDAL read agrees within the file's tolerance (and `atLeast`); where GDAL refused
// the file, the pixel agrees with what GDAL read of the file it was made from.
inline void expectAgreesWithGdal(const std::string& name, const TiffPeerFile& f, const TiffPixelValues& ours,
                                 double atLeast = 0) {
    const double tolerance = std::max(f.tolerance, atLeast);
    ASSERT_FALSE(f.gdal.empty()) << name << ": no pixel in the table";
    for (const TiffPeerPixel& g : f.gdal) {
        const TiffPeerPixel* want = &g;
        if (g.refused) {
            want = nullptr;
            for (const TiffPeerPixel& s : f.source)
                if (s.x == g.x && s.y == g.y && !s.refused) want = &s;
            ASSERT_NE(want, nullptr) << name << " (" << g.x << ", " << g.y
                                     << "): GDAL refuses it and nothing says what it holds; this reader must refuse it";
        }
        const std::vector<double> got = ours(g.x, g.y);
        ASSERT_EQ(got.size(), want->values.size()) << name << " (" << g.x << ", " << g.y << ")";
        for (size_t b = 0; b < got.size(); ++b)
            EXPECT_NEAR(got[b], want->values[b], tolerance) << name << " (" << g.x << ", " << g.y << ") band " << b + 1;
    }
}

} // namespace kztest
