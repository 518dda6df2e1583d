#pragma once
#include <cstdint>
#include <functional>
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
// and deflated ones; an entry of another method is left out, and said in readZip's note). The directory is read by
// its extent, as other readers read it: entries past the count its end record gives are read
// too, and a directory that ends where its size says before the count is reached holds all there
// are. Every check an entry carries is made where it is read: its local header's signature,
// method, CRC-32 and sizes against the directory's, its inflated bytes against the declared size
// and the CRC-32. False with the error text set on:
//   "zip invalido" (22 bytes or fewer), "zip sem diretorio central" (no end record within the
//   last 70,000 bytes), "diretorio central corrompido", "zip truncado", "zip: arquivo ZIP64 nao
//   suportado", "zip: entrada " + name + " criptografada nao suportada", "zip: entrada " + name +
//   " grande demais" when the archive would unpack past maxTotal bytes (no size is reserved on
//   trust), "zip: entrada " + name + " sem cabeçalho local no byte N que o diretório central
//   indica", and "zip: entrada " + name + " corrompida (...)" saying the check that failed: "o
//   cabeçalho local diz ... e o diretório central ...", "o fluxo deflate não decodifica: falha
//   após N de M bytes", "o CRC-32 não confere: os dados descompactados passam dos M bytes
//   declarados" (a changed bit in a deflated entry), "N de M bytes" (fewer than declared) or "o
//   CRC-32 não confere".
// Entries appended before a fault stay in the list.
bool readZip(std::string_view archive, std::vector<ZipEntry>& entries, std::string& error,
             uint64_t maxTotal = kZipMaxTotalBytes);

// What one reader lets an archive unpack to. A tiny archive may declare (and inflate to) far
// more than the reader can use: each reader bounds the entries it reads by name, so that a bomb
// is refused before anything of it is inflated and an accepted entry is unpacked into room of
// its declared size made once.
struct ZipReadLimits {
    uint64_t maxTotal = kZipMaxTotalBytes; // every entry read, together
    // The most the entry of that name may unpack to; null: maxTotal.
    std::function<uint64_t(std::string_view name)> entryLimit;
    // Whether the entry of that name is read at all; the others are passed over uninflated.
    // Null: every entry.
    std::function<bool(std::string_view name)> wanted;
};

// The refusal of an entry that declares more than its limit: "zip: entrada " + name + " grande
// demais (limite de N MB)" (N in whole MB, or "N bytes" below one).
std::string zipEntryTooLarge(std::string_view name, uint64_t limit);

// readZip within the reader's limits: the same entries and errors, except that an entry not
// wanted is left out, and one whose declared size passes its entryLimit fails with
// zipEntryTooLarge before it is inflated. `note`, when given, receives what disagreed in an
// archive read whole, each fact after "; ": "zip: o registro final conta N entrada(s) e o
// diretorio central tem M: todas lidas" when the end record counted fewer or more entries than
// the directory holds, "zip: entrada X: o fluxo deflate termina N byte(s) antes do tamanho
// compactado declarado (...)", and "zip: entrada X: o descritor de dados diz ... (...)" for a data
// descriptor that is not the directory's whole data agrees with (it is left alone otherwise),
// "zip: entrada X: o cabeçalho local diz o nome Y (lida pelo nome do diretório central)" and "zip:
// entrada X não lida (método de compressão N não suportado)". A method in the directory that is
// not its local header's is refused ("o cabeçalho local diz o método ... e o diretório central
// ..."), whatever the method.
bool readZip(std::string_view archive, std::vector<ZipEntry>& entries, std::string& error, const ZipReadLimits& limits,
             std::string* note = nullptr);

} // namespace kz
