// LandXML import: the text made ready (UTF-8, no namespace prefixes), the units and the
// coordinate system read, then surfaces, COGO points, alignments and features each walked from
// the start of the text into a fresh record.
#include "core/exchange/landxml/landxml_import.h"

#include "core/host/allocation_guard.h"

#include <algorithm>
#include <cstring>

#include "core/document/text/number_scan.h"
#include "core/document/text/text.h"
#include "core/exchange/landxml/landxml_read_state.h"
#include "core/exchange/text/xml_scan.h"
#include "core/geometry/base/split_ranges.h"
#include "core/io/files/atomic_write.h"
#include "core/io/files/content_digest.h"

namespace kz {

namespace landxml {

namespace {

// Larger files are refused before they are read: the text is held whole while it is scanned.
constexpr size_t kMaxFileBytes = size_t(1) << 31;

constexpr bool isPrefixByte(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

constexpr bool endsName(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '/' || c == '>'; }

// Offset of the first c in text[from, to), or to.
size_t findByte(std::string_view text, char c, size_t from, size_t to) {
    if (from >= to) return to;
    const void* found = std::memchr(text.data() + from, c, to - from);
    return found ? size_t(static_cast<const char*>(found) - text.data()) : to;
}

// Enters a start tag whose name is s[0, n) found at offset `at` of the prepared text.
void indexName(TagIndex& index, const char* s, size_t n, size_t at) {
    const std::string_view name(s, n);
    if (name.substr(0, 8) == "Imperial" && index.imperial == std::string_view::npos) index.imperial = at;
    if (name.substr(0, 16) == "CoordinateSystem" && index.coordinateSystem == std::string_view::npos)
        index.coordinateSystem = at;
    for (int k = 0; k < TagIndex::Count; ++k)
        if (name == TagIndex::kNames[k]) {
            index.starts[k].push_back(uint32_t(at));
            return;
        }
}

// The text is indexed side by side in pieces of at least this many bytes.
constexpr size_t kBytesPerThread = size_t(1) << 22;

// Indexes the start tags whose "<" lies in s[from, to) (of n bytes) as prepareText indexes a text
// that names no prefix: nothing moves, so every tag is where it stands. False at the first name
// with a prefix, which the text must lose first.
bool indexUnprefixed(const char* s, size_t n, size_t from, size_t to, TagIndex& index) {
    for (size_t at = from; at < to;) {
        const void* found = std::memchr(s + at, '<', to - at);
        if (!found) break;
        const size_t lt = size_t(static_cast<const char*>(found) - s);
        at = lt + 1;
        size_t read = lt + 1;
        const bool closing = read < n && s[read] == '/';
        if (closing) ++read;
        size_t end = read;
        while (end < n && isPrefixByte(s[end])) ++end;
        if (end > read && end < n && s[end] == ':') return false;
        if (closing) continue;
        end = read;
        while (end < n && !endsName(s[end])) ++end;
        indexName(index, s + read, end - read, lt);
    }
    return true;
}

// The tag from `at` up to the next ">" (or the end).
std::string_view tagAt(std::string_view text, size_t at) {
    const size_t gt = text.find('>', at);
    return text.substr(at, gt == std::string_view::npos ? std::string_view::npos : gt - at + 1);
}

double unitFactor(std::string_view text, const TagIndex& index) {
    if (index.imperial == std::string_view::npos) return 1;
    return lowerAscii(tagAttribute(tagAt(text, index.imperial), "linearUnit")) == "ussurveyfoot" ? 1200.0 / 3937.0
                                                                                                 : 0.3048;
}

// The coordinate system named by an EPSG code that the program knows.
void readCoordinateSystem(std::string_view text, const TagIndex& index, LandXmlImport& out) {
    if (index.coordinateSystem == std::string_view::npos) return;
    std::string_view raw;
    if (!rawTagAttribute(tagAt(text, index.coordinateSystem), "epsgCode", raw)) return;
    const double code = leadingNumber(raw);
    if (code > 0 && code < 1e9) out.hasCrs = crsFromEpsg(int32_t(code), out.crs);
}

} // namespace

TagIndex prepareText(std::string& text) {
    const size_t n = text.size();
    // Most files name no prefix: then the pieces of the text are indexed side by side and their
    // lists joined in order. A piece that meets a prefix sends the whole text the one-pass way.
    const size_t pieces = std::max<size_t>(1, rangeCount(n, kBytesPerThread));
    std::vector<TagIndex> part(pieces);
    std::vector<uint8_t> plain(pieces, 0);
    splitRanges(pieces, 1, [&](size_t from, size_t to) {
        for (size_t c = from; c < to; ++c)
            plain[c] = indexUnprefixed(text.data(), n, n * c / pieces, n * (c + 1) / pieces, part[c]);
    });
    if (std::all_of(plain.begin(), plain.end(), [](uint8_t p) { return p != 0; })) {
        TagIndex index;
        for (int k = 0; k < TagIndex::Count; ++k) {
            size_t total = 0;
            for (const TagIndex& p : part) total += p.starts[k].size();
            index.starts[k].reserve(total);
            for (const TagIndex& p : part)
                index.starts[k].insert(index.starts[k].end(), p.starts[k].begin(), p.starts[k].end());
        }
        for (const TagIndex& p : part) {
            index.imperial = std::min(index.imperial, p.imperial);
            index.coordinateSystem = std::min(index.coordinateSystem, p.coordinateSystem);
        }
        return index;
    }
    TagIndex index;
    char* s = text.data();
    size_t read = 0, write = 0;
    while (read < n) {
        const void* found = std::memchr(s + read, '<', n - read);
        const size_t lt = found ? size_t(static_cast<const char*>(found) - s) : n;
        if (write != read) std::memmove(s + write, s + read, lt - read);
        write += lt - read;
        read = lt;
        if (read >= n) break;
        const size_t tagAt = write;
        s[write++] = '<';
        ++read;
        const bool closing = read < n && s[read] == '/';
        if (closing) {
            s[write++] = '/';
            ++read;
        }
        size_t end = read;
        while (end < n && isPrefixByte(s[end])) ++end;
        if (end > read && end < n && s[end] == ':') read = end + 1;
        if (closing) continue;
        // The name, read where it still stands; it moves down with the next copy.
        end = read;
        while (end < n && !endsName(s[end])) ++end;
        indexName(index, s + read, end - read, tagAt);
    }
    text.resize(write);
    return index;
}

bool takeElement(std::string_view text, size_t at, std::string_view name, size_t& end, std::string_view& startTag,
                 std::string_view& content) {
    const size_t n = text.size();
    const size_t gt = findByte(text, '>', at, n);
    if (gt == n) return false;
    startTag = text.substr(at, gt - at + 1);
    if (text[gt - 1] == '/') {
        content = {};
        end = gt + 1;
        return true;
    }
    // The first "</name>" after the start tag.
    for (size_t lt = findByte(text, '<', gt + 1, n); lt < n; lt = findByte(text, '<', lt + 1, n)) {
        if (lt + 2 + name.size() < n && text[lt + 1] == '/' && text.compare(lt + 2, name.size(), name) == 0 &&
            text[lt + 2 + name.size()] == '>') {
            content = text.substr(gt + 1, lt - gt - 1);
            end = lt + 3 + name.size();
            return true;
        }
    }
    return false;
}

size_t ReadState::lineOf(size_t offset) {
    offset = std::min(offset, text.size());
    if (offset < lineOffset_) {
        lineOffset_ = 0;
        line_ = 1;
    }
    line_ +=
        size_t(std::count(text.begin() + std::ptrdiff_t(lineOffset_), text.begin() + std::ptrdiff_t(offset), '\n'));
    lineOffset_ = offset;
    return line_;
}

void ReadState::skipped(const char* what, size_t offset) {
    for (Tally& t : tallies_)
        if (t.what == what) {
            ++t.count;
            return;
        }
    tallies_.push_back({what, offset, 1});
}

void ReadState::cutOff(std::string_view element, size_t offset) {
    if (!fatal.empty()) return;
    fatal = name + ":" + std::to_string(lineOf(offset)) + ": elemento " + std::string(element) +
        " sem fim (arquivo cortado ou danificado)";
}

void ReadState::finishNotes() {
    for (const Tally& t : tallies_) {
        std::string note = name + ":" + std::to_string(lineOf(t.first)) + ": " + t.what;
        if (t.count > 1) note += " (e mais " + std::to_string(t.count - 1) + ")";
        out.notes.push_back(std::move(note));
    }
}

} // namespace landxml

bool parseLandXml(const Document& doc, std::string& text, const std::string& name, LandXmlImport& out,
                  std::string& error) {
    out = LandXmlImport();
    // What the points' records keep of the file: its name and its bytes as they came.
    out.from.file = name;
    out.from.digest = contentDigest(text);
    if (!isWellFormedUtf8(text)) text = ensureUtf8(text);
    if (text.size() >= (size_t(1) << 32)) {
        error = name + ": arquivo grande demais";
        return false;
    }
    const landxml::TagIndex index = landxml::prepareText(text);
    landxml::ReadState st(text, index, name, doc, out);
    st.factor = landxml::unitFactor(text, index);
    landxml::readCoordinateSystem(text, index, out);
    if (!landxml::readSurfaces(st) || !landxml::readCogoPoints(st) || !landxml::readAlignments(st) ||
        !landxml::readFeatures(st)) {
        error = st.fatal;
        out = LandXmlImport();
        return false;
    }
    st.finishNotes();
    if (out.empty()) {
        // Boundaries of surfaces that were dropped do not count, and go with the rest.
        out = LandXmlImport();
        error = "nenhuma superficie, ponto, eixo ou feicao no LandXML";
        return false;
    }
    return true;
}

bool parseLandXmlFile(const Document& doc, const std::string& path, LandXmlImport& out, std::string& error) {
    // The text is held inside the guard: when memory runs out, it is free again before the
    // message is made, and nothing of the file is left in out.
    const bool read = readWithinMemory(
        error, [&] { return path + ": "; },
        [&] {
            std::string text;
            if (!readWholeFile(path, text, error, landxml::kMaxFileBytes)) return false;
            return parseLandXml(doc, text, path, out, error);
        });
    if (!read) out = LandXmlImport();
    return read;
}

} // namespace kz
