#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/geometry/base/vec.h"

// The ESRI shapefile layout as this program writes it and reads it back: the .shp geometry and
// its .shx index (a 100-byte header, then per record its number and length in 16-bit words, big
// endian, and its content, little endian), and the dBASE III .dbf table of attributes.
namespace kz {

// Shape type codes of the shapefile format.
enum ShapeType : int32_t {
    kShapeNull = 0,
    kShapePoint = 1,
    kShapePolyline = 3,
    kShapePolygon = 5,
    kShapeMultiPoint = 8,
    kShapePointZ = 11,
    kShapePolylineZ = 13,
    kShapePolygonZ = 15,
    kShapeMultiPointZ = 18,
    kShapePointM = 21,
    kShapePolylineM = 23,
    kShapePolygonM = 25,
    kShapeMultiPointM = 28,
};

// One feature before encoding: parts for polylines and polygons, the point for a point.
struct ShpRecord {
    std::vector<std::vector<Vec2>> parts;
    Vec2 point;
    std::vector<std::string> attributes; // in field order
};

// One attribute column: "C" character or "N" numeric, width 1 to 255 bytes.
struct DbfField {
    std::string name; // its first 10 bytes are written
    char type = 'C';
    int32_t width = 10;
    int32_t decimals = 0;
};

// The date a .dbf header records; its year is written as the years since 1900 (1900 to 2155).
struct DbfDate {
    int32_t year = 1970, month = 1, day = 1;
};
DbfDate todayDbfDate();

// The member files of one set, built in memory.
std::string encodeShp(int32_t shapeType, const std::vector<ShpRecord>& records, std::string* index);
std::string encodeDbf(const std::vector<ShpRecord>& records, const std::vector<DbfField>& fields, DbfDate date);

// The mark of one write of a set, in bytes the formats leave unused: the .shp's and the .shx's
// header bytes 4 to 15 (three of its five unused words) and the .dbf header's reserved bytes 16 to
// 27 hold "KZst" and a 64-bit number of the write (the CRC-32 of its .shp, and that of its .shx
// and .dbf, as encoded), the same in the three files, so that a reader tells the files of one
// write from a set mixed of two of other data (other programs leave these bytes 0).
inline constexpr size_t kShpSetMarkAt = 4, kDbfSetMarkAt = 16;
// Writes the mark of write `id` at `at` (the bytes must reach at + 12).
void stampSetMark(std::string& bytes, size_t at, uint64_t id);
// The number a file's mark holds; false when it holds none (too short, or no "KZst" there).
bool setMarkOf(std::string_view bytes, size_t at, uint64_t& id);
// The CRC-32 of the bytes with the 12 bytes of a mark at `at` taken as zeros (as they were when
// the write's number was made), continuing `previous`.
uint32_t crc32Unmarked(std::string_view bytes, size_t at, uint32_t previous);
// The number of the write of these three files, whether or not they are marked: the CRC-32 of the
// .shp, and that of the .shx and the .dbf, their marks taken as zeros.
uint64_t setWriteOf(std::string_view shp, std::string_view shx, std::string_view dbf);

// Writes base + ".shp", ".shx", ".dbf", ".cpg" ("UTF-8") and, with a prj text, ".prj", the first
// three marked as one write (stampSetMark), as one set (kz::writeFilesAtomically: every old file
// stays unless every new one was written whole and put in place); false with "nao foi possivel
// gravar " and the path of the first file that failed. date null: today.
bool writeShapefileSet(const std::string& base, int32_t shapeType, const std::vector<ShpRecord>& records,
                       const std::vector<DbfField>& fields, const std::string& prj, std::string& error,
                       const DbfDate* date = nullptr);

} // namespace kz
