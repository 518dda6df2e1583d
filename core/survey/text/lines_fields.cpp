#include "core/survey/text/lines_fields.h"

#include "core/document/text/text.h"

#include <cstdint>

namespace kz {

bool nextLine(std::string_view text, size_t& pos, std::string_view& line) {
    if (pos >= text.size()) return false;
    const size_t feed = text.find('\n', pos);
    const size_t end = feed == std::string_view::npos ? text.size() : feed;
    line = text.substr(pos, end - pos);
    pos = feed == std::string_view::npos ? text.size() : feed + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    return true;
}

std::vector<std::string> splitLines(std::string_view text) {
    std::vector<std::string> lines;
    size_t pos = 0;
    std::string_view line;
    while (nextLine(text, pos, line)) lines.emplace_back(line);
    return lines;
}

void splitAutoViews(std::string_view line, char& separator, std::vector<std::string_view>& fields) {
    fields.clear();
    if (separator == 0) {
        separator = line.find(';') != std::string_view::npos ? ';'
            : line.find('\t') != std::string_view::npos      ? '\t'
                                                             : ',';
    }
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
