/*
 * Parses range texts into closed spans and writes them back. forEachItem is the one parser, so
 * numberInRanges, readNumberRanges and editNumberRanges read a text alike; the first tests the
 * spans as they come, the other two gather and normalise them. NumberRangeSet::holds relies on the
 * sorted, disjoint spans that normalise leaves, and numberRangesText builds such spans directly
 * from sorted, unique numbers.
 */
#include "core/document/text/number_ranges.h"

#include <algorithm>
#include <limits>

namespace kz {

namespace {

// Closed interval of numbers; int64 so that hi + 1 never overflows.
struct Span {
    int64_t lo, hi;
};

bool isSeparator(char c) { return c == ',' || c == ';' || c == ' '; }

bool isCSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// atoi without its undefined overflow: the value saturates at the int32 limits.
int64_t readInt(std::string_view s) {
    size_t i = 0;
    while (i < s.size() && isCSpace(s[i])) ++i;
    bool neg = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) neg = s[i++] == '-';
    int64_t v = 0;
    const int64_t cap = int64_t(std::numeric_limits<int32_t>::max()) + 1;
    for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) {
        v = v * 10 + (s[i] - '0');
        // The cap is 2^31, one past the int32 maximum, so that -2147483648 still reads exactly.
        // Capping after each digit keeps v * 10 far inside int64 however many digits follow.
        if (v > cap) v = cap;
    }
    if (neg) v = -v;
    return std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
}

template <class F> void forEachItem(std::string_view text, F&& f) {
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && isSeparator(text[i])) ++i;
        size_t start = i;
        while (i < text.size() && !isSeparator(text[i])) ++i;
        if (i == start) continue;
        std::string_view item = text.substr(start, i - start);
        // The search starts at 1 so that a leading minus stays a sign: "-5-3" splits into -5 and
        // 3, "5--3" into 5 and -3.
        size_t dash = item.find('-', 1);
        if (dash == std::string_view::npos) {
            int64_t v = readInt(item);
            f(Span{v, v});
        } else {
            int64_t a = readInt(item.substr(0, dash)), b = readInt(item.substr(dash + 1));
            f(Span{std::min(a, b), std::max(a, b)});
        }
    }
}

// Sorted, with overlapping or touching spans joined.
void normalise(std::vector<Span>& spans) {
    std::sort(spans.begin(), spans.end(), [](const Span& x, const Span& y) { return x.lo < y.lo; });
    size_t out = 0;
    for (const Span& s : spans) {
        // The + 1 joins neighbours too: 1-3 and 4-6 become 1-6. out never passes the span being
        // read, so compacting in place overwrites nothing unread.
        if (out > 0 && int64_t(s.lo) <= int64_t(spans[out - 1].hi) + 1)
            spans[out - 1].hi = std::max(spans[out - 1].hi, s.hi);
        else spans[out++] = s;
    }
    spans.resize(out);
}

std::string spansText(const std::vector<Span>& spans) {
    std::string text;
    for (const Span& s : spans) {
        if (!text.empty()) text += ',';
        text += std::to_string(s.lo);
        if (s.hi > s.lo) {
            text += s.hi == s.lo + 1 ? ',' : '-';
            text += std::to_string(s.hi);
        }
    }
    return text;
}

} // namespace

bool numberInRanges(std::string_view text, int32_t number) {
    bool found = false;
    forEachItem(text, [&](Span s) { found = found || (number >= s.lo && number <= s.hi); });
    return found;
}

NumberRangeSet readNumberRanges(std::string_view text) {
    std::vector<Span> spans;
    forEachItem(text, [&](Span s) { spans.push_back(s); });
    normalise(spans);
    NumberRangeSet set;
    for (const Span& s : spans) {
        // Both ends fit int32 because readInt clamps them.
        set.bounds.push_back(s.lo);
        set.bounds.push_back(s.hi);
    }
    return set;
}

bool NumberRangeSet::holds(int32_t number) const {
    // The first pair whose hi is not below the number is the only one that can hold it.
    size_t lo = 0, hi = bounds.size() / 2;
    while (lo < hi) {
        const size_t mid = (lo + hi) / 2;
        if (bounds[2 * mid + 1] < number) lo = mid + 1;
        else hi = mid;
    }
    // lo equals the number of pairs when the number lies above every span, so that is tested
    // before indexing.
    return lo < bounds.size() / 2 && bounds[2 * lo] <= number;
}

std::string numberRangesText(std::vector<int32_t>& numbers) {
    std::sort(numbers.begin(), numbers.end());
    numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
    std::vector<Span> spans;
    for (int32_t n : numbers) {
        if (!spans.empty() && spans.back().hi + 1 == n) spans.back().hi = n;
        else spans.push_back({n, n});
    }
    return spansText(spans);
}

std::string editNumberRanges(std::string_view text, const std::vector<int32_t>& add,
                             const std::vector<int32_t>& remove) {
    std::vector<Span> spans;
    forEachItem(text, [&](Span s) { spans.push_back(s); });
    for (int32_t n : add) spans.push_back({n, n});
    normalise(spans);

    std::vector<int32_t> cut(remove);
    std::sort(cut.begin(), cut.end());
    cut.erase(std::unique(cut.begin(), cut.end()), cut.end());
    std::vector<Span> kept;
    kept.reserve(spans.size() + cut.size());
    size_t k = 0;
    for (Span s : spans) {
        while (k < cut.size() && cut[k] < s.lo) ++k;
        int64_t from = s.lo;
        size_t j = k;
        for (; j < cut.size() && cut[j] <= s.hi; ++j) {
            // Keeps the piece before the cut, if there is one. Removing 3 and 4 from 1-10 keeps
            // 1-2, then nothing between the two cuts, and 5-10 after the loop.
            if (cut[j] > from) kept.push_back({from, int64_t(cut[j]) - 1});
            from = int64_t(cut[j]) + 1;
        }
        if (from <= s.hi) kept.push_back({from, s.hi});
        // The spans are disjoint and ascending, so a cut used here cannot fall in a later span.
        k = j;
    }
    return spansText(kept);
}

} // namespace kz
