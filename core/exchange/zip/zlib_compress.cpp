/*
 * Wraps raw deflate data in a two-byte zlib header and a trailing big-endian Adler-32 of the
 * uncompressed bytes, and unwraps such streams by checking header, deflate data and checksum in
 * that order.
 */
#include "core/exchange/zip/zlib_compress.h"

#include "core/exchange/zip/adler32.h"
#include "core/exchange/zip/deflate.h"

namespace kz {

std::vector<uint8_t> zlibCompress(const uint8_t* data, size_t size) {
    const std::vector<uint8_t> body = deflateRaw(data, size);
    std::vector<uint8_t> out;
    out.reserve(body.size() + 6);
    out.push_back(0x78);
    out.push_back(0x01); // 0x7801 is a multiple of 31, as the header check asks
    out.insert(out.end(), body.begin(), body.end());
    const uint32_t sum = adler32(data, size);
    out.push_back(uint8_t(sum >> 24));
    out.push_back(uint8_t(sum >> 16));
    out.push_back(uint8_t(sum >> 8));
    out.push_back(uint8_t(sum));
    return out;
}

// On failure, bytes already appended to `out` stay there; on Ok `*fault` keeps its earlier value.
InflateStatus zlibUncompress(const uint8_t* data, uint64_t size, std::vector<uint8_t>& out, uint64_t maxOutput,
                             const char** fault) {
    const auto faulty = [fault](InflateStatus s, const char* what) {
        if (fault) *fault = what;
        return s;
    };
    if (size < 2) return faulty(InflateStatus::Damaged, "cabecalho zlib invalido");
    const uint32_t cmf = data[0], flg = data[1];
    // A set 0x20 bit means a preset dictionary, which is refused. Bytes 0x78 0x9C pass: 30876 = 31
    // * 996.
    if ((cmf & 0x0F) != 8 || (cmf >> 4) > 7 || (cmf * 256 + flg) % 31 != 0 || (flg & 0x20))
        return faulty(InflateStatus::Damaged, "cabecalho zlib invalido");
    // `out` may already hold bytes, and the checksum must cover only those appended here.
    const size_t start = out.size();
    uint64_t used = 0;
    const InflateStatus s = inflateRawCapped(data + 2, size - 2, out, maxOutput, &used);
    if (s == InflateStatus::TooLarge) return faulty(s, "dados alem do limite");
    if (s != InflateStatus::Ok) return faulty(s, "fluxo danificado");
    // After Ok, `used` is at most size - 2, so this cannot wrap. Bytes after the checksum are
    // ignored.
    if (size - 2 - used < 4) return faulty(InflateStatus::Damaged, "sem Adler-32 no fim");
    const uint8_t* t = data + 2 + used;
    const uint32_t want = uint32_t(t[0]) << 24 | uint32_t(t[1]) << 16 | uint32_t(t[2]) << 8 | t[3];
    if (adler32(out.data() + start, out.size() - start) != want)
        return faulty(InflateStatus::Damaged, "Adler-32 nao confere");
    return InflateStatus::Ok;
}

} // namespace kz
