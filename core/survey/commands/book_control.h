#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "core/document/model/document.h"
#include "core/document/text/line_kind.h"
#include "core/survey/commands/point_names.h"
#include "core/survey/commands/survey_steps.h"
#include "core/survey/fieldbook/field_book.h"
#include "core/survey/traverse/traverse.h"

// How a field book read meets the drawing's COGO points (CADERNETA, RELPOLIGONAL): which of them
// are its control, which its own earlier drawing, which of its points stand in the drawing
// already. Nothing of it is told by a number shared or a place within millimetres. The points
// the book drew are known by their records (point_source.h: the book by what it observed,
// wherever its file lies); the control by the names the drawing's points answer to
// (DrawingNames); where the drawing cannot tell two readings apart, the command asks
// (PointQuestion) and says what it took.
namespace kz::survey {

class BookControl {
public:
    // What to ask first about the book read from `file` (file.observed and file.sights: what
    // it observed), none when the drawing tells all. In this order, each once the one before
    // is answered (askMore):
    //  - of each file that drew points of the drawing and may or may not be this book (a book
    //    that observed some of what this one did: this one edited since; a file recorded before
    //    books were known by their observations, read from this path when it held other bytes),
    //    whether it is this book: a question naming the file, how many observations the two
    //    share and the points it drew;
    //  - where points of a drawing saved before points kept their source answer to names the
    //    book itself places (every name but its start: the first station and the backsight it
    //    is oriented on), whether they are its earlier drawing (neither control nor drawn again)
    //    or points of another origin: a question naming them, their numbers and how far each
    //    stands from where the book puts it from its start (options: the traverse's);
    //  - for each name the traverse takes control under (its start, a backsight other than the
    //    previous station, its last station and the point its closing sight would aim at) that
    //    more than one point answers to, the book's own drawing of that name included, which
    //    point the name means.
    // A book that observed what this one did, exactly, is this one, whatever its path or bytes;
    // a book that observed nothing of it is another book; neither is asked about.
    void begin(const Document& doc, const FieldBook& book, const SourceFile& file, const TraverseOptions& options);
    std::vector<PointQuestion>& questions() { return questions_; }
    // Once every question is answered: true when the answers call for more, added to
    // questions().
    bool askMore(const Document& doc, const FieldBook& book);
    // Appends the drawing's control to the book as known points (fromDrawing: the point the
    // user chose for each name asked, the one point of a name no question was needed for; a
    // name several points answer to unasked gives none), then marks the closing sight again
    // (markClosingSight), so that a sight of control the drawing holds closes the traverse.
    // Returns what to tell: the drawing points the traverse is fixed and checked on and where
    // each came from, and the points left out that would have closed the traverse on itself;
    // empty when there is none of them. With kinds, the kind of each line: the control taken is
    // plain, the points left out warn.
    std::vector<std::string> apply(const Document& doc, FieldBook& book, std::vector<LineKind>* kinds = nullptr);
    // For each station and then each side shot of the result, whether the drawing holds it
    // already (else it is to be drawn): the point this book drew under that name,
    // wherever the user moved it since; the drawing's control the traverse starts from or
    // closes on; its earlier drawing's point of that name (answered so); the point of a name
    // the book gives the coordinates of that one drawing point answers to. A point of another
    // job that shares a name or stands next to it is no reason to leave one out. said receives
    // why those left out were left out, with what was measured.
    std::vector<bool> holding(const Document& doc, const FieldBook& book, const TraverseResult& r,
                              std::vector<std::string>& said) const;
    // Records what the user said, as the book draws: the points of a file said to be this book
    // (edited since), and the points of a drawing saved before that are its earlier drawing (one
    // point answering to a name the book places), become this book's points under those names,
    // so that no later reading asks again. The number of points recorded.
    size_t recordAnswers(Document& doc, const FieldBook& book) const;

private:
    // A name asked about: the question, and the point (its place in doc.points) each option
    // means; kNone for the book's own drawing, which is no control.
    struct AskedName {
        std::string name;
        size_t question = 0;
        std::vector<size_t> points;
    };
    static constexpr size_t kNone = size_t(-1);
    // What the drawing holds of the book's names (its own points, the others by the names they
    // answer to), read once for all the steps of one reading.
    struct Drawing;
    const Drawing& drawingOf(const Document& doc, const FieldBook& book) const;

    // Adds the questions of the next stage that has any; false when none is left.
    bool advance(const Document& doc, const FieldBook& book);
    void askWhichBook(const Document& doc);
    void askEarlierDrawing(const Document& doc, const FieldBook& book);
    void askNames(const Document& doc, const FieldBook& book);
    // By source (from 1): whether the drawing's points of that source are this book's own.
    std::vector<bool> ownSources(const Document& doc) const;
    bool earlierDrawing() const;
    // A point whose reading the user was to be asked and a run that cannot be asked settled by
    // rule: the source that may be this book, the drawing saved before (but at the start, where
    // any point of the name is control): neither control nor this book's.
    bool unconfirmed(const CogoPoint& p, const std::string& name, const std::unordered_set<std::string>& start) const;

    SourceFile file_;
    TraverseOptions options_;
    std::vector<PointQuestion> questions_;
    int stage_ = 0;
    std::vector<std::pair<int32_t, size_t>> maybe_; // a source that may be this book, its question
    int32_t earlierQuestion_ = -1; // the question whether old points are the earlier drawing
    std::vector<AskedName> asked_;
    size_t pointCount_ = 0; // doc.points.size() when the places below were taken
    std::unordered_map<std::string, size_t> control_; // name -> the drawing point taken as its control
    mutable std::shared_ptr<const Drawing> drawing_;
};

} // namespace kz::survey
