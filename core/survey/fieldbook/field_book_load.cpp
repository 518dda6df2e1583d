#include "core/survey/fieldbook/field_book_load.h"

#include "core/document/text/text.h"
#include "core/io/files/atomic_write.h"
#include "core/io/files/content_digest.h"
#include "core/survey/fieldbook/closing_sight.h"
#include "core/survey/fieldbook/field_book_csv.h"
#include "core/survey/fieldbook/field_book_gsi.h"
#include "core/survey/fieldbook/field_book_jobxml.h"
#include "core/survey/fieldbook/field_book_raw.h"
#include "core/survey/fieldbook/field_book_rw5.h"
#include "core/survey/fieldbook/field_book_sdr.h"
#include "core/survey/fieldbook/reader_guard.h"

#include <iterator>
#include <utility>

namespace kz {

namespace {

// Far above any field book a collector writes, and what the program can hold beside the book.
constexpr size_t kMaxFieldBookBytes = size_t(1) << 30;

bool readCsvPacked(std::string_view text, FieldBook& book, std::string& error) {
    return readFieldBookCsv(text, book, error, true);
}

struct Format {
    std::string_view name;
    bool (*read)(std::string_view, FieldBook&, std::string&);
    std::string_view extensions; // as the message of an unrecognised book lists them
};
constexpr Format kFormats[] = {
    {"GSI", readGsi, ".gsi"}, {"JobXML", readJobXml, ".jxl, .jobxml"}, {"SDR33", readSdr, ".sdr"},
    {"RW5", readRw5, ".rw5"}, {"Nikon RAW", readNikonRaw, ".raw"},     {"CSV", readCsvPacked, ".csv, .txt"},
};

// The file name's extension as written: a dot in a folder name plays no part.
std::string_view writtenExtension(std::string_view path) {
    const size_t slash = path.find_last_of("/\\");
    const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    const size_t dot = name.rfind('.');
    return dot == std::string_view::npos ? std::string_view() : name.substr(dot + 1);
}

std::string extensionOf(std::string_view path) {
    std::string ext(writtenExtension(path));
    for (char& c : ext) c = upperAsciiByte(c);
    return ext;
}

// "path: formato de caderneta nao reconhecido (.fbk); ..." with every format read and its extensions.
std::string unrecognised(std::string_view path) {
    std::string message(path);
    message += ": formato de caderneta nao reconhecido (.";
    message += writtenExtension(path);
    message += "); formatos lidos: ";
    for (const Format& f : kFormats) {
        if (&f != kFormats) message += &f == &kFormats[std::size(kFormats) - 1] ? " e " : ", ";
        message.append(f.name).append(" (").append(f.extensions).append(")");
    }
    return message;
}

bool holds(std::string_view text, std::string_view what) { return text.find(what) != std::string_view::npos; }

} // namespace

std::string_view detectFieldBookFormat(std::string_view path, std::string_view text) {
    const std::string ext = extensionOf(path);
    if (ext == "GSI") return "GSI";
    if (ext == "JXL" || ext == "JOBXML" || holds(text, "<JOBFile")) return "JobXML";
    if (ext == "SDR" || text.starts_with("00NM")) return "SDR33";
    if (ext == "RW5" || text.starts_with("JB,")) return "RW5";
    if (holds(text, "\nOC,OP")) return "RW5";
    if (ext == "RAW" || holds(text, "CO,Nikon") || holds(text, "CO,Angle Units")) return "Nikon RAW";
    // Another program's book (an .fbk, say) would only fail inside the CSV reader on some line.
    const std::string_view csv = ext.empty() || ext == "CSV" || ext == "TXT" ? "CSV" : "";
    if (text.size() <= 16) return csv;
    if ((text.starts_with("11") || text.starts_with("*11")) && holds(text, "+") && !holds(text, ";")) return "GSI";
    return csv;
}

bool loadFieldBook(const std::string& path, FieldBook& book, std::string& error, std::string* digest) {
    std::string text, readError;
    if (!readWholeFile(path, text, readError, kMaxFieldBookBytes)) {
        // Too large or out of memory say so; any other failure is the plain one.
        error = readError == "nao foi possivel abrir " + path ? "nao foi possivel ler " + path : readError;
        return false;
    }
    if (digest) *digest = contentDigest(text);
    const std::string_view format = detectFieldBookFormat(path, text);
    for (const Format& f : kFormats)
        if (f.name == format) {
            std::string readerError;
            if (f.read(text, book, readerError) && readWithinMemory(readerError, [&] {
                    markClosingSight(book);
                    return true;
                }))
                return true;
            error = std::move(readerError);
            return false;
        }
    error = unrecognised(path);
    return false;
}

} // namespace kz
