// Fuzz target of the record of what a platform build made, as a damaged drawing may hold it:
// the whole input is the "VOLOBJ:" text. It is read, written and read again (the second reading
// must equal the first), and every list must come back sorted, unique and positive.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/design/platform/platform_bookkeeping.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 4096) return 0;
    const std::string text(reinterpret_cast<const char*>(data), size);
    const kz::PlatformMade made = kz::readPlatformMade(text);
    for (const auto* list : {&made.entities, &made.groups, &made.alignments})
        for (size_t i = 0; i < list->size(); ++i)
            if ((*list)[i] <= 0 || (i > 0 && (*list)[i] <= (*list)[i - 1])) std::abort();
    if (!(kz::readPlatformMade(kz::writePlatformMade(made)) == made)) std::abort();
    return 0;
}
