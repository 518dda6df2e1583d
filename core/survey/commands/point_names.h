#pragma once
#include <cstdint>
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
    std::string digest;   // contentDigest of its bytes; empty when not taken
    std::string observed; // a field book's observedIdentity; empty for another kind of file
    std::vector<uint64_t> sights; // a field book's observationDigests
};

// What of its description a point no file recorded answers to, beside its number.
enum class DescriptionName {
    FirstWord, // the first word (a renumbered point keeps its name there: "5 poste")
    Whole,     // the whole description
};

// The names the drawing's points answer to. A point a file recorded answers to the name that
// file gave it and to nothing else: never to its number, which may be the free one it was
// given, nor to a description the user may have rewritten. A point no file recorded (typed,
// drawn by a command, a copy the user made, or from a drawing saved before points kept their
// source) answers to its number in decimal and to its description (rule); a point a file
// recorded without a name (a point file's name that is no number) to its description alone.
// A name may be answered by several points, of several kinds (another file's record, a typed
// number, a pasted copy's description): all of them answer, and no rule picks one; a command
// that needs one asks (candidateQuestion, point_question.h).
class DrawingNames {
public:
    // leaveOut, when given, names points that answer to nothing (the points of the book being
    // read, say), by their place in doc.points.
    DrawingNames(const Document& doc, DescriptionName rule, const std::vector<bool>* leaveOut = nullptr);

    // The points answering to the name: those whose record gives it, then the others, each in
    // drawing order; empty when none does.
    std::vector<const CogoPoint*> named(const std::string& name) const;
    // The first of them, or null.
    const CogoPoint* first(const std::string& name) const;
    // Calls f with each of them in that order, without a list of its own (a drawing of millions
    // of names asks this of each).
    template <class F> void each(const std::string& name, F&& f) const {
        for (const auto* names : {&recorded_, &other_}) {
            const auto at = names->find(name);
            if (at == names->end()) continue;
            for (int32_t e = at->second.first; e >= 0; e = entries_[size_t(e)].next) f(entries_[size_t(e)].point);
        }
    }
    // True when some point's record gives the name.
    bool recorded(const std::string& name) const { return recorded_.count(name) != 0; }
    // True when the point answers to the name through its record (else by number or description).
    static bool byRecord(const Document& doc, const CogoPoint& point, const std::string& name);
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
