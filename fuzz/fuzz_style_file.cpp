// Fuzz target of the style file reader: any bytes either fail with a message and leave the
// drawing's styles as they were, or merge a count of styles the drawing then holds by name.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/io/styles/style_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    kz::Document doc;
    const size_t surfaceStyles = doc.surfaceStyles.size(), pointStyles = doc.pointStyles.size();
    std::string error;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const int32_t merged = kz::readStyleText(doc, text, error);
    if (merged < 0) {
        if (error.empty() || doc.surfaceStyles.size() != surfaceStyles || doc.pointStyles.size() != pointStyles)
            std::abort();
        return 0;
    }
    if (doc.surfaceStyles.size() + doc.pointStyles.size() > surfaceStyles + pointStyles + size_t(merged)) std::abort();
    // What was merged must write and merge again.
    kz::Document again;
    if (kz::readStyleText(again, kz::styleFileText(doc), error) < 0) std::abort();
    return 0;
}
