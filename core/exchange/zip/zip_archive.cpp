#include "core/exchange/zip/zip_archive.h"

#include <stdexcept>

#include "core/exchange/text/byte_order.h"
#include "core/exchange/zip/crc32.h"
#include "core/exchange/zip/deflate.h"
#include "core/exchange/zip/inflate.h"

namespace kz {

namespace {

constexpr uint32_t kLocalSig = 0x04034B50, kCentralSig = 0x02014B50, kEndSig = 0x06054B50;
constexpr uint32_t kDescriptorSig = 0x08074B50;
constexpr uint32_t kZip64LocatorSig = 0x07064B50, kZip64EndSig = 0x06064B50;

void putLe32(std::vector<uint8_t>& out, uint32_t v) {
    putLe16(out, v & 0xFFFF);
    putLe16(out, v >> 16);
}

uint32_t le16At(std::string_view b, size_t at) {
    if (at > b.size() || b.size() - at < 2) return 0;
    return uint32_t(uint8_t(b[at])) | uint32_t(uint8_t(b[at + 1])) << 8;
}

std::string hex8(uint32_t v) {
    static const char* const kDigits = "0123456789abcdef";
    std::string t(8, '0');
    for (int k = 7; k >= 0; --k, v >>= 4) t[size_t(k)] = kDigits[v & 15];
    return t;
}

uint64_t le64At(std::string_view b, size_t at) { return uint64_t(le32At(b, at)) | uint64_t(le32At(b, at + 4)) << 32; }

// The sizes a local header gives in its ZIP64 extra field (id 1: the size, then the compressed
// size, 8 bytes each), which a writer that did not know them ahead puts there with 0xFFFFFFFF in
// the header's own fields (zip reading a pipe, a writer told to use ZIP64) even for a small entry;
// false when the header has no such field. The header's name and extra field lie inside the bytes.
bool localZip64Sizes(std::string_view b, size_t local, uint64_t& size, uint64_t& packedSize) {
    size_t at = local + 30 + le16At(b, local + 26);
    const size_t end = at + le16At(b, local + 28);
    while (end - at >= 4) {
        const uint32_t id = le16At(b, at), length = le16At(b, at + 2);
        if (end - at - 4 < length) return false;
        if (id == 1) {
            if (length < 16) return false;
            size = le64At(b, at + 4);
            packedSize = le64At(b, at + 12);
            return true;
        }
        at += 4 + size_t(length);
    }
    return false;
}

// What of an entry's local header is not what its directory entry says, as a text ("o cabeçalho
// local diz CRC-32 x e o diretório central y"); empty when they agree. The CRC-32 and sizes are
// compared only where the header holds them (no flag 3); sizes of 0xFFFFFFFF are those of its
// ZIP64 extra field.
std::string localDisagreement(std::string_view b, size_t local, uint32_t method, uint32_t crc, uint32_t packedSize,
                              uint32_t size) {
    const uint32_t flags = le16At(b, local + 6), localMethod = le16At(b, local + 8);
    if (localMethod != method)
        return "o cabeçalho local diz o método " + std::to_string(localMethod) + " e o diretório central " +
            std::to_string(method);
    if (flags & 8) return {};
    const uint32_t localCrc = le32At(b, local + 14);
    uint64_t localPacked = le32At(b, local + 18), localSize = le32At(b, local + 22);
    if (localCrc != crc)
        return "o cabeçalho local diz CRC-32 " + hex8(localCrc) + " e o diretório central " + hex8(crc);
    if (localPacked == 0xFFFFFFFFu || localSize == 0xFFFFFFFFu) {
        uint64_t wideSize = 0, widePacked = 0;
        if (!localZip64Sizes(b, local, wideSize, widePacked))
            return "o cabeçalho local remete os tamanhos a um campo ZIP64 que não traz";
        if (localPacked == 0xFFFFFFFFu) localPacked = widePacked;
        if (localSize == 0xFFFFFFFFu) localSize = wideSize;
    }
    if (localPacked != packedSize)
        return "o cabeçalho local diz " + std::to_string(localPacked) + " bytes compactados e o diretório central " +
            std::to_string(packedSize);
    if (localSize != size)
        return "o cabeçalho local diz " + std::to_string(localSize) + " bytes e o diretório central " +
            std::to_string(size);
    return {};
}

// What of the data descriptor at `at` (its signature optional) is not the directory's; empty when
// it agrees.
std::string descriptorDisagreement(std::string_view b, size_t at, uint32_t crc, uint32_t packedSize, uint32_t size) {
    // A CRC-32 that happens to be the signature's number: the signature is there when it is followed by it.
    if (le32At(b, at) == kDescriptorSig && (crc != kDescriptorSig || le32At(b, at + 4) == crc)) at += 4;
    if (at > b.size() || b.size() - at < 12) return "sem o descritor de dados que o cabeçalho local anuncia";
    const uint32_t dCrc = le32At(b, at), dPacked = le32At(b, at + 4), dSize = le32At(b, at + 8);
    if (dCrc != crc) return "o descritor de dados diz CRC-32 " + hex8(dCrc) + " e o diretório central " + hex8(crc);
    // A writer that could not know the sizes ahead may give them in 8 bytes each.
    if (b.size() - at >= 20 && dPacked == packedSize && dSize == 0 &&
        le32At(b, at + 12) == size && le32At(b, at + 16) == 0)
        return {};
    if (dPacked != packedSize || dSize != size)
        return "o descritor de dados diz " + std::to_string(dPacked) + " bytes compactados e " + std::to_string(dSize) +
            " bytes, o diretório central " + std::to_string(packedSize) + " e " + std::to_string(size);
    return {};
}

bool hasHighByte(const std::string& name) {
    for (unsigned char c : name)
        if (c >= 0x80) return true;
    return false;
}

std::vector<uint8_t> writeZip(const std::vector<ZipEntry>& entries, bool deflating) {
    std::string why;
    if (!zipFitsLimits(entries, why)) throw std::length_error(why);
    std::vector<uint8_t> image, central;
    for (const ZipEntry& e : entries) {
        const uint32_t crc = crc32(e.data.data(), e.data.size());
        const uint32_t offset = uint32_t(image.size());
        std::vector<uint8_t> packed;
        bool deflated = false;
        if (deflating && e.name != "mimetype" && e.data.size() > 64) {
            packed = deflateRaw(e.data.data(), e.data.size());
            deflated = packed.size() < e.data.size();
        }
        const std::vector<uint8_t>& stored = deflated ? packed : e.data;
        const uint32_t flags = deflating && hasHighByte(e.name) ? 0x0800 : 0;
        const uint32_t method = deflated ? 8 : 0;
        auto common = [&](std::vector<uint8_t>& out) {
            putLe16(out, 20); // version needed
            putLe16(out, flags);
            putLe16(out, method);
            putLe16(out, 0);      // 00:00:00
            putLe16(out, 0x0021); // 1 January 1980
            putLe32(out, crc);
            putLe32(out, uint32_t(stored.size()));
            putLe32(out, uint32_t(e.data.size()));
            putLe16(out, uint32_t(e.name.size()));
            putLe16(out, 0); // extra field
        };
        putLe32(image, kLocalSig);
        common(image);
        image.insert(image.end(), e.name.begin(), e.name.end());
        image.insert(image.end(), stored.begin(), stored.end());
        putLe32(central, kCentralSig);
        putLe16(central, 20); // made by
        common(central);
        putLe16(central, 0); // comment
        putLe16(central, 0); // disk
        putLe16(central, 0); // internal attributes
        putLe32(central, 0); // external attributes
        putLe32(central, offset);
        central.insert(central.end(), e.name.begin(), e.name.end());
    }
    const uint32_t dirOffset = uint32_t(image.size());
    image.insert(image.end(), central.begin(), central.end());
    putLe32(image, kEndSig);
    putLe16(image, 0);
    putLe16(image, 0);
    putLe16(image, uint32_t(entries.size()));
    putLe16(image, uint32_t(entries.size()));
    putLe32(image, uint32_t(central.size()));
    putLe32(image, dirOffset);
    putLe16(image, 0);
    return image;
}

} // namespace

void putLe16(std::vector<uint8_t>& out, uint32_t value) {
    out.push_back(uint8_t(value & 0xFF));
    out.push_back(uint8_t((value >> 8) & 0xFF));
}

bool zipFitsLimits(const std::vector<ZipEntry>& entries, std::string& error) {
    if (entries.size() >= 65536) {
        error = "zip: mais de 65535 entradas";
        return false;
    }
    uint64_t total = 22;
    for (const ZipEntry& e : entries) {
        if (e.name.size() >= 65536) {
            error = "zip: nome de entrada longo demais";
            return false;
        }
        total += 30 + 46 + 2 * uint64_t(e.name.size()) + uint64_t(e.data.size());
    }
    if (total >= (uint64_t(1) << 32)) {
        error = "zip: o arquivo passaria de 4 GiB (ZIP64 nao suportado)";
        return false;
    }
    return true;
}

std::vector<uint8_t> writeZipStored(const std::vector<ZipEntry>& entries) { return writeZip(entries, false); }

std::vector<uint8_t> writeZipDeflated(const std::vector<ZipEntry>& entries) { return writeZip(entries, true); }

bool readZip(std::string_view b, std::vector<ZipEntry>& entries, std::string& error, uint64_t maxTotal) {
    ZipReadLimits limits;
    limits.maxTotal = maxTotal;
    return readZip(b, entries, error, limits, nullptr);
}

std::string zipEntryTooLarge(std::string_view name, uint64_t limit) {
    const std::string amount =
        limit >= (uint64_t(1) << 20) ? std::to_string(limit >> 20) + " MB" : std::to_string(limit) + " bytes";
    return "zip: entrada " + std::string(name) + " grande demais (limite de " + amount + ")";
}

bool readZip(std::string_view b, std::vector<ZipEntry>& entries, std::string& error, const ZipReadLimits& limits,
             std::string* note) {
    const uint64_t maxTotal = limits.maxTotal;
    if (b.size() <= 21) {
        error = "zip invalido";
        return false;
    }
    size_t end = std::string_view::npos;
    const size_t lowest = b.size() > 70000 ? b.size() - 69999 : 0;
    for (size_t at = b.size() - 22;; --at) {
        if (le32At(b, at) == kEndSig) {
            end = at;
            break;
        }
        if (at == lowest) break;
    }
    if (end == std::string_view::npos) {
        error = "zip sem diretorio central";
        return false;
    }
    const uint32_t count = le16At(b, end + 10);
    const uint32_t dirOffset = le32At(b, end + 16);
    // A ZIP64 locator sits between the central directory and its end record. Where the directory
    // runs right up to the end record, the locator's signature found there is the tail of the last
    // entry's name, not a locator.
    const uint64_t dirSize = le32At(b, end + 12);
    const bool locator =
        end >= 20 && le32At(b, end - 20) == kZip64LocatorSig && uint64_t(dirOffset) + dirSize <= end - 20;
    // A writer that could not know the sizes ahead (zip reading a pipe) puts ZIP64 records
    // before a small archive's end record all the same: the end record's own figures hold where
    // they are those of the ZIP64 record, and it is read as any other.
    const auto sameAsZip64Record = [&] {
        const uint64_t at = uint64_t(le32At(b, end - 12)) | uint64_t(le32At(b, end - 8)) << 32;
        if (at > end - 20 || end - 20 - at < 56 || le32At(b, size_t(at)) != kZip64EndSig) return false;
        const auto le64 = [&](size_t from) { return uint64_t(le32At(b, from)) | uint64_t(le32At(b, from + 4)) << 32; };
        return le64(size_t(at) + 32) == count && le64(size_t(at) + 40) == dirSize && le64(size_t(at) + 48) == dirOffset;
    };
    if ((locator && !sameAsZip64Record()) || count == 0xFFFF || dirOffset == 0xFFFFFFFFu || dirSize == 0xFFFFFFFFu) {
        error = "zip: arquivo ZIP64 nao suportado";
        return false;
    }
    uint64_t total = 0;
    std::vector<std::string> said; // what the note tells
    size_t pos = dirOffset;
    // The directory's entries, the count of its end record first; then whatever further entries
    // run on up to the end record (a writer that counted fewer than it wrote): read as well. A
    // directory that ends at the end record, where its size says it ends, before the count is
    // reached holds all there are (a writer that counted more). Either way the count is said.
    const bool wholeDirectory = uint64_t(dirOffset) + dirSize == end;
    uint32_t k = 0;
    for (;; ++k) {
        if (k >= count && (pos >= end || le32At(b, pos) != kCentralSig)) break;
        if (k < count && pos == end && wholeDirectory) break;
        if (le32At(b, pos) != kCentralSig) {
            error = "diretorio central corrompido";
            return false;
        }
        const uint32_t flags = le16At(b, pos + 8), method = le16At(b, pos + 10);
        const uint32_t crc = le32At(b, pos + 16), packedSize = le32At(b, pos + 20), size = le32At(b, pos + 24);
        const uint32_t nameLen = le16At(b, pos + 28), extraLen = le16At(b, pos + 30), commentLen = le16At(b, pos + 32);
        const uint32_t local = le32At(b, pos + 42);
        if (b.size() - pos < 46 || b.size() - pos - 46 < nameLen) {
            error = "zip truncado";
            return false;
        }
        std::string name(b.substr(pos + 46, nameLen));
        if (packedSize == 0xFFFFFFFFu || size == 0xFFFFFFFFu || local == 0xFFFFFFFFu) {
            error = "zip: arquivo ZIP64 nao suportado";
            return false;
        }
        const bool wanted = !limits.wanted || limits.wanted(name); // others are never unpacked
        if (wanted && method != 0 && method != 8) {
            // A method this reader does not unpack: left out, and said. Where the local header
            // gives another method, the directory's is damaged (a changed bit there would drop the
            // entry without a word).
            const bool localHeader = local <= b.size() && b.size() - local >= 30 && le32At(b, local) == kLocalSig;
            if (localHeader && le16At(b, size_t(local) + 8) != method) {
                error = "zip: entrada " + name + " corrompida (o cabeçalho local diz o método " +
                    std::to_string(le16At(b, size_t(local) + 8)) + " e o diretório central " + std::to_string(method) +
                    ")";
                return false;
            }
            said.push_back("zip: entrada " + name + " não lida (método de compressão " + std::to_string(method) +
                           " não suportado)");
        }
        if (wanted && (method == 0 || method == 8) && le32At(b, local) != kLocalSig) {
            // The directory points at bytes that are no entry's: its offset, or the entry, is damaged.
            error = "zip: entrada " + name + " sem cabeçalho local no byte " + std::to_string(local) +
                " que o diretório central indica";
            return false;
        }
        if (wanted && (method == 0 || method == 8)) {
            if (b.size() - local < 30) { // the signature only: the header's fields are cut off
                error = "zip truncado";
                return false;
            }
            if (flags & 1) {
                error = "zip: entrada " + name + " criptografada nao suportada";
                return false;
            }
            const uint64_t start = uint64_t(local) + 30 + le16At(b, size_t(local) + 26) + le16At(b, size_t(local) + 28);
            if (start + packedSize > b.size()) {
                error = "zip truncado";
                return false;
            }
            const uint64_t declared = method == 0 ? packedSize : size;
            if (limits.entryLimit) {
                const uint64_t most = limits.entryLimit(name);
                if (declared > most) {
                    error = zipEntryTooLarge(name, most);
                    return false;
                }
            }
            if (declared > maxTotal - total) {
                error = "zip: entrada " + name + " grande demais";
                return false;
            }
            // The local header repeats the method, the CRC-32 and both sizes, unless its flag 3 says
            // a descriptor after the data carries them: each must be the directory's.
            const uint32_t localFlags = le16At(b, size_t(local) + 6);
            if (const std::string differs = localDisagreement(b, size_t(local), method, crc, packedSize, size);
                !differs.empty()) {
                error = "zip: entrada " + name + " corrompida (" + differs + ")";
                return false;
            }
            // The local header repeats the name too: one that differs is said, the entry read by
            // the directory's name, as other readers read it.
            const std::string_view localName = b.substr(size_t(local) + 30, le16At(b, size_t(local) + 26));
            if (localName != name)
                said.push_back("zip: entrada " + name + ": o cabeçalho local diz o nome " + std::string(localName) +
                               " (lida pelo nome do diretório central)");
            ZipEntry e;
            e.name = std::move(name);
            const auto* at = reinterpret_cast<const uint8_t*>(b.data()) + start;
            if (method == 0) {
                e.data.assign(at, at + packedSize);
            } else {
                // The declared size is within the limits: room for it (and the inflater's slack)
                // made once, so the output never grows by copying itself over.
                e.data.reserve(size_t(declared) + 8);
                uint64_t used = 0;
                const InflateStatus s = inflateRawCapped(at, packedSize, e.data, size, &used);
                // A stream that gives more than its entry's declared size is damaged (a changed
                // bit makes other codes), not large: the first bytes, as many as declared, are
                // measured against the entry's CRC-32.
                if (s == InflateStatus::TooLarge) {
                    const bool crcHolds = e.data.size() == size && crc32(e.data.data(), e.data.size()) == crc;
                    error = "zip: entrada " + e.name + " corrompida (" +
                        (crcHolds ? "os dados descompactados passam dos " + std::to_string(size) +
                                 " bytes declarados, os primeiros " + std::to_string(size) + " conferem com o CRC-32"
                                  : "o CRC-32 não confere: os dados descompactados passam dos " + std::to_string(size) +
                                 " bytes declarados") +
                        ")";
                    return false;
                }
                if (s != InflateStatus::Ok) {
                    error = "zip: entrada " + e.name + " corrompida (o fluxo deflate não decodifica: falha após " +
                        std::to_string(e.data.size()) + " de " + std::to_string(size) + " bytes)";
                    return false;
                }
                if (used < packedSize)
                    said.push_back("zip: entrada " + e.name + ": o fluxo deflate termina " +
                                   std::to_string(packedSize - used) +
                                   " byte(s) antes do tamanho compactado declarado (dados lidos, conferem com o "
                                   "CRC-32)");
            }
            // An entry whose bytes are not those its writer counted (a changed byte in a stored
            // entry, a stream that ends early yet decodes) would be read silently different.
            if (e.data.size() != size) {
                error = "zip: entrada " + e.name + " corrompida (" + std::to_string(e.data.size()) + " de " +
                    std::to_string(size) + " bytes)";
                return false;
            }
            if (crc32(e.data.data(), e.data.size()) != crc) {
                error = "zip: entrada " + e.name + " corrompida (o CRC-32 não confere)";
                return false;
            }
            // The data descriptor after the data, where flag 3 places one: whole data whose
            // descriptor says otherwise is read (other readers go by the directory) and said.
            if (localFlags & 8) {
                if (const std::string differs =
                        descriptorDisagreement(b, size_t(start + packedSize), crc, packedSize, size);
                    !differs.empty())
                    said.push_back("zip: entrada " + e.name + ": " + differs +
                                   " (dados lidos, conferem com o CRC-32 do diretório central)");
            }
            total += declared; // what was reserved counts, however little the stream gave
            entries.push_back(std::move(e));
        }
        pos += 46 + size_t(nameLen) + extraLen + commentLen;
    }
    if (k != count)
        said.insert(said.begin(),
                    "zip: o registro final conta " + std::to_string(count) + " entrada(s) e o diretorio central tem " +
                        std::to_string(k) + ": todas lidas");
    if (note && !said.empty()) {
        std::string all;
        for (const std::string& one : said) all += (all.empty() ? "" : "; ") + one;
        *note = std::move(all);
    }
    return true;
}

} // namespace kz
