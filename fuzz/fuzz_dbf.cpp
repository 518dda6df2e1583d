// A .dbf from anywhere, in each text encoding: a refused table says why; an accepted one has one
// text per field in every record, all valid UTF-8.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/document/text/text.h"
#include "core/exchange/shp/shp_read.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    for (const char* cpg : {"", "UTF-8", "1252", "ISO-8859-1"}) {
        kz::DbfTable table;
        std::string error;
        if (!kz::parseDbf(bytes, "fuzz.dbf", kz::dbfEncodingOf(cpg), table, error)) {
            if (error.empty()) __builtin_trap();
            continue;
        }
        if (table.names.size() != table.types.size() || table.names.size() != table.widths.size()) __builtin_trap();
        for (const auto& record : table.records) {
            if (record.size() != table.names.size()) __builtin_trap();
            for (const std::string& value : record)
                if (kz::ensureUtf8(value) != value) __builtin_trap();
        }
    }
    return 0;
}
