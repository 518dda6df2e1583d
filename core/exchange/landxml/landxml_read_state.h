#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/document/model/document.h"
#include "core/exchange/landxml/landxml_import.h"
#include "core/exchange/text/xml_scan.h"

// The reading of one LandXML text, shared by the parts of the reader: the text, its unit factor,
// the record being filled, and what was skipped or found cut off, with the lines where.
namespace kz::landxml {

struct ReadState {
    std::string_view text;
    const std::string& name;
    const Document& doc;
    LandXmlImport& out;
    double factor = 1;
    std::string fatal; // the first element found cut off; the import fails with it

    ReadState(std::string_view t, const std::string& n, const Document& d, LandXmlImport& o)
        : text(t), name(n), doc(d), out(o) {}

    size_t offsetOf(std::string_view piece) const { return size_t(piece.data() - text.data()); }
    // 1-based line of a byte offset; offsets asked in increasing order cost one pass in all.
    size_t lineOf(size_t offset);
    // Counts something skipped at an offset; the first of each kind gives the note's line.
    void skipped(const char* what, size_t offset);
    // The element could not be taken whole (its ">" or its end tag is missing): the file is cut
    // off or damaged there, and nothing of it is imported.
    void cutOff(std::string_view element, size_t offset);
    // The notes of what was skipped, into out.notes.
    void finishNotes();

    // Calls each(startTag, content) for every element called `element` in `within` (a view into
    // text); false, with the fatal error set, when it stopped at one it could not take whole.
    template <class Each>
    bool walk(std::string_view within, std::string_view element, Each each) {
        const ElementScanner scanner(element);
        size_t position = 0;
        std::string_view tag, content;
        while (scanner.next(within, position, within.size(), tag, content))
            if (!each(tag, content)) return false;
        const size_t at = scanner.findStart(within, position);
        if (at == std::string_view::npos) return true;
        cutOff(element, offsetOf(within) + at);
        return false;
    }

private:
    struct Tally {
        const char* what;
        size_t first;
        int64_t count;
    };
    std::vector<Tally> tallies_;
    size_t lineOffset_ = 0, line_ = 1;
};

// The parts of the text, in the order the reader takes them.
bool readSurfaces(ReadState& st);
bool readCogoPoints(ReadState& st);
bool readAlignments(ReadState& st);
bool readFeatures(ReadState& st);

} // namespace kz::landxml
