#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// ZIP archives read and written whole in memory: KMZ files, ODS spreadsheets and the SIGEF
// spreadsheet model. No ZIP64, data descriptors, extra fields, comments or encryption are
// written; sizes and offsets are 32-bit and the entry count 16-bit.
namespace kz {

// One member, held uncompressed; the name as stored (forward slashes, ASCII or UTF-8).
struct ZipEntry {
    std::string name;
    std::vector<uint8_t> data;
};

// Appends the low 16 bits of value, low byte first.
void putLe16(std::vector<uint8_t>& out, uint32_t value);

// Whether the entries fit an archive without ZIP64 records: fewer than 65,536 entries, names
// under 65,536 bytes, and every entry stored the whole image below 4 GiB (what a deflating
// writer makes is never larger). False with "zip: ..." saying which limit is passed.
bool zipFitsLimits(const std::vector<ZipEntry>& entries, std::string& error);

// The archive image with every entry stored (method 0), flags always 0, in list order.
// Throws std::length_error for entries that do not fit (zipFitsLimits).
std::vector<uint8_t> writeZipStored(const std::vector<ZipEntry>& entries);
// The same, except that an entry not named "mimetype" and longer than 64 bytes is deflated
// (method 8) when that makes it strictly smaller; names with a byte of 0x80 or above get the
// UTF-8 flag 0x0800.
std::vector<uint8_t> writeZipDeflated(const std::vector<ZipEntry>& entries);

// The most bytes readZip unpacks in all from one archive, whatever the entries declare.
inline constexpr uint64_t kZipMaxTotalBytes = uint64_t(2) << 30;

// Reads every entry of the central directory, in its order, appending them to entries (stored
// and deflated ones; other methods and entries whose local header has no signature are left out
// silently). False with the error text set on:
//   "zip invalido" (22 bytes or fewer), "zip sem diretorio central" (no end record within the
//   last 70,000 bytes), "diretorio central corrompido", "zip truncado", "falha ao descompactar "
//   + name, "zip: arquivo ZIP64 nao suportado", "zip: entrada " + name + " criptografada nao
//   suportada", and "zip: entrada " + name + " grande demais" when an entry would inflate past its
//   declared size or the archive past maxTotal bytes (no size is reserved on trust).
// Entries appended before a fault stay in the list.
bool readZip(std::string_view archive, std::vector<ZipEntry>& entries, std::string& error,
             uint64_t maxTotal = kZipMaxTotalBytes);

} // namespace kz
