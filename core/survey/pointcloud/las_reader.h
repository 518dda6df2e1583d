#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/geometry/base/vec.h"

// Uncompressed LAS point clouds (versions 1.0 to 1.4) thinned to terrain points: the plan is cut
// into square cells and each occupied cell gives its lowest point or the mean of its points,
// optionally of the ground class (2) only. Compressed LAZ files are refused.
namespace kz {

// The summary of a cloud; the reader only adds to it, so the caller passes a zeroed one.
struct LasInfo {
    uint64_t pointCount = 0;    // records in the file (the header count limited to what it holds)
    uint64_t declaredCount = 0; // records the header claims: above pointCount when the file holds fewer
    uint64_t usedCount = 0;     // points that passed the filter
    uint64_t groundCount = 0;   // records of class 2
    int version = 0;            // major x 10 + minor
    unsigned pointFormat = 0;
    bool classified = false;  // some record has a class of 2 or more
    bool overCellLimit = false; // the reading stopped once the grid passed the caller's limit
    // Records read whose point lies beyond the header's box by more than a step of its scale,
    // every record counted whether the mode keeps it or not (they are kept: the box is what
    // lies, unless the records are not whole, see parseLas), of examinedCount records read (all
    // of pointCount unless the reading stopped at the cell limit).
    uint64_t offBoxCount = 0;
    uint64_t examinedCount = 0;
    // The variable-length records the header counts, each a 54-byte header and the length it
    // gives, run on from the end of the header to vlrEnd; past pointOffset, the offset of the
    // points, they and that offset disagree (the points are then read from the offset, unless
    // they fall off the box: see parseLas). vlrEnd 0: the header counts none.
    uint64_t vlrCount = 0, vlrEnd = 0, pointOffset = 0;
    // LAS 1.4: a 32-bit count of points (the legacy field) that is neither 0 nor the 64-bit
    // count, which the reader takes; 0 when they agree.
    uint64_t legacyCount = 0;
    // Bytes of a record the end of the point data cut (the record is left out); 0 when the
    // point data ends on a record boundary or holds every declared record.
    uint64_t cutRecordBytes = 0;
    double minX = 0, minY = 0, minZ = 0;
    double maxX = 0, maxY = 0, maxZ = 0;
};

// The cloud in bytes. A cell size of 0 or less is 1 (NaN or infinite is refused); groundOnly
// keeps class 2 when the cloud has any (otherwise all points but the noise classes 7 and 18);
// average gives each cell's mean instead of its lowest point (the first in file order among
// equal lowest). The points come ordered by northing, then easting. False with the error
// ("nao e um arquivo LAS", the LAZ message, "formato de ponto LAS nao suportado (N)", a
// "cabecalho LAS: " field at fault, among them a record length below the point format's size
// and a scale of 0 or less, "nenhum ponto lido") and points untouched, except that
// "nenhum ponto lido" leaves them empty. The point data (from the header's offset to the end of
// the file, or to the waveform or extended records placed after it) holding fewer records than
// declared is read for the whole records there are; when bytes of a record are left over, or the
// variable-length records the header counts run past the offset of the points, and some point
// lies beyond the header's box, the record length or the offset lies and the cloud is refused
// ("cabecalho LAS incoerente com os pontos: ...").

// The records are read once. With a cellLimit, the reading stops as soon as the grid holds more
// cells than that (the grid handed back: in ground mode, counted from the first ground record),
// so a grid too fine for the caller is refused after reading only as much of the cloud as it
// takes to fill the limit: false with info.overCellLimit set and "grade com mais de N celulas",
// the counts covering the records read.
bool parseLas(std::string_view bytes, double cellSize, bool groundOnly, bool average, std::vector<Vec3>& points,
              LasInfo& info, std::string& error, uint64_t cellLimit = UINT64_MAX);

// The same from a file at a UTF-8 path, its records read in blocks so that memory follows the
// number of cells, not the size of the file. "nao foi possivel ler " and the path when the file
// cannot be opened or read.
bool loadLas(const std::string& path, double cellSize, bool groundOnly, bool average, std::vector<Vec3>& points,
             LasInfo& info, std::string& error, uint64_t cellLimit = UINT64_MAX);

} // namespace kz
