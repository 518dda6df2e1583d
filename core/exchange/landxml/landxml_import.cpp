// LandXML import: the text made ready (UTF-8, no namespace prefixes), the units and the
// coordinate system read, then surfaces, COGO points, alignments and features each walked from
// the start of the text into a fresh record.
#include "core/exchange/landxml/landxml_import.h"

#include <algorithm>
#include <cstring>

#include "core/document/text/number_scan.h"
#include "core/document/text/text.h"
#include "core/exchange/landxml/landxml_read_state.h"
#include "core/exchange/text/xml_scan.h"
#include "core/io/files/atomic_write.h"

namespace kz {

namespace landxml {

namespace {

// Larger files are refused before they are read: the text is held whole while it is scanned.
constexpr size_t kMaxFileBytes = size_t(1) << 31;

constexpr bool isPrefixByte(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// Drops the namespace prefix of every element name in place ("<lx:Surface" reads "<Surface",
// "</lx:Surface>" "</Surface>"); attribute names keep theirs. Line breaks are never removed, so
// offsets still count the same lines.
void stripPrefixes(std::string& text) {
    const size_t n = text.size();
    size_t read = 0, write = 0;
    char* s = text.data();
    while (read < n) {
        const void* found = std::memchr(s + read, '<', n - read);
        const size_t lt = found ? size_t(static_cast<const char*>(found) - s) : n;
        if (write != read) std::memmove(s + write, s + read, lt - read);
        write += lt - read;
        read = lt;
        if (read >= n) break;
        s[write++] = '<';
        ++read;
        if (read < n && s[read] == '/') {
            s[write++] = '/';
            ++read;
        }
        size_t end = read;
        while (end < n && isPrefixByte(s[end])) ++end;
        if (end > read && end < n && s[end] == ':') read = end + 1;
    }
    text.resize(write);
}

double unitFactor(std::string_view text) {
    const size_t at = text.find("<Imperial");
    if (at == std::string_view::npos) return 1;
    const size_t gt = text.find('>', at);
    const std::string_view tag = text.substr(at, gt == std::string_view::npos ? std::string_view::npos : gt - at + 1);
    return lowerAscii(tagAttribute(tag, "linearUnit")) == "ussurveyfoot" ? 1200.0 / 3937.0 : 0.3048;
}

// The coordinate system named by an EPSG code that the program knows.
void readCoordinateSystem(std::string_view text, LandXmlImport& out) {
    const size_t at = text.find("<CoordinateSystem");
    if (at == std::string_view::npos) return;
    const size_t gt = text.find('>', at);
    const std::string_view tag = text.substr(at, gt == std::string_view::npos ? std::string_view::npos : gt - at + 1);
    std::string_view raw;
    if (!rawTagAttribute(tag, "epsgCode", raw)) return;
    const double code = leadingNumber(raw);
    if (code > 0 && code < 1e9) out.hasCrs = crsFromEpsg(int32_t(code), out.crs);
}

} // namespace

size_t ReadState::lineOf(size_t offset) {
    offset = std::min(offset, text.size());
    if (offset < lineOffset_) {
        lineOffset_ = 0;
        line_ = 1;
    }
    line_ += size_t(std::count(text.begin() + std::ptrdiff_t(lineOffset_), text.begin() + std::ptrdiff_t(offset), '\n'));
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
    if (!isWellFormedUtf8(text)) text = ensureUtf8(text);
    landxml::stripPrefixes(text);
    landxml::ReadState st(text, name, doc, out);
    st.factor = landxml::unitFactor(text);
    landxml::readCoordinateSystem(text, out);
    if (!landxml::readSurfaces(st) || !landxml::readCogoPoints(st) || !landxml::readAlignments(st) ||
        !landxml::readFeatures(st)) {
        error = st.fatal;
        out = LandXmlImport();
        return false;
    }
    st.finishNotes();
    if (out.empty()) {
        error = "nenhuma superficie, ponto, eixo ou feicao no LandXML";
        return false;
    }
    return true;
}

bool parseLandXmlFile(const Document& doc, const std::string& path, LandXmlImport& out, std::string& error) {
    std::string text;
    if (!readWholeFile(path, text, error, landxml::kMaxFileBytes)) return false;
    return parseLandXml(doc, text, path, out, error);
}

} // namespace kz
