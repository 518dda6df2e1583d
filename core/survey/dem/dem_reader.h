#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/geometry/base/vec.h"

// GeoTIFF elevation models read into terrain points: every step-th pixel of every step-th row,
// at the pixel's centre, no-data and implausible values left out. The TIFF directory and block
// decoding are the image reader's (core/imagery/tiff); only the sample conversion is this one's.
namespace kz {

class TiffSource;

struct DemInfo {
    int32_t width = 0, height = 0;
    int32_t bitsPerSample = 0;
    int32_t sampleFormat = 0;        // 2 signed integer, 3 IEEE float, else unsigned integer
    double originX = 0, originY = 0; // model corner of the upper-left pixel
    double pixelSizeX = 0, pixelSizeY = 0;
    double noData = -1e30;
    bool hasNoData = false;
    bool geographic = false;
    int32_t epsg = 0;
    int64_t outOfRange = 0; // sampled values below -1000 or above 10000, left out
    // Sampled blocks whose cells were left out: missing from the file or cut short by its end
    // (lostBlocks; an uncompressed one keeps the whole rows it holds), or in the file but not
    // decoding whole (undecodedBlocks), the first of those in file order with its decoder's
    // message (undecodedWhy: "LZW sem codigo de fim apos o bloco", ...).
    int64_t lostBlocks = 0, undecodedBlocks = 0;
    std::string undecodedWhy;
    // Tags the directory placed past the end of the file, ignored (kz::tiffTagsOutsideNote); "" for none.
    std::string tagsOutside;
};

// The most points one read hands back (24 bytes each): the step must thin a larger raster.
inline constexpr int64_t kMaxDemPoints = 50000000;

// Reads the directory only: size, sample type, georeference, no-data, EPSG. False with
// "path: message" for a file that is no usable elevation model.
bool readDemInfo(TiffSource& source, const std::string& name, DemInfo& info, std::string& error);

// Decodes the raster once, block row by block row, and samples it. A sampled block missing from
// the file, cut short by its end or not decoding leaves its cells (those its bytes do not hold)
// without points and is counted in info. False with "path: message" ("o MDT nao tem valores
// validos" when no point remains, or the first failing block's message when no block gave any;
// info.outOfRange says how many values were implausible).
bool parseGeoTiffDem(TiffSource& source, const std::string& name, int32_t step, std::vector<Vec3>& points,
                     DemInfo& info, std::string& error);
bool parseGeoTiffDem(std::string_view bytes, const std::string& name, int32_t step, std::vector<Vec3>& points,
                     DemInfo& info, std::string& error);
// The same for a file, read block by block: "nao foi possivel ler " + path when it cannot be opened.
bool loadDem(const std::string& path, int32_t step, std::vector<Vec3>& points, DemInfo& info, std::string& error);

} // namespace kz
