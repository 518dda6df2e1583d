// Fuzz target of the observation CSV field book: any bytes either fail with a message or add
// observations; nothing non-finite enters the book, known points stay one per name, and the
// traverse adjusted from whatever was read fails with a message or reports finite closures.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/document/text/number_text.h"
#include "core/document/text/text.h"
#include "core/survey/fieldbook/field_book_csv.h"
#include "core/survey/text/lines_fields.h"
#include "core/survey/text/survey_angles.h"
#include "fuzz/field_book_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    for (const bool packed : {true, false}) {
        kz::FieldBook book;
        std::string error;
        const bool ok = kz::readFieldBookCsv(text, book, error, packed);
        // A failure keeps what earlier lines added, so only success says something of the count.
        kzfuzz::checkRead(ok, book, error);
        if (!book.observations.empty()) kzfuzz::checkTraverse(book, packed ? 0 : 1);
    }
    // The text helpers on every line and field of the raw text.
    char separator = 0;
    size_t pos = 0;
    std::string_view line;
    while (kz::nextLine(text, pos, line)) {
        for (const std::string& field : kz::splitAuto(line, separator)) {
            double r = 0;
            if (kz::parseAngle(field, true, r) && !std::isfinite(r)) std::abort();
            bool ok = false;
            if (!std::isfinite(kz::gsiAngle(field, field.empty() ? '2' : field[0], ok))) std::abort();
            if (kz::dmsText(r, 2).size() > 63) std::abort();
            kz::foldKey(field);
        }
        kz::sdrField(line, int(line.size() % 7), 4, 10, line.size() % 2 == 0);
    }
    return 0;
}
