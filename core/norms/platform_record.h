#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace kz {

struct Document;

// A platform's property "VOLEIXO:<id>" read as raw key and value texts.
struct PlatformRecord {
    int32_t id = 0;
    std::map<std::string, std::string> values;

    // The leading decimal number of the key's value (point as separator; "2,5" reads 2); the
    // default when the key is absent or its value empty.
    double num(const char* key, double fallback) const;
    // The raw text of the key, empty when absent.
    std::string text(const char* key) const;
};

// Every platform property of the document, in the order of the property names (as text, so
// platform 10 comes before platform 2); names without a positive number are skipped.
std::vector<PlatformRecord> readPlatformRecords(const Document& doc);
// The pairs of one "key=value;" text: pieces without "=" are ignored, a later key wins.
std::map<std::string, std::string> platformPairs(const std::string& text);

} // namespace kz
