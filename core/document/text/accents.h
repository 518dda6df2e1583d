#pragma once
#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "core/host/process_state.h"

// Restoring Portuguese accents in interface texts that are written without them
// ("Nova area" -> "Nova área"): a word table first, then suffix rules ("funcao" -> "função").
namespace kz {

// Keeps accentuate off for user-made texts while it lives.
struct AccentSuppressScope {
    AccentSuppressScope() { ++processState().accentSuppressDepth; }
    ~AccentSuppressScope() { --processState().accentSuppressDepth; }
    AccentSuppressScope(const AccentSuppressScope&) = delete;
    AccentSuppressScope& operator=(const AccentSuppressScope&) = delete;
};

// One word with its accents restored, or unchanged. A lower-case word, one with just its first
// letter upper-case ("Area" -> "Área") and an all-capital word of three letters or more
// ("DESCRICAO" -> "DESCRIÇÃO") are changed, keeping their case; a mixed-case word, a two-capital
// abbreviation ("PE", "SO") and a name the kept-word test knows (a command name) are not.
std::string accentWord(std::string_view word);

// The test for all-capital words that are names and must be shown as they are (command names and
// their aliases, which the user types): installed once by the layer that knows them.
using AccentKeptWordTest = bool (*)(std::string_view upperWord);
void setAccentKeptWords(AccentKeptWordTest test);

// The text with accents restored word by word. Words touching "_", a digit or a non-ASCII byte
// are left alone ("camada_area", "area2"). Results are cached (safe from any thread).
std::string accentuate(const std::string& text);

// accentuate with every word a word, command names and aliases too: for the program's own words
// in a name it made ("SITUACAO", an alias, in its situation view's name).
std::string accentuateEveryWord(const std::string& text);

// The program's words of `pattern` in correct Portuguese with each "{}" in it taking, in order, the
// next of `names` exactly as given: a file, layer, point, style or alignment name the user wrote is
// put in after the words are accented, never passed through the accents ("NIVELAMENTO GEOMETRICO -
// {}" with "nivel": "NIVELAMENTO GEOMÉTRICO - nivel"). A "{}" left without a name stays as it is.
std::string accentuateAround(std::string_view pattern, std::initializer_list<std::string_view> names);

// A text the program writes, as it is shown: its own words in correct Portuguese and the names it
// quotes exactly as given. Made from the program's words alone ("QUADRO DE AREAS", accented whole)
// or from a pattern and the names its "{}" take (accentuateAround); a writer that takes one never
// accents it again.
class OwnText {
public:
    OwnText(const char* words) : OwnText(std::string(words)) {}
    OwnText(const std::string& words) : words_(words), shown_(accentuate(words)) {}
    OwnText(std::string_view pattern, std::initializer_list<std::string_view> names);
    // As shown: the program's words accented, the names as given.
    const std::string& shown() const { return shown_; }
    // As written, nothing accented: for a record's name made of it (a table's group).
    const std::string& words() const { return words_; }

private:
    std::string words_, shown_;
};

// Each of the program's texts as an OwnText (a table's headers kept in a list).
std::vector<OwnText> ownTexts(const std::vector<std::string>& words);

// Entries in the accentuation cache; it is emptied once it holds more than 20000.
size_t accentCacheSize();

namespace detail {
struct AccentEntry {
    const char* plain;
    const char* accented;
};
// The word table, plain lower-case ASCII word -> accented UTF-8 word.
extern const AccentEntry kAccentWords[];
extern const size_t kAccentWordCount;
} // namespace detail

} // namespace kz
