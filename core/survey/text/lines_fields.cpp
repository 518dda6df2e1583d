#include "core/survey/text/lines_fields.h"

#include "core/document/text/text.h"

#include <algorithm>
#include <cstdint>

namespace kz {

bool nextLine(std::string_view text, size_t& pos, std::string_view& line) {
    // A UTF-8 file an editor saved opens with its byte order mark, which would stick to the first
    // field (a point named "\xEF\xBB\xBFA" is no drawing's "A").
    if (pos == 0 && text.starts_with("\xEF\xBB\xBF")) pos = 3;
    if (pos >= text.size()) return false;
    const size_t feed = text.find('\n', pos);
    const size_t end = feed == std::string_view::npos ? text.size() : feed;
    line = text.substr(pos, end - pos);
    pos = feed == std::string_view::npos ? text.size() : feed + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    return true;
}

bool endsWithoutLineFeed(std::string_view text, size_t pos) {
    return !text.empty() && pos >= text.size() && text.back() != '\n';
}

std::string cutLineText(int64_t line) {
    return "linha " + std::to_string(line) + " cortada pelo fim do arquivo (sem fim de linha) deixada de fora";
}

namespace {

// The decimals of a field that is a plain number ([sign] digits [point or comma digits]); -1
// for one that is not, -2 for one that ends in its decimal point (no writer ends a number so).
int decimalsOf(std::string_view field) {
    const std::string_view t = trimQuotedView(field);
    size_t i = 0;
    if (i < t.size() && (t[i] == '-' || t[i] == '+')) ++i;
    size_t digits = 0;
    while (i < t.size() && t[i] >= '0' && t[i] <= '9') ++i, ++digits;
    int decimals = 0;
    bool point = false;
    if (i < t.size() && (t[i] == '.' || t[i] == ',')) {
        ++i;
        point = true;
        while (i < t.size() && t[i] >= '0' && t[i] <= '9') ++i, ++decimals, ++digits;
    }
    if (digits == 0 || i != t.size()) return -1;
    return point && decimals == 0 ? -2 : decimals;
}

// A tagged field's value: what follows its two bytes.
std::string_view tagValue(std::string_view field) {
    const std::string_view t = trimFieldView(field);
    return t.substr(std::min<size_t>(2, t.size()));
}

} // namespace

WholeLines::Kind& WholeLines::kindOf(std::string_view name) {
    for (Kind& k : kinds_)
        if (k.name == name) return k;
    kinds_.push_back({std::string(name), SIZE_MAX, {}});
    return kinds_.back();
}

const WholeLines::Kind* WholeLines::findKind(std::string_view name) const {
    for (const Kind& k : kinds_)
        if (k.name == name) return &k;
    return nullptr;
}

uint32_t WholeLines::keyOf(std::string_view field, size_t index) const {
    if (keys_ == FieldKeys::Positional) return uint32_t(index);
    const std::string_view t = trimFieldView(field);
    // Two bytes, or a mark above any byte pair for a field shorter than a tag, so that no whole
    // field shares its key.
    if (t.size() < 2) return 0x10000u + uint32_t(t.size());
    return uint32_t(uint8_t(upperAsciiByte(t[0]))) << 8 | uint8_t(upperAsciiByte(t[1]));
}

bool WholeLines::fieldCut(const Kind& kind, std::string_view field, size_t index) const {
    const uint32_t key = keyOf(field, index);
    const Column* column = nullptr;
    for (const Column& c : kind.columns)
        if (c.key == key) column = &c;
    if (!column) return keys_ == FieldKeys::Tagged && key >= 0x10000u; // less than a tag
    if (layout_ == FieldLayout::FixedWidth) return field.size() < column->bytes;
    // A column that held a plain number on enough whole lines, and nothing else: one line of a
    // tagged record (an instrument's own software writes each tag's value alike), two of a file
    // of columns, which a person may have typed.
    if (!column->numbers || column->lines < (keys_ == FieldKeys::Tagged ? 1u : 2u)) return false;
    const std::string_view value = trimQuotedView(keys_ == FieldKeys::Tagged ? tagValue(field) : field);
    const int decimals = decimalsOf(value);
    // A column of one number of decimals is cut where it has fewer; one whose writer gives each
    // number as short as it goes (812, 812.5, 811.875) where it is shorter than any of them.
    if (decimals < 0) return true;
    return column->decimals >= 1 ? decimals < column->decimals : value.size() < column->bytes;
}

bool WholeLines::cutByTheEnd(std::string_view text, size_t pos, std::string_view kind,
                             const std::vector<std::string_view>& fields) {
    if (endsWithoutLineFeed(text, pos)) {
        const Kind* k = findKind(kind);
        if (!k || fields.empty()) return false;
        if (k->fewest != SIZE_MAX && fields.size() < k->fewest) return true;
        return fieldCut(*k, fields.back(), fields.size() - 1);
    }
    Kind& k = kindOf(kind);
    k.fewest = std::min(k.fewest, fields.size());
    for (size_t i = 0; i < fields.size(); ++i) {
        const uint32_t key = keyOf(fields[i], i);
        Column* column = nullptr;
        for (Column& c : k.columns)
            if (c.key == key) column = &c;
        if (!column) {
            k.columns.push_back({key, 0, SIZE_MAX, -1, true});
            column = &k.columns.back();
        }
        if (layout_ == FieldLayout::FixedWidth) {
            column->bytes = std::min(column->bytes, fields[i].size());
            ++column->lines;
            continue;
        }
        const std::string_view value = trimQuotedView(keys_ == FieldKeys::Tagged ? tagValue(fields[i]) : fields[i]);
        if (value.empty()) continue; // an empty field says nothing of its column
        const int d = decimalsOf(value);
        if (d < 0) column->numbers = false;
        if (column->lines == 0) column->decimals = d;
        else if (column->decimals != d) column->decimals = -3;
        column->bytes = std::min(column->bytes, value.size());
        ++column->lines;
    }
    return false;
}

void WholeLines::countFields(std::string_view kind, size_t fields) {
    Kind& k = kindOf(kind);
    k.fewest = std::min(k.fewest, fields);
}

std::vector<std::string> splitLines(std::string_view text) {
    std::vector<std::string> lines;
    size_t pos = 0;
    std::string_view line;
    while (nextLine(text, pos, line)) lines.emplace_back(line);
    return lines;
}

namespace {

// The separator a line chooses: ";" when it holds one, else TAB when it holds one, else ",".
char lineSeparator(std::string_view line) {
    return line.find(';') != std::string_view::npos ? ';' : line.find('\t') != std::string_view::npos ? '\t' : ',';
}

} // namespace

char textSeparator(std::string_view text) {
    constexpr size_t kHead = size_t(1) << 20;
    constexpr char kSeparators[] = {';', '\t', ','};
    size_t votes[3] = {0, 0, 0}, first[3] = {SIZE_MAX, SIZE_MAX, SIZE_MAX};
    size_t pos = 0, line = 0;
    std::string_view raw;
    while (pos < kHead && nextLine(text, pos, raw)) {
        const std::string_view t = trimQuotedView(raw);
        if (t.empty() || t[0] == '#') continue;
        const char chosen = lineSeparator(t);
        for (int k = 0; k < 3; ++k)
            if (kSeparators[k] == chosen) {
                ++votes[k];
                first[k] = std::min(first[k], line);
            }
        ++line;
    }
    int best = -1;
    for (int k = 0; k < 3; ++k)
        if (votes[k] > 0 && (best < 0 || votes[k] > votes[best] || (votes[k] == votes[best] && first[k] < first[best])))
            best = k;
    return best < 0 ? 0 : kSeparators[best];
}

void splitAutoViews(std::string_view line, char& separator, std::vector<std::string_view>& fields) {
    fields.clear();
    if (separator == 0) separator = lineSeparator(line);
    size_t start = 0;
    while (true) {
        const size_t cut = line.find(separator, start);
        const size_t end = cut == std::string_view::npos ? line.size() : cut;
        fields.push_back(trimQuotedView(line.substr(start, end - start)));
        if (cut == std::string_view::npos) return;
        start = cut + 1;
    }
}

std::vector<std::string> splitAuto(std::string_view line, char& separator) {
    std::vector<std::string_view> views;
    splitAutoViews(line, separator, views);
    return std::vector<std::string>(views.begin(), views.end());
}

void splitFieldViews(std::string_view text, char separator, std::vector<std::string_view>& fields) {
    fields.clear();
    size_t start = 0;
    while (true) {
        const size_t cut = text.find(separator, start);
        if (cut == std::string_view::npos) {
            fields.push_back(text.substr(start));
            return;
        }
        fields.push_back(text.substr(start, cut - start));
        start = cut + 1;
    }
}

std::vector<std::string> splitFields(std::string_view text, char separator) {
    std::vector<std::string_view> views;
    splitFieldViews(text, separator, views);
    return std::vector<std::string>(views.begin(), views.end());
}

std::string fieldAt(const std::vector<std::string>& fields, int index) {
    if (index < 0 || size_t(index) >= fields.size()) return {};
    return trimField(fields[size_t(index)]);
}

namespace {

template <class Fields> std::string_view taggedIn(const Fields& fields, std::string_view tag) {
    for (const auto& f : fields) {
        const std::string_view t = trimFieldView(f);
        if (t.size() < tag.size()) continue;
        size_t i = 0;
        while (i < tag.size() && upperAsciiByte(t[i]) == tag[i]) ++i;
        if (i == tag.size()) return trimFieldView(t.substr(tag.size()));
    }
    return {};
}

} // namespace

std::string taggedField(const std::vector<std::string>& fields, std::string_view tag) {
    return std::string(taggedIn(fields, tag));
}

std::string_view taggedFieldView(const std::vector<std::string_view>& fields, std::string_view tag) {
    return taggedIn(fields, tag);
}

int TwoByteTags::slot(char first, char second) {
    const auto at = [](char c) {
        const char u = upperAsciiByte(c);
        return u >= 'A' && u <= 'Z' ? u - 'A' : u == ' ' ? 26 : u == '-' ? 27 : -1;
    };
    const int a = at(first), b = at(second);
    return a < 0 || b < 0 ? -1 : a * kBytes + b;
}

void TwoByteTags::index(const std::vector<std::string_view>& fields) {
    ++record_;
    for (const std::string_view f : fields) {
        const std::string_view t = trimFieldView(f);
        if (t.size() < 2) continue;
        const int s = slot(t[0], t[1]);
        if (s < 0 || stamp_[s] == record_) continue; // the first field of a tag wins
        stamp_[s] = record_;
        values_[s] = trimFieldView(t.substr(2));
    }
}

std::string_view TwoByteTags::value(std::string_view tag) const {
    const int s = tag.size() == 2 ? slot(tag[0], tag[1]) : -1;
    return s >= 0 && stamp_[s] == record_ ? values_[s] : std::string_view();
}

std::string_view sdrFieldView(std::string_view body, int index, int nameWidth, int valueWidth, bool twoNames) {
    if (index < 0 || nameWidth < 0 || valueWidth < 0) return {};
    // 64-bit positions: no index or width can wrap around.
    const int64_t k = index, name = nameWidth, value = valueWidth;
    int64_t start = 0, width = name;
    if (k == 1 && twoNames) {
        start = name;
    } else if (k >= 1) {
        const int64_t first = twoNames ? 2 : 1;
        start = first * name + value * (k - first);
        width = value;
    }
    if (start >= int64_t(body.size())) return {};
    return trimFieldView(body.substr(size_t(start), size_t(width)));
}

std::string sdrField(std::string_view body, int index, int nameWidth, int valueWidth, bool twoNames) {
    return std::string(sdrFieldView(body, index, nameWidth, valueWidth, twoNames));
}

} // namespace kz
