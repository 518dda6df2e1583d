#include <map>

#include "core/commands/api/command_catalog.h"
#include "core/document/text/text.h"
#include "core/host/process_state.h"

namespace kz {

namespace {

// Filled from the "aliases" setting; read and written on the UI thread only.
std::map<std::string, std::string>& userAliasMap() { return processState().userAliases; }

std::string& userAliasSource() { return processState().userAliasText; }

bool hasAliasWord(std::string_view list, std::string_view word) {
    size_t i = 0;
    while (i < list.size()) {
        size_t j = list.find(' ', i);
        if (j == std::string_view::npos) j = list.size();
        if (list.substr(i, j - i) == word) return true;
        i = j + 1;
    }
    return false;
}

std::string resolveInCatalog(const std::string& text) {
    if (text.empty()) return text;
    for (const CatalogRow& row : catalogRows()) {
        if (row.name == text) return text;
        if (hasAliasWord(row.aliases, text)) return std::string(row.name);
    }
    return text;
}

// Blanks and tabs; a CR left by a CRLF line end goes too.
std::string trimBlanksTabs(std::string_view s) {
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    size_t a = 0, b = s.size();
    while (a < b && blank(s[a])) ++a;
    while (b > a && blank(s[b - 1])) --b;
    return std::string(s.substr(a, b - a));
}

} // namespace

const CatalogRow* findCatalogRow(std::string_view name) {
    for (const CatalogRow& row : catalogRows())
        if (row.name == name) return &row;
    return nullptr;
}

bool commandHasTrait(std::string_view name, uint32_t trait) {
    const CatalogRow* row = findCatalogRow(name);
    return row && (row->traits & trait) != 0;
}

const std::string* userAlias(const std::string& key) {
    auto it = userAliasMap().find(key);
    return it == userAliasMap().end() ? nullptr : &it->second;
}

std::string resolveAlias(const std::string& text) {
    if (text.find(' ') != std::string::npos) return text;
    if (const std::string* value = userAlias(text)) {
        size_t blank = value->find(' ');
        std::string head = value->substr(0, blank);
        // One level only: a value naming another user alias stays as written (this also ends A=B, B=A).
        if (userAlias(head)) return *value;
        if (blank == std::string::npos) return resolveInCatalog(*value);
        return resolveInCatalog(head) + value->substr(blank);
    }
    return resolveInCatalog(text);
}

const std::string& userAliasesText() { return userAliasSource(); }

void setUserAliases(const std::string& text) {
    userAliasSource() = text;
    auto& map = userAliasMap();
    map.clear();
    size_t i = 0;
    while (i <= text.size()) {
        size_t j = text.find_first_of(";\n", i);
        if (j == std::string::npos) j = text.size();
        std::string_view entry(text.data() + i, j - i);
        i = j + 1;
        size_t eq = entry.find('=');
        if (eq == std::string_view::npos) continue;
        std::string key = upperAscii(trimBlanksTabs(entry.substr(0, eq)));
        std::string value = trimBlanksTabs(entry.substr(eq + 1));
        // Only the command word is upper-cased: arguments such as texts, layer names and paths
        // are handed to the command as the user wrote them.
        size_t blank = value.find(' ');
        value = upperAscii(value.substr(0, blank)) + (blank == std::string::npos ? "" : value.substr(blank));
        if (key.empty() || value.empty() || key.find(' ') != std::string::npos || key == value) continue;
        map[key] = value;
    }
}

} // namespace kz
