#pragma once
#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "core/document/model/document.h"
#include "core/geometry/tin/surface.h"

// The native drawing file (.kzd): UTF-8 text, one record per line ("TAG|field|field..."), data
// lines of blank-separated numbers after the records that announce them, first line
// "VORLANDIX|1", last line "END". Saved drawings, autosave and recovery copies and the clipboard
// all go through these two operations.
namespace kz {

// When a reading finished the file's records (steadyMs), and how long the rebuild of each
// surface read took after them: what an open measures of itself.
struct KzdReadTimes {
    double recordsReadMs = 0;
    double surfacesMs = 0; // the rebuild of every surface read, wall time
    std::vector<RebuildTimes> surfaces;
};

struct KzdReadOptions {
    std::string source;                           // name put in front of messages; empty: "linha N"
    std::vector<std::string>* warnings = nullptr; // damage met and tolerated, "source:line: what"
    bool rebuildSurfaces = true;                  // border and contours of every surface read
    // With rebuildSurfaces: false makes the grid index alone, the caller making the border and
    // the contours (an open makes those of a large surface off the interface thread).
    bool borderAndContours = true;
    KzdReadTimes* times = nullptr; // filled when given
};

// Numbers a write met that no file can hold (not finite): each was written as 0, and the caller
// tells the user instead of keeping it silent.
struct KzdWriteReport {
    uint64_t nonFinite = 0;
    int64_t firstLine = 0; // line of the written text holding the first, from 1; 0 none
};

// The whole drawing as native text, appended to `out`. Reads only `doc`: no global state, so a
// copy of a drawing may be written on another thread while the original is edited.
void writeKZD(const Document& doc, std::string& out, KzdWriteReport* written = nullptr);
// The same to a stream, in blocks; false when the stream failed.
bool writeKZD(const Document& doc, std::ostream& out, KzdWriteReport* written = nullptr);
// The drawing as native text with every real exact (KzdWriter::exactReals): what two drawings are
// compared by where every member counts, never a file.
std::string kzdExactText(const Document& doc);

// Reads a native text into `target`, replacing all its content, and returns true. A text whose
// first line (after a UTF-8 byte order mark and blank lines) does not begin with "VORLANDIX"
// fails with "arquivo nao e .kzd" and leaves `target` untouched. Everything after the first line
// is read tolerantly: short and unknown records are skipped, announced counts are bounded by the
// lines that are there, a surface with a bad triangle is left out; each such damage adds a
// warning. Nothing is reserved from a count the file states. Running out of memory fails with
// "source:line: " and kOutOfMemoryText, `target` untouched.
bool readKZD(Document& target, std::string_view text, std::string& error, const KzdReadOptions& options = {});
bool readKZD(Document& target, std::istream& in, std::string& error, const KzdReadOptions& options = {});

} // namespace kz
