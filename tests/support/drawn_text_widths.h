#pragma once
// The widths poppler measured of drawing texts the program plotted: the committed table
// tests/data/pdf/text_widths/text_widths.pdftotext.txt (made by make_table.py beside it from the
// PDF tests/sheets/drawn_text_widths_test.cpp plots), read back in model metres. A test that needs
// to know how wide a text really is drawn takes it from here, never from the program's own measure.
#include <sstream>
#include <string>
#include <vector>

#include "support/peer_table.h"

namespace kztest {

// The texts plotted, each at its height in metres, one to a row of the main plan at 1:1000.
struct DrawnTextCase {
    const char* text;
    double height;
};
inline const std::vector<DrawnTextCase>& drawnTextCases() {
    static const std::vector<DrawnTextCase> cases = {
        {"PERFIL LONGITUDINAL - EIXO-1", 4},                             // the profile title the area table took
        {"\xC3\x81rea", 1.5},                                             // its header, accented
        {"Fazenda S\xC3\xA3o Jos\xC3\xA9", 2.4},                          // a neighbour on the plan page
        {"11\xC2\xB0" "18'36\" 152,97 m", 2.5},                           // a side's azimuth and distance
        {"QUADRO DE COORDENADAS - SIRGAS 2000 / UTM 23S", 1.5},           // a table title in capitals
        {"lote 12 quadra b, rua das palmeiras", 2},                       // small letters
        {"0123456789,.-", 3},                                             // figures
        {"MMMWWW iiilll", 2},                                             // the widest and the narrowest
        {"Plat\xC3\xB4 na cota 812,50 m (compensado)", 1.5},             // a message-like label
    };
    return cases;
}

inline constexpr int kDrawnTextScale = 1000;
inline const char* const kDrawnTextTable = "pdf/text_widths/text_widths.pdftotext.txt";

// One line of the table: its box in points and its words.
struct DrawnTextLine {
    double xMin = 0, xMax = 0, yMin = 0, yMax = 0;
    std::string text;
};

inline std::vector<DrawnTextLine> drawnTextLines(const PeerTable& t) {
    std::vector<DrawnTextLine> out;
    for (const std::string& l : t.lines) {
        if (l.rfind("line ", 0) != 0) continue;
        std::istringstream in(l.substr(5));
        DrawnTextLine d;
        in >> d.xMin >> d.xMax >> d.yMin >> d.yMax;
        std::getline(in >> std::ws, d.text);
        out.push_back(d);
    }
    return out;
}

// A PDF point in model metres on the plotted sheet: 1/72 inch of paper, 25.4/72 mm, at 1:1000.
inline constexpr double kMetresPerPoint = 25.4 / 72 * kDrawnTextScale / 1000.0;

// The width (model metres) poppler measured of `text`; negative when the table has no such line.
inline double drawnWidthMetres(const PeerTable& t, const std::string& text) {
    for (const DrawnTextLine& d : drawnTextLines(t))
        if (d.text == text) return (d.xMax - d.xMin) * kMetresPerPoint;
    return -1;
}

} // namespace kztest
