#include "core/document/model/record_names.h"

#include <algorithm>
#include <type_traits>

#include "core/document/model/document.h"
#include "core/document/text/accents.h"

namespace kz {

namespace {

// Every record name of the drawing, list by list; a visit that returns true ends the walk there
// (a lookup made for each item of a dialog as it is drawn stops at its name).
template <class Visit> void forEachRecordName(const Document& doc, Visit&& visit) {
    const auto stops = [&](std::string_view name) -> bool {
        if constexpr (std::is_same_v<decltype(visit(name)), bool>) {
            return visit(name);
        } else {
            visit(name);
            return false;
        }
    };
    const auto each = [&](const auto& records) {
        for (const auto& r : records)
            if (stops(std::string_view(r.name))) return true;
        return false;
    };
    each(doc.layers) || each(doc.blocks) || each(doc.linetypes) || each(doc.surfaces) || each(doc.alignments) ||
        each(doc.corridors) || each(doc.sheets) || each(doc.pointGroups) || each(doc.surfaceStyles) ||
        each(doc.pointStyles) || each(doc.dimStyles) || each(doc.volumeRows);
}

// The names the program makes of its own words: whole, or a head followed by the end or a blank
// and then the name of what it belongs to.
struct MadeName {
    std::string_view words;
    bool whole;
};
constexpr MadeName kMadeNames[] = {
    {"Padrao", true},
    {"SITUACAO", true},
    {"PERFIS, SECOES E TABELAS", true},
    {"PLANTA DO IMOVEL", false},
    {"PLANTA DE SITUACAO", false},
    {"PLATO PELO EIXO", false},
    {"Plato", false},
};

bool wordByte(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
        static_cast<unsigned char>(c) >= 0x80;
}

} // namespace

bool namesARecord(const Document& doc, std::string_view text) {
    if (text.empty()) return false;
    bool found = false;
    forEachRecordName(doc, [&](std::string_view name) { return found = name == text; });
    return found;
}

std::string shownName(std::string_view stored) {
    for (const MadeName& m : kMadeNames) {
        if (!stored.starts_with(m.words)) continue;
        const std::string_view rest = stored.substr(m.words.size());
        if (m.whole ? !rest.empty() : !(rest.empty() || rest.front() == ' ')) continue;
        return accentuateEveryWord(std::string(m.words)) + std::string(rest);
    }
    return std::string(stored);
}

namespace {

// Where each of `names` stands whole in the text, unsorted; names shown alike either way left out.
template <class ForEachName>
std::vector<std::pair<size_t, size_t>> nameSpans(std::string_view text, ForEachName&& forEachName) {
    std::vector<std::pair<size_t, size_t>> spans;
    if (text.empty()) return spans;
    const std::string whole(text);
    if (accentuate(whole) == whole) return spans; // nothing in it would change
    forEachName([&](std::string_view name) {
        if (name.empty()) return;
        for (size_t at = text.find(name); at != std::string_view::npos; at = text.find(name, at + 1)) {
            const size_t end = at + name.size();
            if ((at > 0 && wordByte(text[at - 1])) || (end < text.size() && wordByte(text[end]))) continue;
            const std::string n(name);
            if (accentuate(n) == n && shownName(name) == name) break; // shown alike either way
            spans.emplace_back(at, end);
        }
    });
    return spans;
}

std::vector<std::pair<size_t, size_t>> notOverlapping(std::vector<std::pair<size_t, size_t>> spans) {
    if (spans.empty()) return spans;
    // Longest first at one place, then drop what overlaps an earlier kept span.
    std::sort(spans.begin(), spans.end(), [](const auto& a, const auto& b) {
        return a.first != b.first ? a.first < b.first : a.second > b.second;
    });
    std::vector<std::pair<size_t, size_t>> kept;
    for (const auto& s : spans)
        if (kept.empty() || s.first >= kept.back().second) kept.push_back(s);
    return kept;
}

} // namespace

std::vector<std::pair<size_t, size_t>> recordNameSpans(const Document& doc, std::string_view text,
                                                       const QuotedNames& named) {
    return notOverlapping(nameSpans(text, [&](auto&& visit) {
        forEachRecordName(doc, visit);
        for (std::string_view name : named.list()) visit(name);
    }));
}

} // namespace kz
