#include "core/document/records/norm_text.h"

#include <charconv>
#include <cmath>
#include <map>
#include <string_view>

namespace kz {

namespace {

constexpr const char* kHeader =
    "# Gardelmoran 3D - perfil de norma (chave=valor). Valores de referencia: conferir com a norma vigente.";

void appendG6(std::string& out, double v) {
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 6);
    out.append(buf, r.ptr);
}

// The longest leading number of the value, "," read as ".", leading white space skipped.
bool leadingNumber(std::string value, double& out) {
    for (char& c : value)
        if (c == ',') c = '.';
    size_t i = 0;
    while (i < value.size() &&
           (value[i] == ' ' || value[i] == '\t' || value[i] == '\n' || value[i] == '\r' || value[i] == '\f' ||
            value[i] == '\v'))
        ++i;
    bool negative = false;
    if (i < value.size() && (value[i] == '+' || value[i] == '-')) {
        negative = value[i] == '-';
        ++i;
    }
    if (i < value.size() && (value[i] == '+' || value[i] == '-')) return false;
    double v = 0;
    const auto r = std::from_chars(value.data() + i, value.data() + value.size(), v);
    // A value beyond the range of a double, and "nan" or "inf", are taken as no number: the
    // criterion keeps its value, so no text can switch a check off by making its limit not finite.
    if (r.ec != std::errc() || r.ptr == value.data() + i || !std::isfinite(v)) return false;
    out = negative ? -v : v;
    return true;
}

} // namespace

std::string normToText(const NormProfile& profile, char separator) {
    NormProfile p = profile;
    std::string out;
    if (separator == '\n') {
        out += kHeader;
        out += '\n';
    }
    out += "nome=";
    for (char c : p.nome) out += (c == '\n' || c == '\r' || c == ';' || c == '|') ? ' ' : c;
    // The reader drops blanks at the end of a pair: written without them, the name reads back as written.
    while (out.back() == ' ') out.pop_back();
    out += separator;
    p.forEachKey(
        [&](const char* key, double& v) {
            out += key;
            out += '=';
            appendG6(out, v);
            out += separator;
        },
        [&](const char* key, bool& v) {
            out += key;
            out += '=';
            out += v ? '1' : '0';
            out += separator;
        });
    return out;
}

bool normFromText(const std::string& text, NormProfile& profile) {
    std::map<std::string, std::string, std::less<>> pairs;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find_first_of("\n;", start);
        if (end == std::string::npos) end = text.size();
        std::string_view piece(text.data() + start, end - start);
        while (!piece.empty() && (piece.back() == ' ' || piece.back() == '\r')) piece.remove_suffix(1);
        while (!piece.empty() && (piece.front() == ' ' || piece.front() == '\t')) piece.remove_prefix(1);
        const size_t eq = piece.find('=');
        if (!piece.empty() && piece.front() != '#' && eq != std::string_view::npos)
            pairs[std::string(piece.substr(0, eq))] = std::string(piece.substr(eq + 1));
        start = end + 1;
    }
    int count = 0;
    if (auto it = pairs.find("nome"); it != pairs.end()) {
        profile.nome = it->second;
        ++count;
    }
    profile.forEachKey(
        [&](const char* key, double& v) {
            auto it = pairs.find(std::string_view(key));
            double d = 0;
            if (it != pairs.end() && leadingNumber(it->second, d)) {
                v = d;
                ++count;
            }
        },
        [&](const char* key, bool& v) {
            auto it = pairs.find(std::string_view(key));
            if (it == pairs.end()) return;
            v = it->second == "1" || it->second == "sim" || it->second == "true";
            ++count;
        });
    return count > 0;
}

} // namespace kz
