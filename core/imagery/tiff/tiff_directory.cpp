/*
 * Turns the start of a TIFF or BigTIFF into a map from tag to type, count and file offset, and
 * decodes a tag's values only when asked. The header sets byte order and format first, since each
 * later number depends on them. Entries are checked against the file size as they are stored; the
 * values are read afterwards through the same source, which must therefore outlive the directory.
 * To decode many numbers without going back to the file, a copy of the directory is pointed at
 * bytes already in memory, where offsets start from zero.
 */
#include "core/imagery/tiff/tiff_directory.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "core/document/text/listed_names.h"

namespace kz {

namespace {

// Checked before the count is multiplied by a type size of at most 8, so one tag asks for 512 MiB
// at most and the product cannot overflow.
constexpr uint64_t kMaxValues = 67108864;

} // namespace

int tiffTypeSize(uint16_t type) {
    static constexpr int kSizes[19] = {0, 1, 1, 2, 4, 8, 1, 1, 2, 4, 8, 4, 8, 0, 0, 0, 8, 8, 8};
    return type < 19 ? kSizes[type] : 0;
}

uint64_t TiffDirectory::number(uint64_t offset, int n) const {
    uint8_t b[8];
    if (!source || n < 1 || n > 8 || !source->readInto(offset, uint64_t(n), b)) return 0;
    uint64_t v = 0;
    // Bytes 01 02 give 258 in big-endian order and 513 in little-endian. A failed read also gives
    // 0, so callers check bounds where the difference matters.
    for (int i = 0; i < n; ++i) v = bigEndian ? (v << 8 | b[i]) : (v | uint64_t(b[i]) << (8 * i));
    return v;
}

bool readTiffDirectory(TiffSource& source, TiffDirectory& dir, std::string& error) {
    dir = TiffDirectory{};
    dir.source = &source;
    const uint64_t size = source.size();
    std::vector<uint8_t> head;
    // Sixteen bytes cover the BigTIFF header, whose directory offset fills bytes 8 to 15; a
    // shorter classic file is refused too.
    if (size < 16 || !source.read(0, 16, head)) {
        error = "arquivo TIFF curto";
        return false;
    }
    if (head[0] == 0x49 && head[1] == 0x49) dir.bigEndian = false;
    else if (head[0] == 0x4D && head[1] == 0x4D) dir.bigEndian = true;
    else {
        error = "nao e TIFF";
        return false;
    }
    const uint64_t version = dir.number(2, 2);
    if (version != 42 && version != 43) {
        error = "versao de TIFF desconhecida";
        return false;
    }
    dir.bigTiff = version == 43;
    const uint64_t at = dir.bigTiff ? dir.number(8, 8) : dir.number(4, 4);
    // Keeping the offset below the size also stops the subtractions from size below from wrapping.
    if (at == 0 || at >= size) {
        error = "TIFF sem imagem";
        return false;
    }
    const int countBytes = dir.bigTiff ? 8 : 2, entryBytes = dir.bigTiff ? 20 : 12, field = dir.bigTiff ? 8 : 4;
    if (size - at < uint64_t(countBytes)) {
        error = "TIFF corrompido";
        return false;
    }
    const uint64_t n = dir.number(at, countBytes);
    // Dividing the room left avoids overflow from a huge count: a classic directory at 900 in a
    // 1000-byte file has room for (1000 - 900 - 2) / 12 = 8 entries.
    if (n > 4096 || (size - at - uint64_t(countBytes)) / uint64_t(entryBytes) < n) {
        error = "TIFF corrompido";
        return false;
    }
    std::vector<uint8_t> raw;
    if (!source.read(at + uint64_t(countBytes), n * uint64_t(entryBytes), raw)) {
        error = "TIFF corrompido";
        return false;
    }
    MemoryTiffSource table(std::string_view(reinterpret_cast<const char*>(raw.data()), raw.size()));
    TiffDirectory local = dir;
    local.source = &table;
    for (uint64_t k = 0; k < n; ++k) {
        const uint64_t e = k * uint64_t(entryBytes);
        const uint32_t tag = uint32_t(local.number(e, 2));
        TiffEntry entry;
        entry.type = uint16_t(local.number(e + 2, 2));
        entry.count = dir.bigTiff ? local.number(e + 4, 8) : local.number(e + 4, 4);
        // Counted from the start of the file, not of the table in memory, because tiffTagBytes
        // later reads from the file.
        const uint64_t fieldAt = at + uint64_t(countBytes) + e + (dir.bigTiff ? 12 : 8);
        const int ts = tiffTypeSize(entry.type);
        entry.offset = fieldAt;
        // A type of unknown size is still stored, so the tag counts as present, but its values
        // read as empty.
        if (ts > 0) {
            // Overflow-safe: a count too large for the file never fits in it.
            const bool fits = entry.count <= size / uint64_t(ts);
            const uint64_t bytes = fits ? entry.count * uint64_t(ts) : 0;
            // In a classic file two 16-bit values fill the 4-byte field itself; three need 6
            // bytes, so the field holds their offset instead.
            if (fits && bytes > uint64_t(field))
                entry.offset = dir.bigTiff ? local.number(e + 12, 8) : local.number(e + 8, 4);
            if (!fits || (bytes > uint64_t(field) && (entry.offset > size || bytes > size - entry.offset))) {
                dir.tagsOutside.push_back(tag);
                continue;
            }
        }
        dir.entries[tag] = entry;
    }
    return true;
}

std::string tiffTagsOutsideNote(const TiffDirectory& dir) {
    if (dir.tagsOutside.empty()) return {};
    // Each tag once, in the order given; a directory of thousands of them is said in one line.
    constexpr size_t kNamed = 8;
    std::vector<uint32_t> distinct;
    for (const uint32_t tag : dir.tagsOutside)
        if (std::find(distinct.begin(), distinct.end(), tag) == distinct.end()) distinct.push_back(tag);
    std::vector<std::string> tags;
    for (const uint32_t tag : distinct) tags.push_back(std::to_string(tag));
    return std::to_string(distinct.size()) + " tag(s) com valores fora do arquivo ignorada(s) (" +
           listedNames(tags, kNamed) + ")";
}

std::vector<uint8_t> tiffTagBytes(const TiffDirectory& dir, uint32_t tag) {
    const auto it = dir.entries.find(tag);
    std::vector<uint8_t> out;
    if (it == dir.entries.end() || !dir.source) return out;
    const int ts = tiffTypeSize(it->second.type);
    if (ts == 0 || it->second.count == 0 || it->second.count > kMaxValues) return out;
    // A failed read leaves nothing, so callers get all of the tag's bytes or none.
    if (!dir.source->read(it->second.offset, it->second.count * uint64_t(ts), out)) out.clear();
    return out;
}

std::vector<double> tiffTagValues(const TiffDirectory& dir, uint32_t tag) {
    const auto it = dir.entries.find(tag);
    std::vector<double> out;
    if (it == dir.entries.end()) return out;
    const TiffEntry& e = it->second;
    const int ts = tiffTypeSize(e.type);
    const std::vector<uint8_t> raw = tiffTagBytes(dir, tag);
    if (raw.empty()) return out;
    MemoryTiffSource mem(std::string_view(reinterpret_cast<const char*>(raw.data()), raw.size()));
    TiffDirectory d = dir;
    d.source = &mem;
    out.reserve(size_t(e.count));
    for (uint64_t i = 0; i < e.count; ++i) {
        const uint64_t at = i * uint64_t(ts);
        double v = 0;
        switch (e.type) {
        case 1:
        case 7:
        case 3:
        case 4:
        case 16:
        case 18: v = double(d.number(at, ts)); break;
        // Text yields one zero per character; its characters come from tiffTagBytes.
        case 2: v = 0; break;
        // Signed types are read unsigned, then narrowed to their own width to regain the sign:
        // 0xFF becomes -1.
        case 6: v = double(int8_t(d.number(at, 1))); break;
        case 8: v = double(int16_t(d.number(at, 2))); break;
        case 9: v = double(int32_t(d.number(at, 4))); break;
        case 17: v = double(int64_t(d.number(at, 8))); break;
        case 5: {
            // The denominator follows the numerator; a zero one gives 0, keeping infinities and
            // NaN out.
            const double den = double(d.number(at + 4, 4));
            v = den == 0 ? 0 : double(d.number(at, 4)) / den;
            break;
        }
        case 10: {
            const double den = double(int32_t(d.number(at + 4, 4)));
            v = den == 0 ? 0 : double(int32_t(d.number(at, 4))) / den;
            break;
        }
        case 11: {
            const uint32_t bits = uint32_t(d.number(at, 4));
            float f;
            // The number is already in host order, so its bits are copied as they are, not
            // converted by value.
            std::memcpy(&f, &bits, 4);
            v = f;
            break;
        }
        case 12: {
            const uint64_t bits = d.number(at, 8);
            std::memcpy(&v, &bits, 8);
            break;
        }
        default: break;
        }
        out.push_back(v);
    }
    return out;
}

double tiffTagNumber(const TiffDirectory& dir, uint32_t tag, double fallback) {
    const std::vector<double> v = tiffTagValues(dir, tag);
    // A stored 0 is returned as 0, not as the fallback, so callers must still check the range.
    return v.empty() ? fallback : v[0];
}

} // namespace kz
