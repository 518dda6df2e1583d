// The command line: the last history lines, the running command's prompt with its clickable
// options, the text being typed with a caret, and a key hint.
#include <algorithm>
#include <cctype>
#include <optional>
#include <string_view>
#include <string>
#include <vector>

#include "core/commands/api/command.h"
#include "core/document/editor/editor.h"
#include "core/document/model/record_names.h"
#include "core/document/text/accents.h"
#include "core/host/process_state.h"
#include "core/paint/painter.h"
#include "core/paint/rgba.h"
#include "core/ui/widgets/panel_text.h"
#include "core/ui/theme/ui_theme.h"
#include "core/ui/widgets/widgets.h"

namespace kz {

namespace {

bool startsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }
// The colour of a history line: a warning by what its printer said it is (HistoryMarks::kind).
uint32_t historyColor(const std::string& line, LineKind kind, bool latest, bool framed, const UiPalette& ui) {
    if (startsWith(line, "Comando:")) {
        if (latest) return framed ? rgba(0, 70, 170) : rgba(130, 195, 255);
        return framed ? rgba(60, 100, 160) : rgba(96, 150, 205);
    }
    if (kind == LineKind::Warning) return framed ? rgba(180, 90, 0) : rgba(240, 180, 70);
    if (!line.empty() && line[0] == '<') return framed ? rgba(0, 120, 70) : rgba(120, 215, 170);
    if (latest) return framed ? ui.textLatest : rgba(196, 202, 212);
    return ui.textSecondary;
}

// One row of a history line, [from, to) of it: accents in the program's own words only. What the
// user typed is shown as typed, and a record name the words quote as kz::shownName shows it (a
// name cut by the row's end as stored).
void drawHistoryRow(Painter& p, double x, double y, const std::string& line, size_t from, size_t to,
                    const CommandLineState::HistoryMarks& marks, double size, uint32_t color) {
    const size_t typed = std::clamp(std::min(marks.typed, line.size()), from, to);
    const auto piece = [&](size_t a, size_t b, bool asStored, bool whole) {
        if (a >= b) return;
        std::string text = line.substr(a, b - a);
        if (whole) text = shownName(text);
        std::optional<AccentSuppressScope> verbatim;
        if (asStored) verbatim.emplace();
        p.text(x, y, text, size, 0, color);
        x += p.textWidth(text, size);
    };
    size_t at = from;
    for (const auto& [begin, end] : marks.names) {
        if (end <= at || begin >= typed) continue;
        const size_t a = std::max(begin, at), b = std::min(end, typed);
        piece(at, a, false, false);
        piece(a, b, true, a == begin && b == end);
        at = b;
    }
    piece(at, typed, false, false);
    piece(typed, to, true, false);
}

// The first character of an option, whole even when it takes several bytes.
std::string firstCharacter(const std::string& option) {
    size_t n = option.empty() ? 0 : 1;
    while (n < option.size() && (uint8_t(option[n]) & 0xC0) == 0x80) ++n;
    return option.substr(0, n);
}

std::vector<std::string> splitOptions(const std::string& inside) {
    std::vector<std::string> out;
    size_t start = 0;
    for (;;) {
        const size_t slash = inside.find('/', start);
        out.push_back(inside.substr(start, slash == std::string::npos ? std::string::npos : slash - start));
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return out;
}

// The key an option sends: its first letter, or its whole text when another option of the
// prompt begins with the same letter.
std::string optionKey(const std::vector<std::string>& options, size_t i) {
    const std::string& o = options[i];
    if (o.empty()) return o;
    const int first = std::toupper(uint8_t(o[0]));
    for (size_t j = 0; j < options.size(); ++j)
        if (j != i && !options[j].empty() && std::toupper(uint8_t(options[j][0])) == first) return o;
    return firstCharacter(o);
}

// Draws a text piece and returns its right end.
double piece(Painter& p, double x, double y, const std::string& text, double size, uint32_t color) {
    if (text.empty()) return x;
    p.text(x, y, text, size, 0, color);
    return x + p.textWidth(text, size);
}

// The byte ranges of the rows a history line takes in `room` pixels: broken at blanks, a word wider
// than the room cut between characters, the blanks at a break dropped.
std::vector<std::pair<size_t, size_t>> historyRows(Painter& p, const std::string& line, double room, double size) {
    std::vector<std::pair<size_t, size_t>> rows;
    const size_t n = line.size();
    auto width = [&](size_t a, size_t b) { return p.textWidth(line.substr(a, b - a), size); };
    size_t start = 0;
    while (start < n) {
        if (!(room > 4 * size) || width(start, n) <= room) {
            rows.emplace_back(start, n);
            break;
        }
        size_t end = std::string::npos;
        for (size_t b = line.find(' ', start + 1); b != std::string::npos; b = line.find(' ', b + 1)) {
            if (width(start, b) > room) break;
            end = b;
        }
        if (end == std::string::npos) { // one word wider than the room: as many characters as fit, one at least
            end = start;
            while (end < n) {
                size_t next = end + 1;
                while (next < n && (uint8_t(line[next]) & 0xC0) == 0x80) ++next;
                if (end > start && width(start, next) > room) break;
                end = next;
            }
        }
        rows.emplace_back(start, end);
        start = end;
        while (start < n && line[start] == ' ') ++start;
    }
    if (rows.empty()) rows.emplace_back(0, 0);
    return rows;
}

} // namespace

void Editor::drawCommandLine(Painter& p) {
    const UiPalette& ui = uiPalette();
    const bool framed = ui.framedStyle;
    const double L = panel ? panelW : 30.0;
    const double R = windowWidth - (rightPanel ? layout.rightPanelWidth : 30.0);
    const double W = R - L;
    const double T = windowHeight - layout.bottomBandHeight;
    const double H = layout.bottomBandHeight - layout.statusBarHeight;
    const double B = T + H;
    const double P = cmdFont + 4.5;
    const double mx = cursorScreen.x, my = cursorScreen.y;

    p.fillRect(L, T, W, H, framed ? rgba(255, 255, 255) : rgba(30, 34, 41));
    p.fillRect(L, T, W, 1, ui.divider);

    // Grip for dragging the history taller or shorter.
    const uint32_t gripColor = mouseDrag.commandRows ? ui.accent : (framed ? ui.scrollThumb : rgba(84, 92, 104));
    for (double d : {-7.0, 0.0, 7.0}) p.fillRect(L + 0.5 * W + d - 1.5, T + 3, 3, 2, gripColor);
    addHit(L, T, W - 40, 6, "#CMDGRIP", "Arraste para aumentar ou diminuir o historico de comandos");

    const int32_t rows = std::max<int32_t>(cmdRows, 1);
    addHit(R - 32, T + 3, 24, 20, "#CMDEXP", rows > 6 ? "Recolher o historico (F2)" : "Expandir o historico (F2)");
    p.setPen(ui.textSecondary, 1.5, false);
    if (rows <= 6) p.polyline({{R - 26, T + 15}, {R - 21, T + 10}, {R - 16, T + 15}}, false);
    else p.polyline({{R - 26, T + 10}, {R - 21, T + 15}, {R - 16, T + 10}}, false);

    // History: the shown rows sit at the bottom of their area; a line too long for the width goes
    // on in further rows, so that every word of it can be read.
    const int64_t n = int64_t(history.size());
    const int64_t last = std::max<int64_t>(n - std::max<int32_t>(historyScroll, 0), 0);
    const double room = W - 34 - 14 - 6;
    struct Row {
        int64_t line;
        size_t from, to;
    };
    std::vector<Row> shown; // from the bottom up
    for (int64_t k = last - 1; k >= 0 && int32_t(shown.size()) < rows; --k) {
        const std::vector<std::pair<size_t, size_t>> parts = historyRows(p, history[size_t(k)], room, cmdFont);
        for (size_t i = parts.size(); i-- > 0 && int32_t(shown.size()) < rows;)
            shown.push_back({k, parts[i].first, parts[i].second});
    }
    std::reverse(shown.begin(), shown.end());
    p.pushClip(L, T + 1, W - 34, H - 32);
    const bool marked = historyMarks.size() == history.size();
    static const HistoryMarks kNoMarks;
    for (size_t j = 0; j < shown.size(); ++j) {
        const Row& row = shown[j];
        const std::string& line = history[size_t(row.line)];
        const double y = T + 6 + 0.72 * P + double(size_t(rows) - shown.size() + j) * P;
        // A line the history took without print says its kind by its words.
        const HistoryMarks* marks = marked ? &historyMarks[size_t(row.line)] : nullptr;
        const LineKind kind = marks ? marks->kind : lineKindByWords(line);
        const uint32_t color = historyColor(line, kind, row.line == n - 1, framed, ui);
        drawHistoryRow(p, L + 14, y, line, row.from, row.to, marks ? *marks : kNoMarks, cmdFont, color);
    }
    p.popClip();

    if (historyScroll > 0) {
        const std::string note = "^ " + std::to_string(historyScroll) + " linha(s) abaixo - role para voltar";
        const double tw = p.textWidth(note, 10.5);
        p.fillRect(R - tw - 52, B - 48, tw + 12, 16, ui.floatFill);
        p.text(R - tw - 46, B - 36, note, 10.5, 0, ui.amber);
    }

    // Input box with the prompt mark.
    const double Y = windowHeight - layout.statusBarHeight - 30;
    const bool busy = activeCommand != nullptr || !commandText.empty();
    if (framed) {
        drawInputBox(p, L + 8, Y, W - 16, 24, busy, false);
    } else {
        fillRoundRect(p, L + 8, Y, W - 16, 24, 5, ui.inputFill);
        strokeRoundRect(p, L + 8, Y, W - 16, 24, 5, busy ? ui.accent : rgba(58, 64, 74), 1.2);
    }
    p.setPen(ui.accent, 1.6, false);
    p.polyline({{L + 17, Y + 8}, {L + 21, Y + 12}, {L + 17, Y + 16}}, false);
    p.line(L + 23, Y + 16, L + 28, Y + 16);

    // Prompt, its bracketed options clickable.
    // While a file dialog is open the line says what it asks, not the prompt before it; a command
    // with no prompt yet is named, never shown as a bare ":".
    const std::string& asking = processState().fileDialogAsking;
    const std::string prompt = !asking.empty()                 ? asking + ": "
                               : !activeCommand                ? std::string("Digite um comando: ")
                               : activeCommand->prompt.empty() ? runningCommandName() + ": "
                                                               : activeCommand->prompt + ": ";
    const uint32_t promptColor =
        activeCommand || !asking.empty() ? (framed ? rgba(0, 70, 170) : rgba(120, 190, 255)) : ui.textDim;
    const double baseline = Y + 16.5;
    double x = L + 36;
    const size_t open = prompt.find('[');
    const size_t close = open == std::string::npos ? std::string::npos : prompt.find(']', open);
    if (close == std::string::npos) {
        x = piece(p, x, baseline, prompt, 13, promptColor);
    } else {
        x = piece(p, x, baseline, prompt.substr(0, open), 13, promptColor);
        x = piece(p, x, baseline, "[", 13, ui.textSecondary);
        const std::vector<std::string> options = splitOptions(prompt.substr(open + 1, close - open - 1));
        for (size_t i = 0; i < options.size(); ++i) {
            if (i > 0) x = piece(p, x, baseline, "/", 13, ui.textSecondary);
            const std::string& o = options[i];
            if (o.empty()) continue;
            const std::string head = firstCharacter(o);
            const double left = x;
            x = piece(p, x, baseline, head, 13, ui.amber);
            x = piece(p, x, baseline, o.substr(head.size()), 13, framed ? rgba(150, 100, 20) : rgba(220, 200, 140));
            if (Y <= my && my <= Y + 24 && left - 2 <= mx && mx <= x + 2)
                p.fillRect(left, Y + 19, x - left, 1.5, ui.amber);
            if (o.find(' ') == std::string::npos && o.find('=') == std::string::npos)
                addHit(left - 2, Y, x - left + 4, 24, "#OPT:" + optionKey(options, i), "Clique para escolher: " + o);
        }
        x = piece(p, x, baseline, "]", 13, ui.textSecondary);
        x = piece(p, x, baseline, prompt.substr(close + 1), 13, promptColor);
    }

    // What the user typed is shown as typed: no accents restored.
    {
        AccentSuppressScope asTyped;
        x = piece(p, x, baseline, commandText, 13, ui.text);
    }
    p.fillRect(x + 1, Y + 5, 2, 14, ui.text);

    const std::string hint = !asking.empty()  ? "escolha o arquivo na janela aberta ou Cancelar"
                             : activeCommand ? "Enter confirma   Esc cancela   F2 historico"
                                             : "Enter repete o ultimo   F2 historico";
    const double hw = p.textWidth(hint, 10.5);
    if (R - 16 > x + 40 + hw) p.text(R - 18 - hw, Y + 15.5, hint, 10.5, 0, ui.textDim);
}

} // namespace kz
