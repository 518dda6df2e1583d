#pragma once
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kz {

struct Document;

// Names a text of the program's quotes that the user gave (typed, read from a file: a point, a
// file's name, a record's name once it is removed), kept exactly as given wherever the text is
// shown. Given in braces ({name}) or as a list of names; it views them, so it lives no longer
// than the call it is passed to.
class QuotedNames {
public:
    QuotedNames() = default;
    QuotedNames(std::initializer_list<std::string_view> names) : names_(names) {}
    QuotedNames(const std::vector<std::string>& names) : names_(names.begin(), names.end()) {}
    const std::vector<std::string_view>& list() const { return names_; }

private:
    std::vector<std::string_view> names_;
};

// True when the text is the name of one of the drawing's own records (a layer, block, linetype,
// surface, alignment, corridor, sheet, point group, volume or a surface, point or dimension
// style): a name the user gave or may rename, shown as stored wherever it appears.
bool namesARecord(const Document& doc, std::string_view text);

// How a stored name is shown. A name the program made of its own words and looks up as stored
// ("Padrao", the default styles; "SITUACAO", the situation view; "PLANTA DO IMOVEL - ..." and
// the other sheet titles it writes; "Plato " + the platform's name, its volume) is shown with those
// words in correct Portuguese and the rest as stored; any other name exactly as stored. Ask for it
// before an AccentSuppressScope, which it honours as every accent does.
std::string shownName(std::string_view stored);

// Where the drawing's record names stand in a text, as [begin, end) byte ranges in order, not
// overlapping: each a whole name (no letter or digit touching either end) that the accent rule
// would change, so that a message quoting it shows it as shownName does. Empty when the text has
// no such name.
// `named` adds names the text quotes that the drawing may not hold: one the user typed and the
// drawing does not have, or a record's name after it was removed.
std::vector<std::pair<size_t, size_t>> recordNameSpans(const Document& doc, std::string_view text,
                                                       const QuotedNames& named = {});

} // namespace kz
