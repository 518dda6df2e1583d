// Fuzz target of the native drawing reader: any bytes either fail with a message or give a
// drawing whose surfaces index only their own points and whose members design the same after
// saving and reading again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "core/io/native/kzd_file.h"
#include "core/struct/struct_design.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    kz::Document doc;
    std::string error;
    std::vector<std::string> warnings;
    kz::KzdReadOptions options;
    options.source = "fuzz.kzd";
    options.warnings = &warnings;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (!kz::readKZD(doc, text, error, options)) {
        if (error.empty()) std::abort();
        return 0;
    }
    for (const kz::Surface& s : doc.surfaces) {
        if (s.triangles.size() % 3 != 0) std::abort();
        for (int32_t t : s.triangles)
            if (t < 0 || size_t(t) >= s.vertices.size()) std::abort();
    }
    // What was read must write and read again, and every member design alike both times.
    std::string again;
    kz::writeKZD(doc, again);
    kz::Document second;
    if (!kz::readKZD(second, again, error)) std::abort();
    if (second.structMembers.size() != doc.structMembers.size()) std::abort();
    for (size_t i = 0; i < doc.structMembers.size(); ++i) {
        const kz::StructDesign a = kz::designMember(doc.structMembers[i]);
        const kz::StructDesign b = kz::designMember(second.structMembers[i]);
        if (a.status != b.status || a.lines != b.lines) std::abort();
    }
    return 0;
}
