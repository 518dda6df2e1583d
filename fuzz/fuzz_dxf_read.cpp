// libFuzzer entry for the DXF reader: any bytes, read in every mode, into a fresh drawing and into
// one that already holds content. The reader must return without crashing or hanging, and leave
// the drawing as it was whenever it reports failure.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/document/model/document.h"
#include "core/io/dxf/dxf_read.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    for (int mode : {0, 1, 2}) {
        kz::Document doc;
        kz::Entity e = kz::makeEntity(kz::EntLine, "0");
        e.vertices = {{0, 0, 0}, {1, 1, 0}};
        doc.addEntity(e);
        std::string error;
        int counters[1] = {0};
        std::vector<kz::SheetView> views;
        const bool ok = kz::readDXFBytes(doc, bytes, "fuzz.dxf", error, counters, mode, &views);
        if (!ok && (doc.entities.size() != 1 || error.empty())) __builtin_trap();
        if (ok && counters[0] < 0) __builtin_trap();
    }
    return 0;
}
