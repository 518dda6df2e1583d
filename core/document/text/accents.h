#pragma once
#include <cstddef>
#include <string>
#include <string_view>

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

// One word with its accents restored, or unchanged. Only a lower-case word, or one with just
// its first letter upper-case, is changed; the capital is kept ("Area" -> "Área").
std::string accentWord(std::string_view word);

// The text with accents restored word by word. Words touching "_", a digit or a non-ASCII byte
// are left alone ("camada_area", "area2"). Results are cached (safe from any thread).
std::string accentuate(const std::string& text);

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
