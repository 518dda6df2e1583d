/*
 * Reads a classic PDF cross-reference table back from the file's bytes and checks that its entries
 * lead to the objects they number. readXref goes from the last startxref to the table, through its
 * 20-byte entries to the trailer, and stops at the first mismatch with ok still false and the
 * reason in error.
 */
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace kz::test {

// The cross-reference table of a PDF built by the writer, read back from startxref.
struct XrefTable {
    bool ok = false;
    std::string error;
    uint64_t start = 0;            // where "xref" begins
    // Object n is at index n - 1, as the free entry 0 is left out; after a failure the list may be
    // partial.
    std::vector<uint64_t> offsets; // objects 1..N
};

inline XrefTable readXref(const std::string& pdf) {
    XrefTable t;
    const size_t sx = pdf.rfind("startxref\n");
    if (sx == std::string::npos) return t.error = "no startxref", t;
    t.start = std::stoull(pdf.substr(sx + 10));
    if (pdf.compare(t.start, 7, "xref\n0 ") != 0) return t.error = "startxref does not point at xref", t;
    size_t pos = t.start + 7;
    const size_t nl = pdf.find('\n', pos);
    // The count includes entry 0: "0 5" stands for objects 1 to 4.
    const size_t count = std::stoull(pdf.substr(pos, nl - pos));
    pos = nl + 1;
    if (pdf.compare(pos, 20, "0000000000 65535 f \n") != 0) return t.error = "bad free entry", t;
    pos += 20;
    for (size_t i = 1; i < count; ++i, pos += 20) {
        const std::string line = pdf.substr(pos, 20);
        if (line.size() != 20 || line.compare(10, 10, " 00000 n \n") != 0) return t.error = "bad entry " + line, t;
        const uint64_t off = std::stoull(line.substr(0, 10));
        const std::string head = std::to_string(i) + " 0 obj\n";
        if (pdf.compare(off, head.size(), head) != 0)
            return t.error = "object " + std::to_string(i) + " not at its offset", t;
        t.offsets.push_back(off);
    }
    if (pdf.compare(pos, 8, "trailer\n") != 0) return t.error = "no trailer after the table", t;
    if (pdf.find("/Size " + std::to_string(count) + " ", pos) == std::string::npos) return t.error = "trailer size", t;
    t.ok = true;
    return t;
}

} // namespace kz::test
