#include "core/document/text/accents.h"

#include "core/document/text/text.h"
#include "core/host/process_state.h"

#include <initializer_list>
#include <mutex>
#include <unordered_map>

namespace kz {

namespace {

struct SuffixRule {
    std::string_view suffix;
    std::string_view replacement;
    size_t minLength; // bytes of the whole word
};

// Tried in this order; the first that fits wins.
constexpr SuffixRule kSuffixRules[] = {
    {"coes", "ções", 5},     {"cao", "ção", 4},     {"oes", "ões", 5},       {"ao", "ão", 4},
    {"encias", "ências", 7}, {"encia", "ência", 6}, {"ancias", "âncias", 7}, {"ancia", "ância", 6},
    {"iveis", "íveis", 6},   {"aveis", "áveis", 6}, {"ivel", "ível", 5},     {"avel", "ável", 5},
};

// Words the suffix rules must not touch ("ao" is a contraction, "leao" has no accent to restore).
constexpr std::string_view kSuffixExempt[] = {"ao", "aos", "dao", "leao"};

constexpr size_t kCacheLimit = 20000;
// Leads the cache key of a text accented with every word a word; no interface text begins so.
const std::string kEveryWordMark = "\x01";

using WordMap = std::unordered_map<std::string_view, std::string_view>;

const WordMap& wordTable() {
    static const WordMap table = [] {
        WordMap m;
        m.reserve(detail::kAccentWordCount);
        for (size_t i = 0; i < detail::kAccentWordCount; ++i)
            m.emplace(detail::kAccentWords[i].plain, detail::kAccentWords[i].accented);
        return m;
    }();
    return table;
}

struct AccentCache {
    std::mutex mutex;
    std::unordered_map<std::string, std::string> map;
    AccentCache() { map.max_load_factor(1.0f); }
};

// A memo of a pure function of the built-in table, not program state: a process reset need not
// drop it.
AccentCache& accentCache() {
    static AccentCache cache;
    return cache;
}

constexpr bool isLower(char c) { return c >= 'a' && c <= 'z'; }
constexpr bool isUpper(char c) { return c >= 'A' && c <= 'Z'; }
constexpr bool isLetter(char c) { return isLower(c) || isUpper(c); }

// Installed once at start-up, before any text is drawn; read only afterwards.
AccentKeptWordTest keptWordTest = nullptr;
constexpr bool isHigh(char c) { return static_cast<unsigned char>(c) >= 0x80; }
// A neighbour that makes a letter run part of an identifier or a non-ASCII word.
constexpr bool bindsWord(char c) { return c == '_' || (c >= '0' && c <= '9') || isHigh(c); }

constexpr bool isBlank(char c) { return c == ' ' || c == '\t'; }
constexpr bool isAlnum(char c) { return isLetter(c) || (c >= '0' && c <= '9'); }

// A path or a file name among the words of a message ("C:\obras\plato.kzd", "/home/obras/x",
// "C:/obras/x", "plato.kzd"): a folder separator "\", a leading "/", a drive and its "/", or a dot
// between a name and its extension. It is the user's, shown as stored, never an interface word.
bool namesAFile(std::string_view token) {
    if (token.find('\\') != std::string_view::npos || token.front() == '/') return true;
    if (token.size() >= 3 && isLetter(token[0]) && token[1] == ':' && token[2] == '/') return true;
    for (size_t k = 1; k + 1 < token.size(); ++k)
        if (token[k] == '.' && (isAlnum(token[k - 1]) || token[k - 1] == '_' || isHigh(token[k - 1])) &&
            isAlnum(token[k + 1]))
            return true;
    return false;
}

bool endsWith(std::string_view s, std::string_view suffix) {
    return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}

// Whether the word at `at` follows "nao" and one blank. A lone "e" is "and" almost everywhere,
// and so is left alone; after "nao" it can only be the verb ("nao e um numero": "não é").
bool afterNegation(std::string_view t, size_t at) {
    if (at < 4 || t[at - 1] != ' ') return false;
    std::string word(t.substr(at - 4, 3));
    for (char& c : word)
        if (isUpper(c)) c = char(c - 'A' + 'a');
    return word == "nao" && (at == 4 || !isLetter(t[at - 5])) && (at + 1 >= t.size() || !isLetter(t[at + 1]));
}

// keepNames: an all-capital word the kept-word test knows stays as it is (a command name in a
// sentence); false inside a title of capitals, where every word is a word.
std::string accentWordIn(std::string_view w, bool keepNames) {
    if (w.size() < 2) return std::string(w);
    bool allUpper = true, restLower = true;
    for (size_t i = 0; i < w.size(); ++i) {
        allUpper = allUpper && isUpper(w[i]);
        if (i > 0) restLower = restLower && isLower(w[i]);
    }
    if (allUpper && (w.size() < 3 || (keepNames && keptWordTest && keptWordTest(w)))) return std::string(w);
    if (!allUpper && !restLower) return std::string(w);

    std::string key(w);
    for (char& c : key)
        if (isUpper(c)) c = char(c - 'A' + 'a');
    const bool capital = isUpper(w[0]) && !allUpper;

    std::string candidate;
    const WordMap& table = wordTable();
    if (auto it = table.find(key); it != table.end()) {
        candidate = it->second;
    } else {
        for (std::string_view ex : kSuffixExempt)
            if (key == ex) return std::string(w);
        bool applied = false;
        for (const SuffixRule& r : kSuffixRules) {
            if (r.minLength <= key.size() && endsWith(key, r.suffix)) {
                candidate = key.substr(0, key.size() - r.suffix.size());
                candidate += r.replacement;
                applied = true;
                break;
            }
        }
        if (!applied) return std::string(w);
    }

    if (allUpper) return upperUtf8(candidate);
    if (capital && !candidate.empty()) {
        const size_t firstLen = (isHigh(candidate[0]) && candidate.size() >= 2) ? 2 : 1;
        candidate.replace(0, firstLen, upperUtf8(candidate.substr(0, firstLen)));
    }
    return candidate;
}

// A title of capitals: no lower-case letter, and a word that is not a command name or alias
// ("AREA TOTAL DO LOTE", "NIVEL DA ÁGUA"). A text of command names alone ("AREA", "AREA (AA)")
// is no title: it names the commands.
bool titleOfCapitals(std::string_view t) {
    bool plainWord = false;
    for (size_t i = 0; i < t.size();) {
        if (isLower(t[i])) return false;
        if (!isUpper(t[i]) && !isHigh(t[i])) {
            ++i;
            continue;
        }
        size_t e = i;
        bool high = false;
        while (e < t.size() && (isLetter(t[e]) || isHigh(t[e]))) {
            if (isLower(t[e])) return false;
            high = high || isHigh(t[e]);
            ++e;
        }
        const std::string_view word = t.substr(i, e - i);
        if (word.size() >= 2 && (high || !keptWordTest || !keptWordTest(word))) plainWord = true;
        i = e;
    }
    return plainWord;
}

// A word whose accent hangs on its neighbours: "copia" is the noun "cópia" after a determiner
// or before what qualifies it ("a copia", "copia de recuperacao", "copia paralela") and the verb
// elsewhere ("copia o ativo", "Copia os valores"); "esta" is the verb "está" after "nao", "ja" or
// "como" and before where or how something is ("esta no PTL", "esta fora", "esta selecionado"),
// and the demonstrative before a noun ("esta camada", "para esta").
struct ContextWord {
    std::string_view plain, accented;
    std::initializer_list<std::string_view> before, after;
};
const ContextWord kContextWords[] = {
    {"copia",
     "cópia",
     {"a", "uma", "da", "na", "sua", "nova", "esta", "cada", "outra"},
     {"de", "do", "da", "dos", "das", "deste", "desta", "na", "no", "em", "paralela", "preenchida", "gravada"}},
    {"esta",
     "está",
     {"nao", "ja", "como"},
     {"em", "no", "na", "nos", "nas", "num", "numa", "fora", "dentro", "sobre", "sem", "com", "sendo", "aberto",
      "aberta", "vazio", "vazia", "ativo", "ativa", "pronto", "pronta", "visivel", "selecionado", "selecionada",
      "ligado", "ligada", "desligado", "desligada", "bloqueado", "bloqueada", "travado", "travada"}},
};

std::string lowerAscii(std::string_view w) {
    std::string s(w);
    for (char& c : s)
        if (isUpper(c)) c = char(c - 'A' + 'a');
    return s;
}

// The letter word ending just before `at` (skipping one run of blanks) or starting just after it.
std::string neighbourWord(std::string_view t, size_t at, bool before) {
    size_t i = at;
    if (before) {
        while (i > 0 && isBlank(t[i - 1])) --i;
        size_t b = i;
        while (b > 0 && isLetter(t[b - 1])) --b;
        return lowerAscii(t.substr(b, i - b));
    }
    while (i < t.size() && isBlank(t[i])) ++i;
    size_t e = i;
    while (e < t.size() && isLetter(t[e])) ++e;
    return lowerAscii(t.substr(i, e - i));
}

// The accented form a context word takes at [i, e) of t, or empty when it is none or the verb.
std::string contextAccent(std::string_view t, size_t i, size_t e, bool keepNames) {
    const std::string_view word = t.substr(i, e - i);
    if (keepNames && keptWordTest && word.size() > 1 && isUpper(word[1]) && keptWordTest(word)) return {};
    const std::string key = lowerAscii(word);
    for (const ContextWord& w : kContextWords) {
        if (key != w.plain) continue;
        const std::string previous = neighbourWord(t, i, true), next = neighbourWord(t, e, false);
        bool noun = false;
        for (std::string_view b : w.before) noun = noun || previous == b;
        for (std::string_view a : w.after) noun = noun || next == a;
        if (!noun) return {};
        std::string out(w.accented);
        if (isUpper(t[i])) out = upperUtf8(out.substr(0, isHigh(out[0]) ? 2 : 1)) + out.substr(isHigh(out[0]) ? 2 : 1);
        if (e - i > 1 && isUpper(t[i + 1])) out = upperUtf8(out);
        return out;
    }
    return {};
}

// "ha" at [i, i + 2) of t is the hectare where the text says a unit: after a number ("12 ha",
// "12,5 ha"), named as one ("A em ha", "m3 por ha", "(ha)", "m3/ha"); elsewhere it is the verb
// ("Nao ha superficie", "Ha copias"), which always takes its accent.
bool namesHectare(std::string_view t, size_t i) {
    const size_t e = i + 2;
    if ((i > 0 && (t[i - 1] == '(' || t[i - 1] == '/')) || (e < t.size() && (t[e] == ')' || t[e] == '/'))) return true;
    size_t b = i;
    while (b > 0 && isBlank(t[b - 1])) --b;
    if (b > 0 && t[b - 1] >= '0' && t[b - 1] <= '9') return true;
    const std::string previous = neighbourWord(t, i, true);
    return previous == "em" || previous == "por";
}

} // namespace

std::string accentWord(std::string_view w) { return accentWordIn(w, true); }

namespace {

// everyWord: no word is kept as a command name (the program's own words of a name it made).
std::string accentuateText(const std::string& t, bool everyWord) {
    if (!processState().accentsEnabled || processState().accentSuppressDepth >= 1 || t.empty()) return t;
    bool anyLetter = false;
    for (char c : t)
        if (isLetter(c)) {
            anyLetter = true;
            break;
        }
    if (!anyLetter) return t;

    AccentCache& cache = accentCache();
    {
        std::lock_guard<std::mutex> lock(cache.mutex);
        if (auto it = cache.map.find(everyWord ? kEveryWordMark + t : t); it != cache.map.end()) return it->second;
    }

    std::string out;
    out.reserve(t.size() + 8);
    const size_t n = t.size();
    const bool keepNames = !everyWord && !titleOfCapitals(t);
    size_t i = 0;
    while (i < n) {
        const char c = t[i];
        if ((i == 0 || isBlank(t[i - 1])) && !isBlank(c)) {
            size_t e = i;
            while (e < n && !isBlank(t[e])) ++e;
            const std::string_view token(t.data() + i, e - i);
            if (namesAFile(token)) {
                out += token;
                i = e;
                continue;
            }
        }
        if (isLetter(c)) {
            size_t e = i + 1;
            while (e < n && isLetter(t[e])) ++e;
            const std::string_view run(t.data() + i, e - i);
            const bool bound = (i > 0 && bindsWord(t[i - 1])) || (e < n && bindsWord(t[e]));
            // The plural ending after a word in -ção: "seção(oes)" -> "seção(ões)".
            const bool pluralMark = i > 0 && t[i - 1] == '(' && e < n && t[e] == ')';
            if (bound) out += run;
            else if (afterNegation(t, i) && (run == "e" || run == "E")) out += run == "e" ? "é" : "É";
            else if (pluralMark && run == "oes") out += "ões";
            else if (pluralMark && run == "OES") out += "ÕES";
            else if ((run == "ha" || run == "Ha" || (run == "HA" && !(keepNames && keptWordTest && keptWordTest(run)))) &&
                     !namesHectare(t, i))
                out += run == "ha" ? "há" : run == "Ha" ? "Há" : "HÁ";
            else if (std::string context = contextAccent(t, i, e, keepNames); !context.empty()) out += context;
            else out += accentWordIn(run, keepNames);
            i = e;
        } else if (isHigh(c)) {
            out += c;
            ++i;
            while (i < n && (static_cast<unsigned char>(t[i]) & 0xC0) == 0x80) out += t[i++];
        } else {
            out += c;
            ++i;
        }
    }

    {
        std::lock_guard<std::mutex> lock(cache.mutex);
        if (cache.map.size() > kCacheLimit) cache.map.clear();
        cache.map.insert_or_assign(everyWord ? kEveryWordMark + t : t, out);
    }
    return out;
}

} // namespace

std::string accentuate(const std::string& t) { return accentuateText(t, false); }

std::string accentuateEveryWord(const std::string& t) { return accentuateText(t, true); }

namespace {

// `words` with each "{}" taking, in order, the next of `names`.
std::string withNames(const std::string& words, std::initializer_list<std::string_view> names) {
    std::string out;
    out.reserve(words.size() + 16);
    const std::string_view* name = names.begin();
    size_t at = 0;
    for (size_t slot = words.find("{}"); slot != std::string::npos && name != names.end();
         slot = words.find("{}", at)) {
        out.append(words, at, slot - at);
        out += *name++;
        at = slot + 2;
    }
    out.append(words, at, std::string::npos);
    return out;
}

} // namespace

std::string accentuateAround(std::string_view pattern, std::initializer_list<std::string_view> names) {
    return withNames(accentuate(std::string(pattern)), names);
}

OwnText::OwnText(std::string_view pattern, std::initializer_list<std::string_view> names)
    : words_(withNames(std::string(pattern), names)), shown_(accentuateAround(pattern, names)) {}

std::vector<OwnText> ownTexts(const std::vector<std::string>& words) {
    return std::vector<OwnText>(words.begin(), words.end());
}

void setAccentKeptWords(AccentKeptWordTest test) {
    keptWordTest = test;
    std::lock_guard<std::mutex> lock(accentCache().mutex);
    accentCache().map.clear(); // texts cached before knew no kept words
}

size_t accentCacheSize() {
    AccentCache& cache = accentCache();
    std::lock_guard<std::mutex> lock(cache.mutex);
    return cache.map.size();
}

} // namespace kz
