#pragma once
#include <string>
#include <unordered_map>
#include <vector>

#include "core/document/model/document.h"

// How a name a field book, a levelling notebook or a point list gives meets the drawing's COGO
// points: through the record of the file that drew each point first (point_source.h), and by a
// number or a description only for points no file recorded.
namespace kz::survey {

// A file a survey command reads, as the records of the points it draws name it.
struct SourceFile {
    std::string path;
    std::string digest; // contentDigest of its bytes; empty when not taken
};

// Which points a file drew: those whose source is the file (isSourceFile: the same path, or the
// same bytes elsewhere), each of the drawing's sources compared with the file once.
class FileSources {
public:
    FileSources(const Document& doc, const SourceFile& file);
    bool drew(const CogoPoint& point) const {
        return point.source >= 1 && size_t(point.source) < is_.size() && is_[size_t(point.source)];
    }

private:
    std::vector<bool> is_; // by source, from 1
};

// The drawing's points that file drew, by the name its record gave each (the first in drawing
// order of a name). Pointers into doc.points, valid until the points change.
std::unordered_map<std::string, const CogoPoint*> pointsDrawnBy(const Document& doc, const SourceFile& file);

// What of its description a point no file recorded answers to, beside its number.
enum class DescriptionName {
    FirstWord, // the first word (a renumbered point keeps its name there: "5 poste")
    Whole,     // the whole description
};

// The names the drawing's points answer to. A point a file recorded answers to the name that
// file gave it and to nothing else: never to its number, which may be the free one it was
// given, nor to a description the user may have rewritten. A point no file recorded (typed,
// drawn by a command, from an import that keeps no record, or from a drawing saved before
// points kept their source) answers to its number in decimal and to its description (rule); a
// point a file recorded without a name (a point file's name that is no number) to its
// description alone.
// A name some point's record gives is answered by those points only.
class DrawingNames {
public:
    // leaveOut, when given, names points that answer to nothing (the points of the book being
    // read, say), by their place in doc.points.
    DrawingNames(const Document& doc, DescriptionName rule, const std::vector<bool>* leaveOut = nullptr);

    // The points answering to the name, in drawing order; empty when none does.
    std::vector<const CogoPoint*> named(const std::string& name) const;
    // The first of them, or null.
    const CogoPoint* first(const std::string& name) const;
    // True when the points answering to the name are those whose record gives it.
    bool recorded(const std::string& name) const { return recorded_.count(name) != 0; }
    // Every name some point answers to, each once: the recorded names first, then the others,
    // in the drawing order of the point each was first met on.
    const std::vector<const std::string*>& names() const { return order_; }

private:
    struct Entry {
        const CogoPoint* point;
        int32_t next; // the next entry of the same name, -1 none
    };
    struct Chain {
        int32_t first = -1, last = -1;
    };
    // One chain of entries per name, without a list of its own for the many names of one point.
    std::unordered_map<std::string, Chain> recorded_, other_;
    std::vector<Entry> entries_;
    std::vector<const std::string*> order_; // keys of the maps, which stay where they are
};

} // namespace kz::survey
