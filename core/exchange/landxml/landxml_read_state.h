#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/document/model/document.h"
#include "core/exchange/landxml/landxml_import.h"
#include "core/exchange/text/xml_scan.h"

// The reading of one LandXML text, shared by the parts of the reader: the text, its unit factor,
// the record being filled, and what was skipped or found cut off, with the lines where.
namespace kz::landxml {

// Where the start tags of the elements the reader walks lie: the offset of the "<" of every
// delimited "<name" of each name, made in the one pass that also strips namespace prefixes. A
// walk then jumps from one start tag of its name to the next instead of searching the text for it
// again (a surface file is mostly points and faces, and each kind would pass over all of them).
struct TagIndex {
    enum Name { Surface, P, F, Breakline, Boundary, CgPoints, CgPoint, Alignment, PlanFeature, Parcel, Count };
    static constexpr const char* kNames[Count] = {"Surface",  "P",       "F",         "Breakline",   "Boundary",
                                                  "CgPoints", "CgPoint", "Alignment", "PlanFeature", "Parcel"};
    std::vector<uint32_t> starts[Count];
    size_t imperial = std::string_view::npos;         // the first "<Imperial", delimited or not
    size_t coordinateSystem = std::string_view::npos; // the first "<CoordinateSystem"

    // The start tags of that name at offsets from..to-1.
    std::span<const uint32_t> within(Name name, size_t from, size_t to) const {
        const std::vector<uint32_t>& v = starts[name];
        const auto first = std::lower_bound(v.begin(), v.end(), from);
        const auto last = std::lower_bound(first, v.end(), to);
        return {v.data() + (first - v.begin()), size_t(last - first)};
    }
};

// Strips every element name's namespace prefix in place ("<lx:Surface" reads "<Surface",
// "</lx:Surface>" "</Surface>"; attribute names keep theirs) and indexes the start tags. Line
// breaks are never removed, so offsets still count the same lines. The text must be shorter
// than 4 GiB.
TagIndex prepareText(std::string& text);

// The element whose start tag is at `at` (a "<" and its name, as the index found them): its start
// tag, its content up to the first "</name>" (empty for "<name/>"), and `end` just past it.
// False when the tag has no ">" or the closing tag is missing.
bool takeElement(std::string_view text, size_t at, std::string_view name, size_t& end, std::string_view& startTag,
                 std::string_view& content);

struct ReadState {
    std::string_view text;
    const TagIndex& index;
    const std::string& name;
    const Document& doc;
    LandXmlImport& out;
    double factor = 1;
    std::string fatal; // the first element found cut off; the import fails with it

    ReadState(std::string_view t, const TagIndex& i, const std::string& n, const Document& d, LandXmlImport& o)
        : text(t), index(i), name(n), doc(d), out(o) {}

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

    // Calls each(startTag, content) for every element of that name in `within` (a view into
    // text), as ElementScanner walks them: each from the first start tag at or after the end of
    // the one before. False, with the fatal error set, when it stopped at one it could not take
    // whole, or when each answered false.
    template <class Each> bool walk(std::string_view within, TagIndex::Name element, Each each) {
        const size_t base = offsetOf(within);
        size_t position = 0;
        std::string_view tag, content;
        for (const uint32_t start : index.within(element, base, base + within.size())) {
            const size_t at = start - base;
            if (at < position) continue;
            if (!takeElement(within, at, TagIndex::kNames[element], position, tag, content)) {
                cutOff(TagIndex::kNames[element], start);
                return false;
            }
            if (!each(tag, content)) return false;
        }
        return true;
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
