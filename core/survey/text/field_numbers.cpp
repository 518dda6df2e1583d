#include "core/survey/text/field_numbers.h"

#include "core/document/text/number_scan.h"
#include "core/document/text/text.h"

#include <cmath>
#include <cstdio>

namespace kz {

namespace {

// strtod's blanks.
constexpr bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

void commasToPoints(std::string& t) {
    for (char& c : t)
        if (c == ',') c = '.';
}

// The decimal number at the start of t after blanks; `end` is where it stops. False when there is
// none or it is not finite (value then untouched).
bool leadingDecimal(std::string_view t, double& value, size_t& end) {
    size_t i = 0;
    while (i < t.size() && isBlank(t[i])) ++i;
    const size_t len = decimalPrefix(t.substr(i));
    if (len == 0) return false;
    const double v = decimalValue(t.substr(i, len));
    if (!std::isfinite(v)) return false;
    value = v;
    end = i + len;
    return true;
}

// The text with commas as points, in `scratch` only when there is a comma to change.
std::string_view withPoints(std::string_view t, bool decimalComma, std::string& scratch) {
    if (!decimalComma || t.find(',') == std::string_view::npos) return t;
    scratch.assign(t);
    commasToPoints(scratch);
    return scratch;
}

} // namespace

bool numberInText(std::string_view text, double& value, bool decimalComma) {
    std::string scratch;
    const std::string_view t = withPoints(trimQuotedView(text), decimalComma, scratch);
    size_t end = 0;
    return !t.empty() && leadingDecimal(t, value, end) && end == t.size();
}

bool parseNumberText(std::string& text, double& value, bool decimalComma) {
    text = trimQuoted(text);
    if (decimalComma) commasToPoints(text);
    return numberInText(text, value, false);
}

bool fieldNumber(std::string_view text, double& value) {
    const std::string_view t = trimFieldView(text);
    size_t end = 0;
    double v = 0;
    if (t.empty() || !leadingDecimal(t, v, end) || (end < t.size() && !isBlank(t[end]))) return false;
    value = v;
    return true;
}

bool parseFieldNumber(std::string& text, double& value, bool decimalComma) {
    text = trimField(text);
    if (decimalComma) commasToPoints(text);
    return fieldNumber(text, value);
}

bool leadingFieldNumber(std::string_view text, double& value, bool decimalComma) {
    std::string scratch;
    const std::string_view t = withPoints(trimQuotedView(text), decimalComma, scratch);
    size_t i = 0;
    while (i < t.size() && isBlank(t[i])) ++i;
    const size_t len = decimalPrefix(t.substr(i));
    value = 0;
    if (len == 0) return true;
    const double v = decimalValue(t.substr(i, len));
    if (!std::isfinite(v)) return false;
    value = v;
    return true;
}

std::string outOfReachText(std::string_view what, double value, std::string_view unit) {
    char text[48];
    std::snprintf(text, sizeof text, " (%.3g", value);
    return std::string(what) + text + std::string(unit) + ")";
}

} // namespace kz
