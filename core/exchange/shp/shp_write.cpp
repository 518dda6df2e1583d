/*
 * Builds a .shp, its .shx index and its .dbf in memory from one list of records, then hands the
 * whole set to one atomic write. Shape, index entry and table row follow the order of that list,
 * which alone ties them together. Encoding comes first, then a checksum over the three, then the
 * stamping of that checksum into each, so that a reader can tell whether files belong to the same
 * write.
 */
#include <algorithm>
#include <cstring>
#include <ctime>

#include "core/document/text/local_date.h"
#include "core/document/text/text.h"
#include "core/exchange/zip/crc32.h"
#include "core/exchange/shp/shp_layout.h"
#include "core/io/files/atomic_write.h"

namespace kz {

namespace {

// The value goes through uint32_t so that the shifts work on plain bits: 9994 is 0x270A and comes
// out as 00 00 27 0A.
void putBig(std::string& out, int32_t v) {
    const auto u = static_cast<uint32_t>(v);
    const char b[4] = {char(u >> 24), char((u >> 16) & 0xFF), char((u >> 8) & 0xFF), char(u & 0xFF)};
    out.append(b, 4);
}

void putLittle(std::string& out, int32_t v) {
    const auto u = static_cast<uint32_t>(v);
    const char b[4] = {char(u & 0xFF), char((u >> 8) & 0xFF), char((u >> 16) & 0xFF), char(u >> 24)};
    out.append(b, 4);
}

void putLittle16(std::string& out, int32_t v) {
    out += char(v & 0xFF);
    out += char((v >> 8) & 0xFF);
}

void putDouble(std::string& out, double v) {
    uint64_t bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    char b[8];
    for (int k = 0; k < 8; ++k) b[k] = char((bits >> (8 * k)) & 0xFF);
    out.append(b, 8);
}

void putBox(std::string& out, const Box& b) {
    putDouble(out, b.xmin);
    putDouble(out, b.ymin);
    putDouble(out, b.xmax);
    putDouble(out, b.ymax);
}

// The 100-byte header of the .shp and the .shx.
std::string header(int32_t shapeType, int32_t lengthWords, const Box& box) {
    std::string h;
    putBig(h, 9994);
    for (int i = 0; i < 5; ++i) putBig(h, 0);
    putBig(h, lengthWords);
    putLittle(h, 1000);
    putLittle(h, shapeType);
    putBox(h, box);
    // The Z and M ranges, left at zero as only X and Y are written; they bring the 68 bytes so far
    // to 100.
    h.append(32, '\0');
    return h;
}

} // namespace

namespace {
// These four bytes and the eight of the id make the 12 that the functions below test for and step
// over.
constexpr std::string_view kSetMark = "KZst";
} // namespace

void stampSetMark(std::string& bytes, size_t at, uint64_t id) {
    if (bytes.size() < at + 12) return;
    bytes.replace(at, kSetMark.size(), kSetMark);
    for (size_t k = 0; k < 8; ++k) bytes[at + 4 + k] = char((id >> (8 * k)) & 0xFF);
}

// Takes the 12 bytes of the mark as zeros, so the result is the same before and after stamping and
// can be recomputed from a finished file. A checksum passed as previous is continued, which chains
// several buffers into one.
uint32_t crc32Unmarked(std::string_view bytes, size_t at, uint32_t previous) {
    const auto* b = reinterpret_cast<const uint8_t*>(bytes.data());
    if (bytes.size() < at + 12) return crc32(b, bytes.size(), previous);
    static const uint8_t kZeros[12] = {};
    uint32_t c = crc32(b, at, previous);
    c = crc32(kZeros, 12, c);
    return crc32(b + at + 12, bytes.size() - at - 12, c);
}

// The .shp fills the upper 32 bits; the lower 32 run through the .shx and then the .dbf, an order
// that must hold for ids to compare.
uint64_t setWriteOf(std::string_view shp, std::string_view shx, std::string_view dbf) {
    return uint64_t(crc32Unmarked(shp, kShpSetMarkAt, 0)) << 32 |
        crc32Unmarked(dbf, kDbfSetMarkAt, crc32Unmarked(shx, kShpSetMarkAt, 0));
}

bool setMarkOf(std::string_view bytes, size_t at, uint64_t& id) {
    if (bytes.size() < at + 12 || bytes.substr(at, kSetMark.size()) != kSetMark) return false;
    id = 0;
    // Without the uint8_t step a negative char would spread ones over the higher bytes.
    for (size_t k = 0; k < 8; ++k) id |= uint64_t(uint8_t(bytes[at + 4 + k])) << (8 * k);
    return true;
}

DbfDate todayDbfDate() {
    const LocalDate today = localToday();
    return {today.year, today.month, today.day};
}

std::string encodeShp(int32_t shapeType, const std::vector<ShpRecord>& records, std::string* index) {
    Box box;
    for (const ShpRecord& r : records) {
        if (shapeType == kShapePoint) box.add(r.point);
        for (const auto& part : r.parts)
            for (Vec2 p : part) box.add(p);
    }
    std::string body, idx;
    idx.reserve(8 * records.size());
    // Offsets and lengths count 16-bit words: the 100-byte header is 50, and each record adds 4
    // for its own header plus its content. A point's content is 4 + 16 bytes, 10 words, so a
    // second point starts at 64.
    int32_t offset = 50;
    std::string content;
    for (size_t i = 0; i < records.size(); ++i) {
        const ShpRecord& r = records[i];
        content.clear();
        putLittle(content, shapeType);
        if (shapeType == kShapePoint) {
            putDouble(content, r.point.x);
            putDouble(content, r.point.y);
        } else {
            Box own;
            int32_t points = 0;
            for (const auto& part : r.parts) {
                for (Vec2 p : part) own.add(p);
                points += int32_t(part.size());
            }
            putBox(content, own);
            putLittle(content, int32_t(r.parts.size()));
            putLittle(content, points);
            // Each part is located by the index of its first point within the shape: parts of 4
            // and 5 points give 0 and 4.
            int32_t first = 0;
            for (const auto& part : r.parts) {
                putLittle(content, first);
                first += int32_t(part.size());
            }
            for (const auto& part : r.parts)
                for (Vec2 p : part) {
                    putDouble(content, p.x);
                    putDouble(content, p.y);
                }
        }
        const auto words = int32_t(content.size() / 2);
        putBig(body, int32_t(i + 1));
        putBig(body, words);
        body += content;
        putBig(idx, offset);
        putBig(idx, words);
        offset += 4 + words;
    }
    if (index) *index = header(shapeType, int32_t(50 + idx.size() / 2), box) + idx;
    // The header is built before the insertion happens, so body.size() still counts the records
    // alone.
    return body.insert(0, header(shapeType, int32_t(50 + body.size() / 2), box));
}

std::string encodeDbf(const std::vector<ShpRecord>& records, const std::vector<DbfField>& fields, DbfDate date) {
    std::string d;
    d += char(3);
    // The year since 1900, as dBASE counts it (and GDAL reads it): 126 for 2026.
    d += char(std::clamp(date.year - 1900, 0, 255));
    d += char(date.month);
    d += char(date.day);
    putLittle(d, int32_t(records.size()));
    // The 1 is the flag byte that opens each row. Widths are clamped alike here, in the
    // descriptors and in the rows; a difference would shift every later column.
    int32_t recordLength = 1;
    for (const DbfField& f : fields) recordLength += std::clamp(f.width, 1, 255);
    // 32 bytes of fixed header, 32 for each field and the closing 0x0D: two fields give 97.
    putLittle16(d, int32_t(32 * fields.size() + 33));
    putLittle16(d, recordLength);
    d.append(20, '\0');
    d.reserve(d.size() + 32 * fields.size() + 2 + records.size() * size_t(recordLength));
    for (const DbfField& f : fields) {
        std::string name = f.name.substr(0, 10);
        name.resize(11, '\0');
        d += name;
        d += f.type;
        d.append(4, '\0');
        d += char(std::clamp(f.width, 1, 255));
        d += char(std::clamp(f.decimals, 0, 255));
        d.append(14, '\0');
    }
    d += char(0x0D);
    for (const ShpRecord& r : records) {
        d += ' ';
        for (size_t k = 0; k < fields.size(); ++k) {
            const auto width = size_t(std::clamp(fields[k].width, 1, 255));
            // Attributes a record lacks become blanks. The padding below is an unsigned
            // subtraction, so it relies on cutUtf8 returning at most width bytes.
            const std::string text = cutUtf8(k < r.attributes.size() ? r.attributes[k] : std::string(), width);
            if (fields[k].type == 'N') d.append(width - text.size(), ' ');
            d += text;
            if (fields[k].type != 'N') d.append(width - text.size(), ' ');
        }
    }
    d += char(0x1A);
    return d;
}

bool writeShapefileSet(const std::string& base, int32_t shapeType, const std::vector<ShpRecord>& records,
                       const std::vector<DbfField>& fields, const std::string& prj, std::string& error,
                       const DbfDate* date) {
    std::string index;
    std::string shp = encodeShp(shapeType, records, &index);
    std::string dbf = encodeDbf(records, fields, date ? *date : todayDbfDate());
    // The set's own checksum marks the write, the same for the same data: two saves of other
    // data never share it, and the files stay the same from one save of a drawing to the next.
    const uint64_t write = setWriteOf(shp, index, dbf);
    stampSetMark(shp, kShpSetMarkAt, write);
    stampSetMark(index, kShpSetMarkAt, write);
    stampSetMark(dbf, kDbfSetMarkAt, write);
    // One data set in five files: none replaces its old copy unless every one was written whole,
    // so a failure never leaves a new .shp beside an old .dbf.
    std::vector<FileBytes> members = {
        {base + ".shp", shp}, {base + ".shx", index}, {base + ".dbf", dbf}, {base + ".cpg", "UTF-8"}};
    if (!prj.empty()) members.push_back({base + ".prj", prj});
    return writeFilesAtomically(members, error);
}

} // namespace kz
