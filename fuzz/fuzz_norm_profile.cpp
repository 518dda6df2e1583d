// Fuzz target of the norm profile file (.kzn): any bytes either leave the profile as it was
// (nothing recognised) or give a profile whose text reads back to the very same text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/document/records/norm_text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    kz::NormProfile profile;
    const std::string before = kz::normToText(profile, ';');
    if (!kz::normFromText(text, profile)) {
        if (kz::normToText(profile, ';') != before) std::abort();
        return 0;
    }
    const std::string written = kz::normToText(profile, '\n');
    kz::NormProfile again;
    if (!kz::normFromText(written, again)) std::abort();
    if (kz::normToText(again, '\n') != written) std::abort();
    return 0;
}
