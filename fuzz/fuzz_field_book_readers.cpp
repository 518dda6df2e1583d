// Fuzz target of the field-book readers of every total-station format (GSI, JobXML, SDR, Nikon
// RAW, RW5) and of the format detection in front of them: any bytes, handed to each reader,
// either fail with a message or add observations; nothing non-finite enters the book, known
// points stay one per name, what the book held before stays first and unchanged, the closing
// sight marked after reading changes one kind at most, and the traverse adjusted from whatever
// was read fails with a message or reports finite closures.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/survey/fieldbook/closing_sight.h"
#include "core/survey/fieldbook/field_book_gsi.h"
#include "core/survey/fieldbook/field_book_jobxml.h"
#include "core/survey/fieldbook/field_book_load.h"
#include "core/survey/fieldbook/field_book_raw.h"
#include "core/survey/fieldbook/field_book_rw5.h"
#include "core/survey/fieldbook/field_book_sdr.h"
#include "fuzz/field_book_checks.h"

namespace {

using Reader = bool (*)(std::string_view, kz::FieldBook&, std::string&);
constexpr Reader kReaders[] = {kz::readGsi, kz::readJobXml, kz::readSdr, kz::readNikonRaw, kz::readRw5};

// A book a caller filled before the reader: the reader appends and never replaces.
kz::FieldBook heldBook() {
    kz::FieldBook book;
    kz::Observation o;
    o.station = "E0";
    o.target = "E1";
    book.observations.push_back(o);
    book.knownPoints.push_back({"1", 1, 2, 3, true});
    book.skipped = 1;
    return book;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    for (const Reader read : kReaders) {
        kz::FieldBook book;
        std::string error;
        const bool ok = read(text, book, error);
        kzfuzz::checkRead(ok, book, error);
        if (!book.observations.empty()) kzfuzz::checkTraverse(book, int(size % 2));
        if (ok) {
            // The loader's closing-sight step after the reader: at most one more 'V', nothing else changed.
            kz::FieldBook marked = book;
            kz::markClosingSight(marked);
            size_t changed = 0;
            for (size_t i = 0; i < book.observations.size(); ++i)
                if (marked.observations[i].kind != book.observations[i].kind) {
                    if (marked.observations[i].kind != 'V') std::abort();
                    ++changed;
                }
            if (changed > 1 || marked.knownPoints.size() != book.knownPoints.size()) std::abort();
            kzfuzz::checkTraverse(marked, int(size % 2));
        }

        kz::FieldBook held = heldBook();
        std::string again;
        if (read(text, held, again) != ok || again != error) std::abort(); // no state between calls
        if (held.observations.size() != book.observations.size() + 1 || held.observations[0].target != "E1" ||
            held.knownPoints.empty() || held.knownPoints[0].east != 1 || held.skipped != book.skipped + 1)
            std::abort();
    }
    for (const char* path : {"a.gsi", "a.jxl", "a.sdr", "a.rw5", "a.raw", "a.txt", "/d.gsi/a", "", "a.fbk"}) {
        const std::string_view format = kz::detectFieldBookFormat(path, text);
        // Only a book under an extension of no format the program reads may go unrecognised.
        const bool unknown = format.empty() && std::string_view(path) == "a.fbk";
        if (format != "GSI" && format != "JobXML" && format != "SDR33" && format != "RW5" && format != "Nikon RAW" &&
            format != "CSV" && !unknown)
            std::abort();
    }
    return 0;
}
