#include "core/survey/pointcloud/las_reader.h"

#include "core/host/allocation_guard.h"
#include "core/io/files/atomic_write.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <functional>

namespace kz {

namespace {

constexpr size_t kHeaderBytes = 255; // everything read of the header lies below this
constexpr uint64_t kBlockRecords = 65536;

uint16_t u16(const unsigned char* p) { return uint16_t(p[0] | (p[1] << 8)); }
uint32_t u32(const unsigned char* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }
uint64_t u64(const unsigned char* p) { return uint64_t(u32(p)) | uint64_t(u32(p + 4)) << 32; }
int32_t i32(const unsigned char* p) { return int32_t(u32(p)); }
double f64(const unsigned char* p) {
    const uint64_t bits = u64(p);
    double v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

struct Header {
    uint64_t fileSize = 0;
    uint64_t offset = 0;
    uint64_t recordLength = 0;
    uint64_t count = 0;
    double scale[3] = {0, 0, 0};
    double shift[3] = {0, 0, 0};
    size_t classByte = 15;
    unsigned classMask = 31;
};

// The header from the file's first bytes (at most kHeaderBytes, fewer for a shorter file).
bool readHeader(std::string_view head, uint64_t fileSize, LasInfo& info, Header& h, std::string& error) {
    const auto* b = reinterpret_cast<const unsigned char*>(head.data());
    if (fileSize <= 226 || head.size() <= 226 || std::memcmp(b, "LASF", 4) != 0) {
        error = "nao e um arquivo LAS";
        return false;
    }
    info.version = b[24] * 10 + b[25];
    const unsigned format = b[104];
    if (format >= 64) {
        error = "LAZ (compactado) nao e suportado: descompacte para LAS (ex.: laszip -i arquivo.laz -o arquivo.las)";
        return false;
    }
    info.pointFormat = format;
    h.fileSize = fileSize;
    h.offset = u32(b + 96);
    h.recordLength = u16(b + 105);
    h.count = u32(b + 107);
    if (h.count == 0 && fileSize > 254 && head.size() > 254 && info.version > 13) h.count = u64(b + 247);
    info.maxX = f64(b + 179);
    info.minX = f64(b + 187);
    info.maxY = f64(b + 195);
    info.minY = f64(b + 203);
    info.maxZ = f64(b + 211);
    info.minZ = f64(b + 219);
    if (format > 10 || h.recordLength < 20) {
        error = "formato de ponto LAS nao suportado (" + std::to_string(format) + ")";
        return false;
    }
    // Scales and offsets that would make coordinates meaningless, or the grid arithmetic leave
    // the range of its integers, are refused before any point is converted.
    static const char* const kAxes[] = {"X", "Y", "Z"};
    for (int a = 0; a < 3; ++a) {
        h.scale[a] = f64(b + 131 + 8 * a);
        h.shift[a] = f64(b + 155 + 8 * a);
        if (!std::isfinite(h.scale[a]) || h.scale[a] == 0 || std::fabs(h.scale[a]) > 1e6) {
            error = std::string("cabecalho LAS: fator de escala ") + kAxes[a] + " invalido";
            return false;
        }
        if (!std::isfinite(h.shift[a]) || std::fabs(h.shift[a]) > 1e15) {
            error = std::string("cabecalho LAS: deslocamento ") + kAxes[a] + " invalido";
            return false;
        }
    }
    if (!std::isfinite(info.minX) || std::fabs(info.minX) > 1e15 || !std::isfinite(info.minY) ||
        std::fabs(info.minY) > 1e15) {
        error = "cabecalho LAS: limites minimos X/Y invalidos";
        return false;
    }
    if (h.offset < 227) {
        error = "cabecalho LAS: deslocamento dos pontos (" + std::to_string(h.offset) + ") dentro do cabecalho";
        return false;
    }
    // Only the whole records the file holds; 64-bit arithmetic throughout.
    const uint64_t room = h.offset < fileSize ? (fileSize - h.offset) / h.recordLength : 0;
    h.count = std::min(h.count, room);
    if (format >= 6) {
        h.classByte = 16;
        h.classMask = 255;
    }
    return true;
}

// Each block of whole records in file order: data and number of records. False when reading
// failed (the error set by the source).
using BlockVisitor = std::function<void(const unsigned char*, uint64_t)>;
using BlockSource = std::function<bool(const BlockVisitor&)>;

struct CellKey {
    int64_t cx, cy;
};

struct Cell {
    int64_t cx, cy;
    double x, y, z; // lowest point, or sums in average mode
    uint64_t n;
};

// Open addressing over the exact (cx, cy) pair, so distinct cells never merge; the table grows
// with the cells only.
class CellGrid {
public:
    explicit CellGrid(uint64_t expected) {
        size_t size = 1024;
        const uint64_t want = std::min<uint64_t>(expected, 4000000) * 2;
        while (size < want) size *= 2;
        slots_.assign(size, kEmpty);
    }

    Cell* find(int64_t cx, int64_t cy, bool& fresh) {
        size_t mask = slots_.size() - 1;
        size_t i = hash(cx, cy) & mask;
        for (;;) {
            const uint32_t at = slots_[i];
            if (at == kEmpty) break;
            Cell& c = cells_[at];
            if (c.cx == cx && c.cy == cy) {
                fresh = false;
                return &c;
            }
            i = (i + 1) & mask;
        }
        fresh = true;
        if ((cells_.size() + 1) * 2 > slots_.size()) {
            grow();
            mask = slots_.size() - 1;
            i = hash(cx, cy) & mask;
            while (slots_[i] != kEmpty) i = (i + 1) & mask;
        }
        slots_[i] = uint32_t(cells_.size());
        cells_.push_back({cx, cy, 0, 0, 0, 0});
        return &cells_.back();
    }

    std::vector<Cell>& cells() { return cells_; }

private:
    static constexpr uint32_t kEmpty = 0xFFFFFFFFu;
    static size_t hash(int64_t cx, int64_t cy) {
        uint64_t h = uint64_t(cx) * 0x9E3779B97F4A7C15ull ^ (uint64_t(cy) + 0x632BE59BD9B4E019ull) * 0xC2B2AE3D27D4EB4Full;
        h ^= h >> 29;
        return size_t(h);
    }
    void grow() {
        std::vector<uint32_t> bigger(slots_.size() * 2, kEmpty);
        const size_t mask = bigger.size() - 1;
        for (uint32_t k = 0; k < cells_.size(); ++k) {
            size_t i = hash(cells_[k].cx, cells_[k].cy) & mask;
            while (bigger[i] != kEmpty) i = (i + 1) & mask;
            bigger[i] = k;
        }
        slots_.swap(bigger);
    }

    std::vector<uint32_t> slots_;
    std::vector<Cell> cells_;
};

bool thin(const Header& h, const BlockSource& blocks, double cellSize, bool groundOnly, bool average,
          std::vector<Vec3>& points, LasInfo& info, std::string& error) {
    if (std::isnan(cellSize) || std::isinf(cellSize)) {
        error = "tamanho de celula invalido";
        return false;
    }
    if (cellSize <= 0) cellSize = 1;
    // The farthest a record can lie from the grid's origin, in cells, must stay well inside the
    // 64-bit integers the cell indices are converted to.
    const double reachX = 2147483648.0 * std::fabs(h.scale[0]) + std::fabs(h.shift[0] - info.minX);
    const double reachY = 2147483648.0 * std::fabs(h.scale[1]) + std::fabs(h.shift[1] - info.minY);
    if (!(std::max(reachX, reachY) / cellSize < 4e18)) {
        error = "tamanho de celula pequeno demais para a extensao da nuvem";
        return false;
    }
    info.pointCount += h.count;
    const size_t classByte = h.classByte;
    const unsigned mask = h.classMask;
    const uint64_t stride = h.recordLength;
    uint64_t ground = 0;
    bool classified = false;
    if (!blocks([&](const unsigned char* data, uint64_t n) {
            for (uint64_t r = 0; r < n; ++r) {
                const unsigned c = data[r * stride + classByte] & mask;
                if (c == 2) ++ground;
                if (c >= 2) classified = true;
            }
        }))
        return false;
    info.groundCount += ground;
    if (classified) info.classified = true;
    const bool groundFilter = groundOnly && ground != 0;
    CellGrid grid(std::max<uint64_t>(h.count, 1));
    uint64_t used = 0;
    if (!blocks([&](const unsigned char* data, uint64_t n) {
            for (uint64_t r = 0; r < n; ++r) {
                const unsigned char* p = data + r * stride;
                const unsigned c = p[classByte] & mask;
                if (groundFilter ? c != 2 : (classified && (c == 7 || c == 18))) continue;
                const double x = i32(p) * h.scale[0] + h.shift[0];
                const double y = i32(p + 4) * h.scale[1] + h.shift[1];
                const double z = i32(p + 8) * h.scale[2] + h.shift[2];
                const auto cx = int64_t(std::floor((x - info.minX) / cellSize));
                const auto cy = int64_t(std::floor((y - info.minY) / cellSize));
                bool fresh = false;
                Cell* cell = grid.find(cx, cy, fresh);
                if (fresh) {
                    cell->x = x;
                    cell->y = y;
                    cell->z = z;
                    cell->n = 1;
                } else if (average) {
                    cell->x += x;
                    cell->y += y;
                    cell->z += z;
                    ++cell->n;
                } else if (z < cell->z) {
                    cell->x = x;
                    cell->y = y;
                    cell->z = z;
                }
                ++used;
            }
        }))
        return false;
    info.usedCount += used;
    std::vector<Cell>& cells = grid.cells();
    points.clear();
    points.reserve(cells.size());
    for (const Cell& c : cells) {
        if (average)
            points.push_back({c.x / double(c.n), c.y / double(c.n), c.z / double(c.n)});
        else
            points.push_back({c.x, c.y, c.z});
    }
    std::sort(points.begin(), points.end(), [](const Vec3& a, const Vec3& b) { return a.y != b.y ? a.y < b.y : a.x < b.x; });
    if (points.empty()) {
        error = "nenhum ponto lido";
        return false;
    }
    return true;
}

// thin into a list of its own, handed over only when complete (or empty for an empty result).
bool thinInto(const Header& h, const BlockSource& blocks, double cellSize, bool groundOnly, bool average,
              std::vector<Vec3>& points, LasInfo& info, std::string& error) {
    std::vector<Vec3> result;
    const bool ok = readWithinMemory(error, [] { return std::string("nuvem de pontos: "); },
                                     [&] { return thin(h, blocks, cellSize, groundOnly, average, result, info, error); });
    if (ok || error == "nenhum ponto lido") points.swap(result);
    return ok;
}

} // namespace

bool parseLas(std::string_view bytes, double cellSize, bool groundOnly, bool average, std::vector<Vec3>& points,
              LasInfo& info, std::string& error) {
    Header h;
    if (!readHeader(bytes.substr(0, kHeaderBytes), bytes.size(), info, h, error)) return false;
    const auto* base = reinterpret_cast<const unsigned char*>(bytes.data());
    const BlockSource all = [&](const BlockVisitor& visit) {
        if (h.count) visit(base + h.offset, h.count);
        return true;
    };
    return thinInto(h, all, cellSize, groundOnly, average, points, info, error);
}

bool loadLas(const std::string& path, double cellSize, bool groundOnly, bool average, std::vector<Vec3>& points,
             LasInfo& info, std::string& error) {
    std::ifstream in;
    const std::string cannot = "nao foi possivel ler " + path;
    if (!openForReading(path, in)) {
        error = cannot;
        return false;
    }
    in.seekg(0, std::ios::end);
    const std::streamoff end = in.tellg();
    if (end < 0) {
        error = cannot;
        return false;
    }
    const auto fileSize = uint64_t(end);
    std::string head(size_t(std::min<uint64_t>(fileSize, kHeaderBytes)), '\0');
    in.seekg(0);
    if (!in.read(head.data(), std::streamsize(head.size()))) {
        error = cannot;
        return false;
    }
    Header h;
    if (!readHeader(head, fileSize, info, h, error)) return false;
    std::vector<unsigned char> block;
    const BlockSource fromFile = [&](const BlockVisitor& visit) {
        in.clear();
        in.seekg(std::streamoff(h.offset));
        uint64_t left = h.count;
        while (left > 0) {
            const uint64_t n = std::min(left, kBlockRecords);
            block.resize(size_t(n * h.recordLength));
            if (!in.read(reinterpret_cast<char*>(block.data()), std::streamsize(block.size()))) {
                error = cannot;
                return false;
            }
            visit(block.data(), n);
            left -= n;
        }
        return true;
    };
    return thinInto(h, fromFile, cellSize, groundOnly, average, points, info, error);
}

} // namespace kz
