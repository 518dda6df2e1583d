#include "core/exchange/text/layer_name.h"

#include <string_view>

#include "core/document/text/text.h"

namespace kz {

namespace {

constexpr size_t kMaxLayerBytes = 60;
constexpr std::string_view kRefused = "\"*/:;<=>?\\`|";

// Control characters are refused too: a tab or a line break inside a layer name would split
// it in the layer list and in every file that writes one name per line.
bool refused(char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F || kRefused.find(c) != kRefused.npos; }

} // namespace

std::string sanitizeLayerName(std::string& name) {
    for (char& c : name)
        if (refused(c)) c = '_';
    name = cutUtf8(trim(name), kMaxLayerBytes);
    return name.empty() ? std::string("KML") : name;
}

} // namespace kz
