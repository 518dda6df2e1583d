#include "core/io/native/kzd_disk.h"

#include <filesystem>
#include <fstream>

#include "core/io/files/atomic_write.h"
#include "core/io/files/non_finite_note.h"
#include "core/io/native/kzd_file.h"

namespace kz {

bool saveKZD(const Document& doc, const std::string& path, std::string& error, std::vector<std::string>* notes) {
    // Streamed to the file in blocks of about a megabyte: the text is never held whole.
    KzdWriteReport written;
    if (!writeFileAtomically(path, [&](std::ostream& out) { writeKZD(doc, out, &written); }, error)) return false;
    if (notes && written.nonFinite > 0) notes->push_back(nonFiniteNote(written.nonFinite, written.firstLine));
    return true;
}

bool openKZD(Document& doc, const std::string& path, std::string& error, std::vector<std::string>* warnings,
             KzdReadTimes* times, bool borderAndContours) {
    error = "nao foi possivel abrir " + path;
    std::ifstream in;
    if (!openForReading(path, in)) return false;
    KzdReadOptions options;
    const size_t slash = path.find_last_of("/\\");
    options.source = slash == std::string::npos ? path : path.substr(slash + 1);
    options.warnings = warnings;
    options.times = times;
    options.borderAndContours = borderAndContours;
    error.clear();
    if (!readKZD(doc, in, error, options)) return false;
    doc.filePath = path;
    removeStaleTemporaries(path); // what killed saves of this drawing left beside it
    return true;
}

} // namespace kz
