// Drawn-table definitions kept in drawings ("TABELA:" + id): read, written again, and redrawn.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
#include "core/geometry/base/coordinate_range.h"
#include "core/tables/insert_table.h"
#include "core/tables/table_definition.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    kz::TableSpec table;
    const bool reads = kz::tableSpecFromText(text, table);
    if (reads) {
        // What was read writes to a text that reads to the same text again.
        const std::string written = kz::tableSpecToText(table);
        kz::TableSpec again;
        if (!kz::tableSpecFromText(written, again) || kz::tableSpecToText(again) != written) __builtin_trap();
        if (table.headers.size() != table.widths.size()) __builtin_trap();
    }
    static kz::Editor editor;
    editor.doc.entities.clear();
    editor.doc.meta.clear();
    editor.doc.meta["TABELA:1"] = text;
    // A definition that does not read is never drawn; one that reads, with nothing of it left in
    // the drawing, may be refused as erased by the user.
    if (kz::updateTable(editor, 1, nullptr) && !reads) __builtin_trap();
    // A redrawn table stays within the coordinates the program takes.
    for (const kz::Entity& e : std::as_const(editor.doc).entities)
        for (const kz::Vec3& v : e.vertices)
            if (!kz::inCoordinateRange(v)) __builtin_trap();
    return 0;
}
