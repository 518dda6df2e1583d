#include "core/io/styles/style_file.h"

#include <map>

#include "core/host/allocation_guard.h"
#include "core/io/files/atomic_write.h"
#include "core/io/native/kzd_settings.h"
#include "core/io/native/kzd_styles.h"
#include "core/io/native/kzd_writer.h"

namespace kz {

namespace {

constexpr std::string_view kStyleTag = "KZD-STYLES";
constexpr size_t kMaxStyleFileBytes = size_t(64) << 20;

// The next line of text from pos, without its LF and one CR before it; false at the end.
bool nextLine(std::string_view text, size_t& pos, std::string_view& line) {
    if (pos >= text.size()) return false;
    size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    line = text.substr(pos, end - pos);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    pos = end + 1;
    return true;
}

// Overwrites the style of that name, or appends it.
template <class Style> void mergeByName(std::vector<Style>& styles, std::map<std::string, size_t>& index, Style style) {
    auto [at, added] = index.try_emplace(style.name, styles.size());
    if (added) styles.push_back(std::move(style));
    else styles[at->second] = std::move(style);
}

} // namespace

std::string styleFileText(const Document& doc) {
    std::string text = std::string(kStyleTag) + "|1\n";
    for (const SurfaceStyle& s : doc.surfaceStyles) {
        text += formatStyleRecord(s);
        text += '\n';
    }
    for (const PointStyle& s : doc.pointStyles) {
        text += formatPointStyleRecord(s);
        text += '\n';
    }
    // The native LEGEND record, with the native field escaping of its title.
    KzdWriter w;
    writeLegend(doc, w);
    text += w.buf;
    return text;
}

bool writeStyleFile(const Document& doc, const std::string& path, std::string& error) {
    return writeFileAtomically(path, styleFileText(doc), error);
}

int32_t readStyleText(Document& doc, std::string_view text, std::string& error) {
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    size_t pos = 0;
    std::string_view line;
    if (!nextLine(text, pos, line) || line.substr(0, kStyleTag.size()) != kStyleTag) {
        error = "arquivo de estilos invalido";
        return -1;
    }
    // Merged into copies of the tables, so that running out of memory on the way leaves the
    // drawing's styles as they were.
    std::vector<SurfaceStyle> surfaceStyles;
    std::vector<PointStyle> pointStyles;
    int32_t count = 0;
    const bool merged = readWithinMemory(
        error, [] { return std::string("arquivo de estilos: "); },
        [&] {
            surfaceStyles = doc.surfaceStyles;
            pointStyles = doc.pointStyles;
            // Names to indices, so that a file of many styles merges in n log n; the first style
            // of a name is the one the drawing's own lookups find.
            std::map<std::string, size_t> surfaceIndex, pointIndex;
            for (size_t i = surfaceStyles.size(); i-- > 0;) surfaceIndex[surfaceStyles[i].name] = i;
            for (size_t i = pointStyles.size(); i-- > 0;) pointIndex[pointStyles[i].name] = i;
            while (nextLine(text, pos, line)) {
                SurfaceStyle surfaceStyle;
                if (parseStyleRecord(line, surfaceStyle)) {
                    mergeByName(surfaceStyles, surfaceIndex, std::move(surfaceStyle));
                    ++count;
                    continue;
                }
                PointStyle pointStyle;
                if (parsePointStyleRecord(line, pointStyle)) {
                    mergeByName(pointStyles, pointIndex, std::move(pointStyle));
                    ++count;
                }
            }
            return true;
        });
    if (!merged) return -1;
    doc.surfaceStyles.swap(surfaceStyles);
    doc.pointStyles.swap(pointStyles);
    // Contours are rebuilt in place; a surface whose contours run out of memory is left without.
    std::string lost;
    for (Surface& s : doc.surfaces) {
        doc.applySurfaceStyle(s);
        readWithinMemory(lost, [] { return std::string(); }, [&] { return s.buildContours(); });
    }
    return count;
}

int32_t readStyleFile(Document& doc, const std::string& path, std::string& error) {
    std::string bytes;
    if (!readWholeFile(path, bytes, error, kMaxStyleFileBytes)) return -1;
    return readStyleText(doc, bytes, error);
}

} // namespace kz
