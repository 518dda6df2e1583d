/*
 * Turns texts into forms that fit in a field of a one-line record, and cuts such records back into
 * fields. There are three treatments: replacement that is not undone, backslash escapes that keep
 * line breaks, and ESC pairs that bring back every character. Each reader must undo the treatment
 * its writer used.
 */
#include "core/io/native/kzd_text.h"

namespace kz {

namespace {
constexpr char kEsc = '\x1b';
}

// Copies the stretches between replaced characters in one piece. Each character is replaced on its
// own, so CR LF gives two slashes: "a", CR, LF, "b" becomes "a//b".
void appendSanitized(std::string& out, std::string_view s) {
    size_t from = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
        if (c == '|' || c == '\n' || c == '\r') {
            out.append(s.data() + from, i - from);
            out += '/';
            from = i + 1;
        }
    }
    out.append(s.data() + from, s.size() - from);
}

void appendEscapedText(std::string& out, std::string_view s) {
    for (char c : s) {
        if (c == '\n') out += "\\P";
        else if (c == '\\') out += "\\\\";
        else if (c == '|') out += '/';
        else if (c != '\r') out += c;
    }
}

std::string sanitizeField(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    appendSanitized(out, s);
    return out;
}

std::string escapeTextField(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    appendEscapedText(out, s);
    return out;
}

std::string unescapeTextField(std::string_view s) {
    if (s.find('\\') == std::string_view::npos) return std::string(s);
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        const char next = i + 1 < s.size() ? s[i + 1] : '\0';
        // Both characters of a pair are consumed at once, so a doubled backslash followed by "P"
        // gives a backslash and "P", not a line break. A lone backslash at the end sees '\0' as
        // its next character and is copied.
        if (s[i] == '\\' && (next == 'P' || next == '\\')) {
            out += next == 'P' ? '\n' : '\\';
            ++i;
        } else {
            out += s[i];
        }
    }
    return out;
}

std::string escapeMeta(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (char c : s) {
        switch (c) {
        // ESC itself has to be escaped; otherwise a text that already holds ESC and "p" would come
        // back as "|".
        case kEsc:
            out += kEsc;
            out += 'e';
            break;
        case '|':
            out += kEsc;
            out += 'p';
            break;
        case '\n':
            out += kEsc;
            out += 'n';
            break;
        case '\r':
            out += kEsc;
            out += 'r';
            break;
        default: out += c;
        }
    }
    return out;
}

std::string unescapeMeta(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        // The test for the last position comes first, so that the step to the next character below
        // stays inside the text.
        if (s[i] != kEsc || i + 1 == s.size()) {
            out += s[i];
            continue;
        }
        const char n = s[++i];
        out += n == 'p' ? '|' : n == 'n' ? '\n' : n == 'r' ? '\r' : n == 'e' ? kEsc : n;
    }
    return out;
}

// The fields point into the line's own characters and are valid only as long as those are. "a|b|"
// gives "a", "b" and an empty third field.
void splitFields(std::string_view line, std::vector<std::string_view>& fields) {
    fields.clear();
    size_t from = 0;
    for (;;) {
        const size_t bar = line.find('|', from);
        if (bar == std::string_view::npos) {
            fields.push_back(line.substr(from));
            return;
        }
        fields.push_back(line.substr(from, bar - from));
        from = bar + 1;
    }
}

std::vector<std::string> splitRecord(std::string_view line) {
    std::string clean;
    clean.reserve(line.size());
    for (char c : line)
        if (c != '\r') clean += c;
    std::vector<std::string_view> views;
    splitFields(clean, views);
    // The views point into the local copy without CR, so they are turned into strings before it
    // goes away.
    return std::vector<std::string>(views.begin(), views.end());
}

} // namespace kz
