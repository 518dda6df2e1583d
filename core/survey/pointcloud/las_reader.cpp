#include "core/survey/pointcloud/las_reader.h"

#include "core/document/text/number_text.h"
#include "core/host/allocation_guard.h"
#include "core/io/files/atomic_write.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <system_error>
#include <thread>

namespace kz {

namespace {

constexpr size_t kHeaderBytes = 255; // everything read of the header lies below this
constexpr uint64_t kBlockBytes = uint64_t(8) << 20; // records are read from a file this much at a time
// The bytes of a record of each point format 0..10 (ASPRS LAS 1.4): a record may be longer
// (extra bytes), never shorter.
constexpr uint16_t kPointFormatBytes[11] = {20, 28, 26, 34, 57, 63, 30, 36, 38, 59, 67};

// Asks for the memory at p ahead of its use; nothing where the compiler has no way to.
inline void kzPrefetch(const void* p) {
#if defined(__GNUC__)
    __builtin_prefetch(p, 1);
#else
    (void)p;
#endif
}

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

// Reads n bytes of the file at an offset; false when they are not all there.
using ReadAt = std::function<bool(uint64_t at, unsigned char* out, size_t n)>;

// Where the variable-length records counted after a header of headerSize bytes end: each is a
// 54-byte header whose bytes 20 and 21 give the length that follows it. The walk stops once it
// passes `offset` (the records then run into the points whatever follows) or the file's end.
uint64_t vlrEndOf(uint64_t count, uint64_t headerSize, uint64_t offset, const ReadAt& readAt) {
    uint64_t at = headerSize;
    for (uint64_t k = 0; k < count && at <= offset; ++k) {
        unsigned char length[2];
        if (!readAt(at + 20, length, 2)) return at + 54; // a record header past the file's end
        at += 54 + uint64_t(length[0] | length[1] << 8);
    }
    return at;
}

struct Header {
    uint64_t fileSize = 0;
    uint64_t offset = 0;
    uint64_t recordLength = 0;
    uint64_t count = 0;    // the records read: the header's count held to the whole records in the file
    uint64_t declared = 0; // the header's count
    uint64_t dataBytes = 0; // from the first record to the end of the point data
    uint64_t cutBytes = 0;  // bytes of a record the end of the point data cut (0: whole records)
    uint64_t vlrEnd = 0;    // where the variable-length records end (0: none counted)
    double scale[3] = {0, 0, 0};
    double shift[3] = {0, 0, 0};
    size_t classByte = 15;
    unsigned classMask = 31;
};

// The header from the file's first bytes (at most kHeaderBytes, fewer for a shorter file).
bool readHeader(std::string_view head, uint64_t fileSize, const ReadAt& readAt, LasInfo& info, Header& h,
                std::string& error) {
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
    // From version 1.4 the 64-bit count is the count (the legacy one may be 0, or cut to 32 bits).
    if (fileSize > 254 && head.size() > 254 && info.version > 13 && u64(b + 247) != 0) {
        const uint64_t legacy = h.count;
        h.count = u64(b + 247);
        if (legacy != 0 && legacy != h.count) info.legacyCount = legacy;
    }
    info.maxX = f64(b + 179);
    info.minX = f64(b + 187);
    info.maxY = f64(b + 195);
    info.minY = f64(b + 203);
    info.maxZ = f64(b + 211);
    info.minZ = f64(b + 219);
    if (format > 10) {
        error = "formato de ponto LAS nao suportado (" + std::to_string(format) + ")";
        return false;
    }
    // A record shorter than its format's fields would be read across record boundaries, each
    // point made of the next one's bytes (laspy refuses it: "Incoherent point size").
    if (h.recordLength < kPointFormatBytes[format]) {
        error = "cabecalho LAS: tamanho de ponto incoerente (o cabecalho diz " + std::to_string(h.recordLength) +
            " bytes, o formato " + std::to_string(format) + " tem " + std::to_string(kPointFormatBytes[format]) + ")";
        return false;
    }
    // Scales and offsets that would make coordinates meaningless, or the grid arithmetic leave
    // the range of its integers, are refused before any point is converted.
    static const char* const kAxes[] = {"X", "Y", "Z"};
    for (int a = 0; a < 3; ++a) {
        h.scale[a] = f64(b + 131 + 8 * a);
        h.shift[a] = f64(b + 155 + 8 * a);
        // A scale of 0 puts every point on the offset, a negative one mirrors the cloud about it.
        if (!std::isfinite(h.scale[a]) || h.scale[a] <= 0 || h.scale[a] > 1e6) {
            error = std::string("cabecalho LAS: fator de escala ") + kAxes[a] + " invalido";
            if (std::isfinite(h.scale[a]) && h.scale[a] <= 0) {
                char value[40];
                std::snprintf(value, sizeof value, " (%g)", h.scale[a]);
                error += withDecimalComma(value);
            }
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
    // The points start past the header, whose size the header gives (227 bytes for 1.0 to 1.2,
    // 235 for 1.3, 375 for 1.4): records read from inside it would be made of its fields.
    if (h.offset < std::max<uint64_t>(227, u16(b + 94))) {
        error = "cabecalho LAS: deslocamento dos pontos (" + std::to_string(h.offset) + ") dentro do cabecalho";
        return false;
    }
    // The point data runs to the end of the file, or to the waveform records (1.3) or the
    // extended variable-length records (1.4) where the header places them after the points.
    const uint64_t headerSize = u16(b + 94);
    uint64_t end = fileSize;
    const auto endsAt = [&](uint64_t at) {
        if (at > h.offset && at < end) end = at;
    };
    if (info.version >= 13 && headerSize >= 235 && head.size() >= 235) endsAt(u64(b + 227));
    if (info.version >= 14 && headerSize >= 247 && head.size() >= 247 && u32(b + 243) > 0) endsAt(u64(b + 235));
    // The variable-length records between the header and the points end by the points' offset.
    info.pointOffset = h.offset;
    if (const uint64_t vlrs = u32(b + 100); vlrs > 0) {
        h.vlrEnd = vlrEndOf(vlrs, headerSize, h.offset, readAt);
        info.vlrCount = vlrs;
        info.vlrEnd = h.vlrEnd;
    }
    // Only the whole records the file holds; 64-bit arithmetic throughout.
    h.dataBytes = h.offset < end ? end - h.offset : 0;
    const uint64_t room = h.dataBytes / h.recordLength;
    h.declared = h.count;
    h.count = std::min(h.count, room);
    // Fewer records than declared and bytes left over: the end of the data cut a record, or the
    // record length or the offset of the points lies (the records then fall off the header's
    // box: see thin).
    if (h.declared > room) h.cutBytes = h.dataBytes % h.recordLength;
    if (format >= 6) {
        h.classByte = 16;
        h.classMask = 255;
    }
    return true;
}

// Each block of whole records in file order: data and number of records. The visitor returns
// false to end the reading there. False when reading failed (the error set by the source).
using BlockVisitor = std::function<bool(const unsigned char*, uint64_t)>;
using BlockSource = std::function<bool(const BlockVisitor&)>;

// One cell: its lowest point, or the sums of its points in average mode; n 0 while empty.
struct Cell {
    double x, y, z;
    uint64_t n;
};

// Cells outside the header's rectangle, or all of them when that rectangle is no help: open
// addressing over the exact (cx, cy) pair, so distinct cells never merge; the table grows with
// the cells only. Each slot holds its key and its cell, so a point costs one memory access in the
// common case.
class CellTable {
public:
    explicit CellTable(uint64_t expected) {
        size_t size = 1024;
        // A slot is a cell: the table starts at a modest size and grows with the cells found.
        const uint64_t want = std::min<uint64_t>(expected, 262144) * 2;
        while (size < want) size *= 2;
        slots_.assign(size, Keyed{});
    }

    void prefetch(int64_t cx, int64_t cy) const { kzPrefetch(&slots_[hash(cx, cy) & (slots_.size() - 1)]); }

    Cell& find(int64_t cx, int64_t cy) {
        size_t i = seek(slots_, cx, cy);
        if (slots_[i].cell.n != 0) return slots_[i].cell;
        if ((used_ + 1) * 2 > slots_.size()) {
            grow();
            i = seek(slots_, cx, cy);
        }
        // A cell is taken when its first point goes in (n becomes 1), which the caller does at once.
        ++used_;
        slots_[i].cx = cx;
        slots_[i].cy = cy;
        return slots_[i].cell;
    }

    template <class Visit> void each(Visit&& visit) const {
        for (const Keyed& k : slots_)
            if (k.cell.n) visit(k.cell);
    }

    void clear() {
        std::fill(slots_.begin(), slots_.end(), Keyed{});
        used_ = 0;
    }

private:
    struct Keyed {
        int64_t cx = 0, cy = 0;
        Cell cell{0, 0, 0, 0}; // n 0: the slot is free
    };
    static size_t hash(int64_t cx, int64_t cy) {
        uint64_t h = uint64_t(cx) * 0x9E3779B97F4A7C15ull ^ (uint64_t(cy) + 0x632BE59BD9B4E019ull) * 0xC2B2AE3D27D4EB4Full;
        h ^= h >> 29;
        return size_t(h);
    }
    // The slot holding the cell, or the free one where it would go.
    static size_t seek(const std::vector<Keyed>& slots, int64_t cx, int64_t cy) {
        const size_t mask = slots.size() - 1;
        size_t i = hash(cx, cy) & mask;
        while (slots[i].cell.n != 0 && !(slots[i].cx == cx && slots[i].cy == cy)) i = (i + 1) & mask;
        return i;
    }
    void grow() {
        std::vector<Keyed> bigger(slots_.size() * 2);
        for (const Keyed& k : slots_)
            if (k.cell.n) bigger[seek(bigger, k.cx, k.cy)] = k;
        slots_.swap(bigger);
    }

    std::vector<Keyed> slots_;
    size_t used_ = 0;
};

// The cells of a cloud. Those inside the rectangle of the header's bounds sit in one array
// indexed by their position, so a point costs one memory access and no hashing, and a batch of
// points can ask for its cells before it needs them; the array is used only when the rectangle
// holds at most two cells a record (and at most kMaxArrayCells), so that memory still follows
// the cloud. A record outside the rectangle (a header whose bounds do not hold every point)
// goes to the table.
class CellGrid {
public:
    CellGrid(const LasInfo& info, double cellSize, uint64_t records)
        : table_(fitsArray(info, cellSize, records) ? 0 : records) {
        const double spanX = std::floor((info.maxX - info.minX) / cellSize);
        const double spanY = std::floor((info.maxY - info.minY) / cellSize);
        if (fitsArray(info, cellSize, records)) {
            columns_ = int64_t(spanX) + 1;
            rows_ = int64_t(spanY) + 1;
            array_.assign(size_t(columns_ * rows_), Cell{0, 0, 0, 0});
        }
    }

    // The array slot of a cell, or -1 when the cell lies outside the rectangle.
    int64_t slot(int64_t cx, int64_t cy) const {
        return cx >= 0 && cx < columns_ && cy >= 0 && cy < rows_ ? cy * columns_ + cx : -1;
    }
    void prefetch(int64_t slot, int64_t cx, int64_t cy) const {
        if (slot >= 0)
            kzPrefetch(&array_[size_t(slot)]);
        else
            table_.prefetch(cx, cy);
    }
    Cell& at(int64_t slot, int64_t cx, int64_t cy) { return slot >= 0 ? array_[size_t(slot)] : table_.find(cx, cy); }

    template <class Visit> void each(Visit&& visit) const {
        for (const Cell& c : array_)
            if (c.n) visit(c);
        table_.each(visit);
    }

    void clear() {
        std::fill(array_.begin(), array_.end(), Cell{0, 0, 0, 0});
        table_.clear();
    }

private:
    static constexpr uint64_t kMaxArrayCells = uint64_t(1) << 25; // 1 GiB of cells
    static bool fitsArray(const LasInfo& info, double cellSize, uint64_t records) {
        const double spanX = std::floor((info.maxX - info.minX) / cellSize);
        const double spanY = std::floor((info.maxY - info.minY) / cellSize);
        const double cells = (spanX + 1) * (spanY + 1);
        return spanX >= 0 && spanY >= 0 && cells <= double(kMaxArrayCells) && cells <= 2.0 * double(records);
    }
    int64_t columns_ = 0, rows_ = 0;
    std::vector<Cell> array_;
    CellTable table_;
};

// Records are taken kBatch at a time: their cells are computed and asked for first, then the
// points go into them in file order.
constexpr int kBatch = 16;

bool thin(const Header& h, const BlockSource& blocks, double cellSize, bool groundOnly, bool average,
          uint64_t cellLimit, std::vector<Vec3>& points, LasInfo& info, std::string& error) {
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
    info.declaredCount += h.declared;
    info.cutRecordBytes = h.cutBytes;
    // The header's box, widened by a step of each axis's scale: a record beyond it is counted.
    const double lowX = info.minX - h.scale[0], highX = info.maxX + h.scale[0];
    const double lowY = info.minY - h.scale[1], highY = info.maxY + h.scale[1];
    const double lowZ = info.minZ - h.scale[2], highZ = info.maxZ + h.scale[2];
    uint64_t offBox = 0, examined = 0;
    const size_t classByte = h.classByte;
    const unsigned mask = h.classMask;
    const uint64_t stride = h.recordLength;
    CellGrid grid(info, cellSize, std::max<uint64_t>(h.count, 1));
    // One pass. The noise classes 7 and 18 are dropped whenever ground is not asked for: a record
    // of either makes the cloud a classified one. Ground mode bins the same way until the first
    // ground record, then starts again from it with ground only: every ground record lies at or
    // after the first, and a cloud without any keeps what was binned.
    bool groundSeen = false;
    bool classified = false;
    uint64_t ground = 0, used = 0, cells = 0;
    bool overLimit = false;
    struct Pending {
        double x, y, z;
        int64_t cx, cy, slot;
    };
    Pending batch[kBatch];
    const BlockVisitor visit = [&](const unsigned char* data, uint64_t n) {
        for (uint64_t r0 = 0; r0 < n; r0 += kBatch) {
            const int m = int(std::min<uint64_t>(kBatch, n - r0));
            int taken = 0;
            for (int k = 0; k < m; ++k) {
                const unsigned char* p = data + (r0 + uint64_t(k)) * stride;
                const unsigned c = p[classByte] & mask;
                const double x = i32(p) * h.scale[0] + h.shift[0];
                const double y = i32(p + 4) * h.scale[1] + h.shift[1];
                const double z = i32(p + 8) * h.scale[2] + h.shift[2];
                // Every record the file holds is measured against the box, whatever the mode keeps.
                offBox += !(x >= lowX && x <= highX && y >= lowY && y <= highY && z >= lowZ && z <= highZ);
                ++examined;
                if (c == 2) {
                    ++ground;
                    if (groundOnly && !groundSeen) {
                        groundSeen = true;
                        taken = 0; // the batch's earlier records were binned only for a cloud without ground
                        if (used) grid.clear();
                        used = cells = 0;
                    }
                }
                if (c >= 2) classified = true;
                if (groundSeen ? c != 2 : (c == 7 || c == 18)) continue;
                Pending& q = batch[taken++];
                q.x = x;
                q.y = y;
                q.z = z;
                q.cx = int64_t(std::floor((q.x - info.minX) / cellSize));
                q.cy = int64_t(std::floor((q.y - info.minY) / cellSize));
                q.slot = grid.slot(q.cx, q.cy);
                grid.prefetch(q.slot, q.cx, q.cy);
            }
            // The limit holds for the grid that will be handed back: not yet, in ground mode,
            // while no ground record has come.
            const bool final = !groundOnly || groundSeen;
            for (int k = 0; k < taken; ++k) {
                const Pending& q = batch[k];
                Cell& cell = grid.at(q.slot, q.cx, q.cy);
                ++used;
                if (cell.n == 0) {
                    cell = {q.x, q.y, q.z, 1};
                    if (++cells > cellLimit && final) {
                        overLimit = true;
                        return false;
                    }
                } else if (average) {
                    cell.x += q.x;
                    cell.y += q.y;
                    cell.z += q.z;
                    ++cell.n;
                } else if (q.z < cell.z) {
                    cell.x = q.x;
                    cell.y = q.y;
                    cell.z = q.z;
                }
            }
        }
        return true;
    };
    if (!blocks(visit)) return false;
    info.offBoxCount += offBox;
    info.examinedCount += examined;
    // Records that are not whole in the point data and points off the box: the record length or
    // the offset of the points is not what the records are, and every point read is made of the
    // wrong bytes.
    if (h.cutBytes > 0 && offBox > 0) {
        error = "cabecalho LAS incoerente com os pontos: os " + std::to_string(h.dataBytes) +
            " bytes de pontos a partir do byte " + std::to_string(h.offset) + " nao sao registros inteiros de " +
            std::to_string(h.recordLength) + " bytes e " + std::to_string(offBox) +
            " ponto(s) caem fora dos limites do cabecalho (tamanho de registro ou deslocamento dos pontos errado)";
        return false;
    }
    // Likewise points read from an offset that the variable-length records run past.
    if (h.vlrEnd > h.offset && offBox > 0) {
        error = "cabeçalho LAS incoerente com os pontos: os registros de comprimento variável terminam no byte " +
            std::to_string(h.vlrEnd) + ", depois do início dos pontos (byte " + std::to_string(h.offset) + "), e " +
            std::to_string(offBox) + " de " + std::to_string(examined) +
            " ponto(s) caem fora dos limites do cabeçalho (deslocamento dos pontos ou comprimento de um registro "
            "variável errado)";
        return false;
    }
    info.groundCount += ground;
    if (classified) info.classified = true;
    info.usedCount += used;
    if (overLimit) {
        info.overCellLimit = true;
        error = "grade com mais de " + std::to_string(cellLimit) + " celulas";
        return false;
    }
    points.clear();
    points.reserve(size_t(cells));
    grid.each([&](const Cell& c) {
        if (average)
            points.push_back({c.x / double(c.n), c.y / double(c.n), c.z / double(c.n)});
        else
            points.push_back({c.x, c.y, c.z});
    });
    std::sort(points.begin(), points.end(), [](const Vec3& a, const Vec3& b) { return a.y != b.y ? a.y < b.y : a.x < b.x; });
    if (points.empty()) {
        error = "nenhum ponto lido";
        return false;
    }
    return true;
}

// thin into a list of its own, handed over only when complete (or empty for an empty result).
bool thinInto(const Header& h, const BlockSource& blocks, double cellSize, bool groundOnly, bool average,
              uint64_t cellLimit, std::vector<Vec3>& points, LasInfo& info, std::string& error,
              const std::string& where) {
    std::vector<Vec3> result;
    const bool ok = readWithinMemory(error, [&] { return where; }, [&] {
        return thin(h, blocks, cellSize, groundOnly, average, cellLimit, result, info, error);
    });
    if (ok || error == "nenhum ponto lido") points.swap(result);
    return ok;
}

} // namespace

bool parseLas(std::string_view bytes, double cellSize, bool groundOnly, bool average, std::vector<Vec3>& points,
              LasInfo& info, std::string& error, uint64_t cellLimit) {
    Header h;
    const ReadAt fromBytes = [&](uint64_t at, unsigned char* out, size_t n) {
        if (at > bytes.size() || bytes.size() - at < n) return false;
        std::memcpy(out, bytes.data() + at, n);
        return true;
    };
    if (!readHeader(bytes.substr(0, kHeaderBytes), bytes.size(), fromBytes, info, h, error)) return false;
    const auto* base = reinterpret_cast<const unsigned char*>(bytes.data());
    const BlockSource all = [&](const BlockVisitor& visit) {
        if (h.count) visit(base + h.offset, h.count);
        return true;
    };
    return thinInto(h, all, cellSize, groundOnly, average, cellLimit, points, info, error, "nuvem de pontos: ");
}

namespace {

bool loadLasUnguarded(const std::string& path, double cellSize, bool groundOnly, bool average,
                      std::vector<Vec3>& points, LasInfo& info, std::string& error, uint64_t cellLimit) {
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
    const ReadAt readAtFile = [&](uint64_t at, unsigned char* out, size_t n) {
        if (at > fileSize || fileSize - at < n) return false;
        in.clear();
        in.seekg(std::streamoff(at));
        return bool(in.read(reinterpret_cast<char*>(out), std::streamsize(n)));
    };
    if (!readHeader(head, fileSize, readAtFile, info, h, error)) return false;
    // Two blocks: while the records of one are binned, a helper thread reads the next (on one
    // thread when none can be started).
    std::vector<unsigned char> blocks[2];
    const uint64_t perBlock = std::max<uint64_t>(1, kBlockBytes / h.recordLength);
    const BlockSource fromFile = [&](const BlockVisitor& visit) {
        in.clear();
        in.seekg(std::streamoff(h.offset));
        uint64_t left = h.count;
        const auto readInto = [&](std::vector<unsigned char>& block, uint64_t n) {
            return bool(in.read(reinterpret_cast<char*>(block.data()), std::streamsize(n * h.recordLength)));
        };
        uint64_t n = std::min(left, perBlock);
        blocks[0].resize(size_t(n * h.recordLength));
        if (n && !readInto(blocks[0], n)) {
            error = cannot;
            return false;
        }
        for (int current = 0; n > 0; current ^= 1) {
            left -= n;
            const uint64_t following = std::min(left, perBlock);
            std::vector<unsigned char>& ahead = blocks[current ^ 1];
            ahead.resize(size_t(following * h.recordLength));
            bool aheadRead = true;
            std::thread reader;
            if (following) {
                try {
                    reader = std::thread([&] { aheadRead = readInto(ahead, following); });
                } catch (const std::system_error&) {
                    aheadRead = readInto(ahead, following);
                }
            }
            bool more = false;
            try {
                more = visit(blocks[current].data(), n);
            } catch (...) { // memory ran out while binning: the helper ends before the error goes up
                if (reader.joinable()) reader.join();
                throw;
            }
            if (reader.joinable()) reader.join();
            if (!more) break;
            if (!aheadRead) {
                error = cannot;
                return false;
            }
            n = following;
        }
        return true;
    };
    return thinInto(h, fromFile, cellSize, groundOnly, average, cellLimit, points, info, error, path + ": ");
}

} // namespace

bool loadLas(const std::string& path, double cellSize, bool groundOnly, bool average, std::vector<Vec3>& points,
             LasInfo& info, std::string& error, uint64_t cellLimit) {
    // Opening the file and reading its header take memory too: running out there is said as well.
    return readWithinMemory(error, [&] { return path + ": "; }, [&] {
        return loadLasUnguarded(path, cellSize, groundOnly, average, points, info, error, cellLimit);
    });
}

} // namespace kz
