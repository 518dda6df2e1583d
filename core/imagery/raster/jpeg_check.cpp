#include "core/imagery/raster/image_check.h"

#include <algorithm>

namespace kz {

namespace {

struct Component {
    int32_t id = 0;
    int32_t h = 1, v = 1, tq = 0;
    bool coded = false; // some scan codes every block of it (its DC values)
};

struct JpegState {
    bool frame = false;
    bool progressive = false;
    int32_t count = 0;
    Component components[4];
    bool quant[4] = {};
    bool huffman[2][4] = {}; // [DC, AC][table]
    int64_t entropyBytes = 0;
};

uint32_t be16(const uint8_t* p) { return uint32_t(p[0]) << 8 | p[1]; }

bool fail(std::string& reason, const char* text) {
    reason = text;
    return false;
}

// DHT: one or more tables, each a class and number byte, sixteen code counts and the symbols.
// The decoder writes one entry per code into 257-entry arrays before it checks anything, so a
// table of more than 256 codes must never reach it.
bool readHuffman(const uint8_t* p, size_t length, JpegState& s, std::string& reason) {
    while (length > 0) {
        if (length < 17) return fail(reason, "tabela Huffman truncada");
        const int32_t tc = p[0] >> 4, th = p[0] & 15;
        if (tc > 1 || th > 3) return fail(reason, "tabela Huffman invalida");
        size_t codes = 0;
        for (int32_t i = 0; i < 16; ++i) codes += p[1 + i];
        if (codes > 256) return fail(reason, "tabela Huffman com mais de 256 codigos");
        uint32_t code = 0;
        for (int32_t i = 0; i < 16; ++i) {
            // Canonical codes of length i + 1 must fit in i + 1 bits.
            code += p[1 + i];
            if (code > (1u << (i + 1))) return fail(reason, "tabela Huffman invalida");
            code <<= 1;
        }
        if (length - 17 < codes) return fail(reason, "tabela Huffman truncada");
        s.huffman[tc][th] = true;
        p += 17 + codes;
        length -= 17 + codes;
    }
    return true;
}

bool readQuant(const uint8_t* p, size_t length, JpegState& s, std::string& reason) {
    while (length > 0) {
        const int32_t pq = p[0] >> 4, tq = p[0] & 15;
        if (pq > 1 || tq > 3) return fail(reason, "tabela de quantizacao invalida");
        const size_t need = 1 + 64 * size_t(pq + 1);
        if (length < need) return fail(reason, "tabela de quantizacao truncada");
        s.quant[tq] = true;
        p += need;
        length -= need;
    }
    return true;
}

bool readFrame(const uint8_t* p, size_t length, JpegState& s, ImageHeader& header, std::string& reason) {
    if (s.frame) return fail(reason, "JPEG com dois quadros");
    if (length < 6 || p[0] != 8) return fail(reason, "JPEG sem suporte (so 8 bits)");
    header.height = be16(p + 1);
    header.width = be16(p + 3);
    s.count = p[5];
    if (header.width == 0 || header.height == 0) return fail(reason, "dimensoes JPEG invalidas");
    if (s.count != 1 && s.count != 3 && s.count != 4) return fail(reason, "numero de componentes JPEG invalido");
    if (length != 6 + 3 * size_t(s.count)) return fail(reason, "quadro JPEG invalido");
    int32_t hMax = 1, vMax = 1;
    for (int32_t i = 0; i < s.count; ++i) {
        Component& c = s.components[i];
        c.id = p[6 + 3 * i];
        c.h = p[7 + 3 * i] >> 4;
        c.v = p[7 + 3 * i] & 15;
        c.tq = p[8 + 3 * i];
        if (c.h < 1 || c.h > 4 || c.v < 1 || c.v > 4 || c.tq > 3) return fail(reason, "quadro JPEG invalido");
        hMax = std::max(hMax, c.h);
        vMax = std::max(vMax, c.v);
    }
    for (int32_t i = 0; i < s.count; ++i)
        if (hMax % s.components[i].h != 0 || vMax % s.components[i].v != 0)
            return fail(reason, "amostragem JPEG invalida");
    s.frame = true;
    return true;
}

// SOS: the decoder reads tables that no DHT defined (and a fast table built only for defined
// ones) as they lie in memory, so every table and quantizer a scan uses must have been defined.
bool readScan(const uint8_t* p, size_t length, JpegState& s, std::string& reason) {
    if (!s.frame) return fail(reason, "JPEG com dados antes do quadro");
    if (length < 1) return fail(reason, "cabecalho de varredura invalido");
    const int32_t n = p[0];
    if (n < 1 || n > 4 || n > s.count || length != 4 + 2 * size_t(n))
        return fail(reason, "cabecalho de varredura invalido");
    const int32_t ss = p[1 + 2 * n], se = p[2 + 2 * n], ah = p[3 + 2 * n] >> 4, al = p[3 + 2 * n] & 15;
    if (s.progressive) {
        if (ss > 63 || se > 63 || ss > se || ah > 13 || al > 13) return fail(reason, "varredura JPEG invalida");
    } else if (ss != 0 || ah != 0 || al != 0) {
        return fail(reason, "varredura JPEG invalida");
    }
    const bool usesDc = !s.progressive || (ss == 0 && ah == 0);
    const bool usesAc = !s.progressive || ss > 0;
    for (int32_t i = 0; i < n; ++i) {
        const int32_t id = p[1 + 2 * i], td = p[2 + 2 * i] >> 4, ta = p[2 + 2 * i] & 15;
        int32_t which = 0;
        while (which < s.count && s.components[which].id != id) ++which; // the first match, as decoded
        if (which == s.count) return fail(reason, "varredura de componente inexistente");
        if (td > 3 || ta > 3) return fail(reason, "varredura JPEG invalida");
        Component& c = s.components[which];
        if ((usesDc && !s.huffman[0][td]) || (usesAc && !s.huffman[1][ta]))
            return fail(reason, "tabela Huffman ausente");
        if (!s.quant[c.tq]) return fail(reason, "tabela de quantizacao ausente");
        if (usesDc) c.coded = true;
    }
    return true;
}

// Past the entropy-coded data that follows a scan header: stuffed 0xFF 0x00, restart markers
// and fill bytes belong to it; the next other marker ends it. npos when the data ends first.
size_t skipEntropy(const uint8_t* bytes, size_t size, size_t pos) {
    while (pos < size) {
        if (bytes[pos] != 0xFF) {
            ++pos;
            continue;
        }
        size_t next = pos + 1;
        while (next < size && bytes[next] == 0xFF) ++next;
        if (next >= size) return size_t(-1);
        const uint8_t m = bytes[next];
        if (m != 0x00 && (m < 0xD0 || m > 0xD7)) return pos;
        pos = next + 1;
    }
    return size_t(-1);
}

// Every block of every component costs at least one bit in the scan that codes its DC value,
// so a file cannot fill more blocks than eight per byte of coded data.
bool blocksBacked(const JpegState& s, const ImageHeader& header) {
    int32_t hMax = 1, vMax = 1;
    for (int32_t i = 0; i < s.count; ++i) {
        hMax = std::max(hMax, s.components[i].h);
        vMax = std::max(vMax, s.components[i].v);
    }
    int64_t blocks = 0;
    for (int32_t i = 0; i < s.count; ++i) {
        const int64_t w = (header.width * s.components[i].h + hMax - 1) / hMax;
        const int64_t h = (header.height * s.components[i].v + vMax - 1) / vMax;
        blocks += ((w + 7) / 8) * ((h + 7) / 8);
    }
    return blocks <= s.entropyBytes * 8;
}

} // namespace

bool checkJpegBytes(const uint8_t* bytes, size_t size, ImageHeader& header, std::string& reason) {
    header = ImageHeader{};
    if (size < 2 || bytes[0] != 0xFF || bytes[1] != 0xD8) return fail(reason, "nao e um JPEG");
    header.kind = ImageKind::Jpeg;
    JpegState s;
    size_t pos = 2;
    // Segments must follow one another exactly (fill bytes allowed), so the decoder, which
    // reads them in the same order, meets only the segments checked here.
    for (;;) {
        if (pos >= size) return fail(reason, "JPEG truncado");
        if (bytes[pos] != 0xFF) return fail(reason, "segmento JPEG invalido");
        while (pos < size && bytes[pos] == 0xFF) ++pos;
        if (pos >= size) return fail(reason, "JPEG truncado");
        const uint8_t m = bytes[pos++];
        if (m == 0xD9) break;
        const bool known = m == 0xC0 || m == 0xC1 || m == 0xC2 || m == 0xC4 || m == 0xDB || m == 0xDD || m == 0xDA ||
            m == 0xDC || (m >= 0xE0 && m <= 0xEF) || m == 0xFE;
        if (!known) return fail(reason, "marcador JPEG sem suporte");
        if (size - pos < 2) return fail(reason, "JPEG truncado");
        const size_t length = be16(bytes + pos);
        if (length < 2) return fail(reason, "segmento JPEG invalido");
        if (size - pos < length) return fail(reason, "JPEG truncado");
        const uint8_t* body = bytes + pos + 2;
        const size_t bodyLength = length - 2;
        pos += length;
        bool ok = true;
        switch (m) {
        case 0xC0:
        case 0xC1:
        case 0xC2:
            s.progressive = m == 0xC2;
            ok = readFrame(body, bodyLength, s, header, reason);
            break;
        case 0xC4: ok = readHuffman(body, bodyLength, s, reason); break;
        case 0xDB: ok = readQuant(body, bodyLength, s, reason); break;
        case 0xDD: ok = bodyLength == 2 || fail(reason, "segmento JPEG invalido"); break;
        case 0xDC:
            ok = (s.frame && bodyLength == 2 && be16(body) == header.height) || fail(reason, "segmento JPEG invalido");
            break;
        case 0xDA: {
            ok = readScan(body, bodyLength, s, reason);
            if (!ok) break;
            const size_t end = skipEntropy(bytes, size, pos);
            if (end == size_t(-1)) return fail(reason, "JPEG truncado");
            s.entropyBytes += int64_t(end - pos);
            pos = end;
            break;
        }
        default: break; // APPn and COM
        }
        if (!ok) return false;
    }
    if (!s.frame) return fail(reason, "JPEG sem quadro");
    for (int32_t i = 0; i < s.count; ++i)
        if (!s.components[i].coded) return fail(reason, "componente JPEG sem dados");
    if (!blocksBacked(s, header))
        return fail(
            reason,
            ("dados JPEG insuficientes para " + std::to_string(header.width) + " x " + std::to_string(header.height))
                .c_str());
    return true;
}

} // namespace kz
