/*
 * Words where a point came from for messages, building the longer text from the shorter one and
 * naming the file through one shared function. That function gives the bare file name unless
 * another file known to the drawing or to the message could be mistaken for it.
 */
#include "core/document/model/point_origin_text.h"

#include "core/document/model/document.h"
#include "core/io/files/file_name.h"
#include "core/io/files/same_path.h"

namespace kz {

namespace {

std::string lowerAscii(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return text;
}

} // namespace

std::string sourceFileText(const Document& doc, const std::string& file, const std::vector<std::string>& beside) {
    const std::string name = fileNameOf(file);
    const std::string key = lowerAscii(name);
    const auto confused = [&](const std::string& other) {
        // The samePath test keeps the file's own entry among the sources from forcing the long
        // form. For a/obra.csv, a source b/OBRA.csv does force it, as the two names differ only in
        // letter case.
        return !other.empty() && lowerAscii(fileNameOf(other)) == key && !samePath(other, file);
    };
    for (const auto& source : doc.pointSources)
        if (source && confused(source->file)) return file;
    for (const std::string& other : beside)
        if (confused(other)) return file;
    return name;
}

std::string pointOriginText(const Document& doc, const CogoPoint& point, const std::vector<std::string>& beside,
                            const std::string& asName) {
    if (const PointSource* source = sourceOf(doc, point)) {
        const std::string name = recordName(doc, point);
        return (name.empty() || name == asName ? "" : name + " ") + "de " + sourceFileText(doc, source->file, beside);
    }
    return point.source == kSourceUnknown ? "origem não registrada" : "sem arquivo de origem";
}

std::string pointAndOriginText(const Document& doc, const CogoPoint& point, const std::vector<std::string>& beside,
                               const std::string& asName) {
    return "ponto " + std::to_string(point.number) + ", " + pointOriginText(doc, point, beside, asName);
}

} // namespace kz
