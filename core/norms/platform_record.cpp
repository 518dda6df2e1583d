/*
 * Turns the platform properties kept as text in the document's metadata into records.
 * readPlatformRecords walks the property names and takes the id from each, and platformPairs
 * splits the value into raw texts. Numbers are converted only when num is asked for a key, so
 * malformed values do not stop a record from being read. The parsing is written by hand so that
 * the outcome for partial numbers is fixed.
 */
#include "core/norms/platform_record.h"

#include <cctype>
#include <cstdlib>

#include "core/document/model/document.h"

namespace kz {

namespace {

// The integer at the start of text (blanks and a sign allowed), 0 without digits; large values
// stop growing instead of overflowing.
int64_t leadingInteger(const std::string& text) {
    size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    // Growth stops once v reaches 10^12, so v stays below 10^13 and fits in 64 bits. That is still
    // far above INT32_MAX, so the caller rejects the id instead of seeing a wrapped one.
    int64_t v = 0;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i)
        if (v < 1000000000000LL) v = v * 10 + (text[i] - '0');
    return negative ? -v : v;
}

// The longest leading decimal number with a point as separator; 0 when there is none.
double leadingNumber(const std::string& text) {
    size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    // j is the end of the accepted text and moves past a point or an exponent only when digits
    // justify it.
    size_t j = i;
    if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
    size_t digits = 0;
    while (j < text.size() && std::isdigit(static_cast<unsigned char>(text[j]))) ++j, ++digits;
    if (j < text.size() && text[j] == '.') {
        size_t k = j + 1, frac = 0;
        while (k < text.size() && std::isdigit(static_cast<unsigned char>(text[k]))) ++k, ++frac;
        // Accepts "5." and ".5" but not a lone point.
        if (digits + frac > 0) j = k, digits += frac;
    }
    if (digits == 0) return 0;
    size_t e = j;
    if (e < text.size() && (text[e] == 'e' || text[e] == 'E')) {
        size_t k = e + 1;
        if (k < text.size() && (text[k] == '+' || text[k] == '-')) ++k;
        size_t expDigits = 0;
        while (k < text.size() && std::isdigit(static_cast<unsigned char>(text[k]))) ++k, ++expDigits;
        // An exponent without digits is left out, so "3e+" reads as 3.
        if (expDigits > 0) j = k;
    }
    // strtod on a copy of exactly the chosen characters: no locale comma, no hex, no "inf".
    const std::string part = text.substr(i, j - i);
    return std::strtod(part.c_str(), nullptr);
}

} // namespace

double PlatformRecord::num(const char* key, double fallback) const {
    auto it = values.find(key);
    // The fallback covers only an absent or empty value. Text that is present but does not start
    // with a number gives 0.
    if (it == values.end() || it->second.empty()) return fallback;
    return leadingNumber(it->second);
}

std::string PlatformRecord::text(const char* key) const {
    auto it = values.find(key);
    return it == values.end() ? std::string() : it->second;
}

std::map<std::string, std::string> platformPairs(const std::string& text) {
    std::map<std::string, std::string> pairs;
    size_t start = 0;
    // The comparison includes text.size() so that the last piece is read without a closing ";".
    // After it, start becomes text.size() + 1 and the loop ends.
    while (start <= text.size()) {
        size_t end = text.find(';', start);
        if (end == std::string::npos) end = text.size();
        const std::string piece = text.substr(start, end - start);
        const size_t eq = piece.find('=');
        // Splits at the first "=", so "a=b=c" stores "b=c" under a. Blanks are not trimmed from
        // keys or values.
        if (eq != std::string::npos) pairs[piece.substr(0, eq)] = piece.substr(eq + 1);
        start = end + 1;
    }
    return pairs;
}

std::vector<PlatformRecord> readPlatformRecords(const Document& doc) {
    static const std::string kPrefix = "VOLEIXO:";
    std::vector<PlatformRecord> out;
    // Relies on meta being sorted by name: the names with the prefix are contiguous, and the first
    // other name ends the scan.
    for (auto it = doc.meta.lower_bound(kPrefix); it != doc.meta.end(); ++it) {
        if (it->first.compare(0, kPrefix.size(), kPrefix) != 0) break;
        const int64_t id = leadingInteger(it->first.substr(kPrefix.size()));
        // The range is tested on 64 bits, before the id is narrowed to int32_t.
        if (id <= 0 || id > INT32_MAX) continue;
        out.push_back({int32_t(id), platformPairs(it->second)});
    }
    return out;
}

} // namespace kz
