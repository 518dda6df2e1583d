#pragma once
#include <cstdint>
#include <string>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "core/document/model/document.h"
#include "core/document/model/point_source.h"

namespace kz {

// The lines of a native text: LF ends a line and one CR before it is dropped.
class KzdLines {
public:
    explicit KzdLines(std::string_view text) : text_(text) {}
    // The next line and its number (from 1); false at the end of the text. The writer ends every
    // line, so a last line without its line end was cut by the end of the file (a copy cut off,
    // a full disk): it is not given, as if the text ended before it, and cutLine() gives its
    // number. The END line, the signature and a blank line are whole however the file ends after
    // them.
    bool next(std::string_view& line);
    // The line the end of the file cut, left out; 0 when none was.
    int64_t cutLine() const { return cutLine_; }
    // Gives the line last returned back, once, so that it is read again.
    void unread() {
        pos_ = prevPos_;
        --number_;
    }
    int64_t number() const { return number_; }
    void skip(size_t bytes) { pos_ += bytes; }

private:
    std::string_view text_;
    size_t pos_ = 0;
    size_t prevPos_ = 0;
    int64_t number_ = 0;
    int64_t cutLine_ = 0;
};

// Where the last entity record went, for a following "HLOOPS".
enum class EntityPlace { None, Model, Block, Paper };

// Everything one reading keeps: the drawing being built and the reader's bookkeeping. Lives for
// one call; the caller's document is touched only after the last line.
struct KzdReadState {
    explicit KzdReadState(std::string_view text) : lines(text) {}

    Document doc;
    // The point sources read ("PSRC"): the file's number of each -> its place in doc.pointSources
    // (from 1), and the records of the names the points read so far gave them. Declared after
    // doc: the records give their names to doc's sources when they end.
    std::unordered_map<int64_t, int32_t> sourceAt;
    std::unordered_map<int32_t, std::unique_ptr<PointRecords>> pointRecords;
    // The point marks read ("PMARK"): the file's number of each -> its place in doc.pointMarks.
    std::unordered_map<int64_t, int32_t> markAt;
    // The line of each property a drawing saved before points held their marks kept one under.
    std::unordered_map<std::string, int64_t> metaLines;
    KzdLines lines;
    std::string source; // file name for messages; empty = "linha"
    bool rebuildSurfaces = true;

    // The current record: its fields (no CR in them) and the whole line.
    std::vector<std::string_view> f;
    std::string_view line;
    int64_t lineNo = 0;

    // Preset tables emptied by the first record of their kind.
    bool sawSurfaceStyle = false, sawPointStyle = false, sawLinetype = false, sawDimStyle = false;
    bool sawLayer = false;

    // Ids of model entities, COGO points, surfaces and alignments: those taken so far, the
    // model entities still to receive one, and the first id above every id read.
    std::unordered_set<int32_t> usedIds;
    std::vector<size_t> needsId;
    int32_t nextId = 1;
    // The id written in a file when it is positive, not taken yet and leaves room for the ids
    // still to be given (ids near the top come only from damage); else 0.
    int32_t claimId(int32_t fileId);

    uint64_t pendingBlock = 0;
    uint64_t pendingPaper = 0;
    int64_t paperSheet = -1;
    EntityPlace lastPlace = EntityPlace::None;
    size_t lastOwner = 0; // block or sheet of the last entity
    size_t lastIndex = 0;

    // A surface found damaged is read on into this one and then left out, so that the records
    // following it do not change the surface before it.
    Surface droppedSurface;
    bool surfaceDropped = false;
    Surface* lastSurface() {
        if (surfaceDropped) return &droppedSurface;
        return doc.surfaces.empty() ? nullptr : &doc.surfaces.back();
    }

    // Per sheet read: position of its perimeter among the model entities, -1 none.
    std::vector<int64_t> perimeterPos;

    std::vector<std::string> warnings;
    int64_t warningsLeftOut = 0;
    int64_t ignoredLines = 0;
    int64_t firstIgnoredLine = 0;

    // "source:line: " or "linha N: ".
    std::string where(int64_t at) const;
    void warn(int64_t at, const std::string& what);
    Entity* lastEntity();

    // Reads up to `count` data lines of the record just read, calling take(line) for each.
    // Stops early, with a message, at the end of the text or at a line that is a record (it holds
    // "|" or is "END"), which is given back: an announced count never reaches past the data that
    // is there. Returns how many lines were taken.
    template <class Take> uint64_t dataLines(uint64_t count, const std::string& what, Take&& take);
};

// A line that can only be a record, never a data line.
inline bool isRecordLine(std::string_view line) { return line.find('|') != std::string_view::npos || line == "END"; }

template <class Take> uint64_t KzdReadState::dataLines(uint64_t count, const std::string& what, Take&& take) {
    uint64_t got = 0;
    std::string_view data;
    while (got < count) {
        if (!lines.next(data)) {
            warn(lines.number(),
                 "arquivo termina antes do fim de " + what + " (" + std::to_string(got) + " de " +
                     std::to_string(count) + " linhas)");
            break;
        }
        if (isRecordLine(data)) {
            lines.unread();
            warn(lineNo,
                 what + " anunciou " + std::to_string(count) + " linhas, so " + std::to_string(got) +
                     " presentes");
            break;
        }
        take(data);
        ++got;
    }
    return got;
}

} // namespace kz
