// The vector icons, one drawing per key (a few keys share one), each in its 16 x 16 box; a key
// without a drawing shows the generic square, and keys beginning with "VISTA" the 3D cube.
#include <algorithm>
#include <cmath>
#include <string_view>
#include <vector>

#include "core/host/process_state.h"
#include "core/paint/painter.h"
#include "core/ui/icons/icon_primitives.h"
#include "core/ui/icons/icons.h"

namespace kz {

namespace {

constexpr double kPi = 3.14159265358979323846;

struct Ink {
    uint32_t ink, accent, grey, red, amber, background;
};

Ink colours(uint32_t ink, uint32_t accent) {
    const bool dark = processState().uiPalette.visual == 1;
    return {ink,
            accent,
            dark ? 0xffa59a92u : 0xff62564eu,
            dark ? 0xff3c48e8u : 0xff1e28c8u,
            dark ? 0xff00c4ffu : 0xff008ccdu,
            dark ? 0xff322a25u : 0xfffaf8f7u};
}

uint32_t tint(uint32_t c, uint32_t alpha) { return (c & 0x00FFFFFFu) | (alpha << 24); }

void line(IconContext& c, double x1, double y1, double x2, double y2, uint32_t col, double w = 1.4) {
    iconLine(c, x1, y1, x2, y2, col, w);
}
void poly(IconContext& c, std::vector<Vec2> pts, uint32_t col, bool closed, double w = 1.4) {
    iconPolyline(c, pts, col, closed, w);
}
void fill(IconContext& c, std::vector<Vec2> pts, uint32_t col) { iconFill(c, pts, col); }

void arc(IconContext& c, double cu, double cv, double r, double a0, double a1, uint32_t col, double w) {
    std::vector<Vec2> pts;
    for (int i = 0; i <= 16; ++i) {
        const double a = a0 + i * (a1 - a0) / 16;
        pts.push_back({cu + r * std::cos(a), cv - r * std::sin(a)});
    }
    iconPolyline(c, pts, col, false, w);
}

void circle(IconContext& c, double cu, double cv, double r, uint32_t col, bool filled) {
    const int n = std::max(12, int(2 * r));
    std::vector<Vec2> pts;
    for (int i = 0; i < n; ++i) pts.push_back({cu + r * std::cos(2 * kPi * i / n), cv + r * std::sin(2 * kPi * i / n)});
    if (filled) iconFill(c, pts, col);
    else iconPolyline(c, pts, col, true, 1.4);
}

void dashed(IconContext& c, double x1, double y1, double x2, double y2, uint32_t col, double w) {
    c.painter.setPen(col, w, true);
    c.painter.line(c.ox + x1, c.oy + y1, c.ox + x2, c.oy + y2);
}

void rect(IconContext& c, double x0, double y0, double x1, double y1, uint32_t col, double w = 1.4) {
    poly(c, {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}, col, true, w);
}

void square(IconContext& c, double x, double y, double w, double h, uint32_t col) {
    c.painter.fillRect(c.ox + x, c.oy + y, w, h, col);
}

void plus(IconContext& c, double u, double v, uint32_t col) {
    line(c, u - 2.5, v, u + 2.5, v, col, 1.6);
    line(c, u, v - 2.5, u, v + 2.5, col, 1.6);
}

void pencil(IconContext& c, double u, double v, uint32_t col) {
    fill(c, {{u, v + 6}, {u + 6, v}, {u + 7, v + 1}, {u + 1, v + 7}}, col);
}

void fallback(IconContext& c, const Ink& k) {
    poly(c, {{3, 3}, {13, 3}, {13, 13}, {3, 13}}, k.ink, true, 1.4);
    circle(c, 8, 8, 2, k.accent, true);
}

void hatch(IconContext& c, const Ink& k) {
    rect(c, 1, 1, 15, 15, k.ink, 1.2);
    const double seg[6][4] = {{1, 11, 5, 15}, {1, 7, 9, 15}, {1, 3, 13, 15},
                              {3, 1, 15, 13}, {7, 1, 15, 9}, {11, 1, 15, 5}};
    for (const auto& s : seg) line(c, s[0], s[1], s[2], s[3], k.accent, 1.1);
}

void zigzag(IconContext& c, const Ink& k) {
    poly(c, {{2, 13}, {6, 4}, {11, 9}, {14, 3}}, k.ink, false);
    iconDot(c, 6, 4, 3, k.accent);
    iconDot(c, 11, 9, 3, k.accent);
}

void rotate(IconContext& c, const Ink& k) {
    arc(c, 8, 8, 6, 0.4, 2 * kPi - 0.6, k.ink, 1.4);
    const double u = 8 + 6 * std::cos(0.4), v = 8 - 6 * std::sin(0.4);
    fill(c, {{u + 2.5, v + 1}, {u - 1.5, v - 3}, {u - 2, v + 2}}, k.accent);
}

void ticks(IconContext& c, const Ink& k) {
    line(c, 1, 10, 15, 10, k.ink);
    for (double u : {1.0, 4.5, 8.0, 11.5, 15.0}) line(c, u, 10, u, 6, k.accent, 1.2);
}

void blockSquare(IconContext& c, const Ink& k) {
    rect(c, 2, 5, 11, 14, k.ink);
    circle(c, 6.5, 9.5, 2.2, k.accent, false);
}

void lineTypes(IconContext& c, const Ink& k) {
    for (double u = 1; u < 15; u += 5) line(c, u, 4, u + 3.5, 4, k.ink);
    for (double u = 1; u < 15; u += 3) line(c, u, 8, u + 1.5, 8, k.accent);
    line(c, 1, 12.5, 15, 12.5, k.ink);
}

void twoSquares(IconContext& c, const Ink& k) {
    rect(c, 2, 2, 9, 9, k.ink, 1);
    rect(c, 6, 6, 14, 14, k.accent, 1);
}

void sheets(IconContext& c, const Ink& k) {
    poly(c, {{5, 4}, {5, 1.5}, {13.5, 1.5}, {13.5, 11.5}, {10, 11.5}}, k.accent, false);
    rect(c, 2, 4, 10, 14, k.ink);
}

void clipboard(IconContext& c, const Ink& k) {
    rect(c, 3, 3, 13, 14, k.ink);
    square(c, 6, 1.5, 4, 3, k.accent);
}

void layers(IconContext& c, const Ink& k) {
    fill(c, {{1, 11}, {8, 14}, {15, 11}, {8, 8}}, k.accent);
    poly(c, {{1, 8}, {8, 11}, {15, 8}, {8, 5}}, k.ink, true);
    poly(c, {{1, 5}, {8, 8}, {15, 5}, {8, 2}}, k.ink, true);
}

void cube(IconContext& c, const Ink& k) {
    poly(c, {{8, 1.5}, {14, 4.5}, {14, 11.5}, {8, 14.5}, {2, 11.5}, {2, 4.5}}, k.ink, true);
    poly(c, {{2, 4.5}, {8, 7.5}, {14, 4.5}}, k.ink, false);
    line(c, 8, 7.5, 8, 14.5, k.accent, 1.4);
}

void document(IconContext& c, const Ink& k) {
    poly(c, {{3, 1.5}, {10, 1.5}, {13, 4.5}, {13, 14.5}, {3, 14.5}}, k.ink, true);
    poly(c, {{10, 1.5}, {10, 4.5}, {13, 4.5}}, k.ink, false, 1);
}

void dimension(IconContext& c, const Ink& k) {
    line(c, 2, 14, 2, 4, k.ink, 1.2);
    line(c, 14, 14, 14, 4, k.ink, 1.2);
    line(c, 3, 6, 13, 6, k.accent, 1.2);
    fill(c, {{2, 6}, {5, 4.5}, {5, 7.5}}, k.accent);
    fill(c, {{14, 6}, {11, 4.5}, {11, 7.5}}, k.accent);
}

void featureLine(IconContext& c, const Ink& k) {
    const Vec2 v[4] = {{1, 12}, {6, 6}, {11, 9}, {15, 3}};
    poly(c, {v[0], v[1], v[2], v[3]}, k.accent, false, 1.6);
    for (const Vec2& q : v) fill(c, {{q.x, q.y - 2.2}, {q.x - 2, q.y + 1.4}, {q.x + 2, q.y + 1.4}}, k.ink);
}

void table(IconContext& c, const Ink& k) {
    rect(c, 1.5, 2, 14.5, 14, k.ink, 1.2);
    line(c, 1.5, 5.5, 14.5, 5.5, k.ink, 1);
    line(c, 5.5, 2, 5.5, 14, k.ink, 1);
    fill(c, {{14, 9}, {14, 13.5}, {9.5, 13.5}}, k.accent);
}

void terrainGrade(IconContext& c, const Ink& k) {
    poly(c, {{1, 13}, {5, 9}, {9, 11}, {15, 5}}, k.ink, false, 1);
    line(c, 1, 10, 15, 7, k.accent, 1.8);
}

void road(IconContext& c, const Ink& k) {
    line(c, 1, 15, 5, 1, k.ink, 1.3);
    line(c, 15, 15, 11, 1, k.ink, 1.3);
    dashed(c, 8, 15, 8, 1, k.accent, 1.4);
}

void staff(IconContext& c, const Ink& k) {
    line(c, 4, 15, 4, 1, k.ink, 1.8);
    fill(c, {{4, 1}, {14, 4}, {4, 7}}, k.accent);
}

void list(IconContext& c, const Ink& k) {
    for (double v : {3.0, 6.5, 10.0, 13.5}) {
        iconDot(c, 2.5, v, 2.2, k.accent);
        line(c, 5, v, 15, v, k.ink, 1.2);
    }
}

void box3d(IconContext& c, const Ink& k) {
    fill(c, {{2, 5}, {8, 2}, {14, 5}, {8, 8}}, k.accent);
    poly(c, {{2, 5}, {2, 11}, {8, 14}, {14, 11}, {14, 5}}, k.ink, false);
    line(c, 8, 8, 8, 14, k.ink);
}

void magnifier(IconContext& c, const Ink& k) {
    circle(c, 6.5, 6.5, 5, k.ink, false);
    line(c, 10.2, 10.2, 15, 15, k.ink, 2.4);
}

void fileDoc(IconContext& c, const Ink& k, const char* label) {
    poly(c, {{2, 1}, {11, 1}, {14, 4}, {14, 15}, {2, 15}}, k.ink, true);
    iconText(c, 3, 10, label, 5.5, k.accent);
    line(c, 4, 12.5, 10, 12.5, k.accent, 1.2);
}

void globe(IconContext& c, const Ink& k) {
    circle(c, 8, 8, 6.5, k.ink, false);
    line(c, 1.5, 8, 14.5, 8, k.ink, 1);
    poly(c, {{8, 1.5}, {11, 8}, {8, 14.5}}, k.ink, false, 1);
    fill(c, {{11, 11}, {16, 13}, {13, 16}}, k.accent);
}

void sheetFrame(IconContext& c, const Ink& k) {
    rect(c, 2, 2, 14, 14, k.ink);
    rect(c, 3.5, 3.5, 12.5, 12.5, k.ink, 0.8);
    square(c, 8, 10, 4.5, 2.5, k.accent);
}

void drop(IconContext& c, uint32_t color) {
    std::vector<Vec2> pts{{8, 1}};
    for (int i = 0; i <= 12; ++i) {
        const double a = kPi * (1.15 + 0.7 * i / 12.0);
        pts.push_back({8 + 5 * std::cos(a + kPi), 9.4 - 5 * std::sin(a + kPi)});
    }
    iconFill(c, pts, color);
}

void tab(IconContext& c, const Ink& k) {
    rect(c, 2, 5, 14, 14, k.ink);
    fill(c, {{2, 5}, {2, 2}, {8, 2}, {8, 5}}, k.accent);
}

void palette(IconContext& c, const Ink& k) {
    circle(c, 8, 8, 6.5, k.ink, false);
    circle(c, 5, 6, 1.6, 0xff4650e6u, true);
    circle(c, 9, 4.5, 1.6, 0xff3cc8f0u, true);
    circle(c, 11.5, 8, 1.6, 0xff64be50u, true);
    circle(c, 8, 11.5, 1.6, k.accent, true);
}

using Draw = void (*)(IconContext&, const Ink&);

struct IconRow {
    std::string_view key;
    Draw draw;
};

// clang-format off
constexpr IconRow kIcons[] = {
    {"LINHA", [](IconContext& c, const Ink& k) {
        line(c, 2, 14, 14, 2, k.ink);
        iconDot(c, 2, 14, 3.5, k.accent);
        iconDot(c, 14, 2, 3.5, k.accent);
    }},
    {"PLINE", [](IconContext& c, const Ink& k) {
        poly(c, {{1, 13}, {5, 4}, {10, 11}, {15, 3}}, k.ink, false);
        iconDot(c, 5, 4, 3, k.accent);
        iconDot(c, 10, 11, 3, k.accent);
    }},
    {"CIRCULO", [](IconContext& c, const Ink& k) {
        circle(c, 8, 8, 6, k.ink, false);
        iconDot(c, 8, 8, 2.5, k.accent);
    }},
    {"ARCO", [](IconContext& c, const Ink& k) {
        arc(c, 8, 11, 6.5, 0.1, kPi - 0.1, k.ink, 1.4);
        iconDot(c, 1.6, 10.5, 3, k.accent);
        iconDot(c, 14.4, 10.5, 3, k.accent);
    }},
    {"RETANGULO", [](IconContext& c, const Ink& k) {
        rect(c, 2, 4, 14, 12, k.ink);
        iconDot(c, 2, 4, 3, k.accent);
        iconDot(c, 14, 12, 3, k.accent);
    }},
    {"POLIGONO", [](IconContext& c, const Ink& k) {
        std::vector<Vec2> hex;
        for (int i = 0; i < 6; ++i) hex.push_back({8 + 6.5 * std::sin(i * kPi / 3), 8 - 6.5 * std::cos(i * kPi / 3)});
        poly(c, hex, k.ink, true);
        circle(c, 8, 8, 1.8, k.accent, true);
    }},
    {"TEXTO", [](IconContext& c, const Ink& k) {
        iconText(c, 1, 14, "A", 15, k.ink);
        line(c, 13.5, 3, 13.5, 14, k.accent, 1.4);
    }},
    {"PONTO", [](IconContext& c, const Ink& k) {
        line(c, 4, 4, 12, 12, k.ink);
        line(c, 4, 12, 12, 4, k.ink);
        circle(c, 8, 8, 1.8, k.accent, true);
    }},
    {"HACHURA", hatch},
    {"HACHURAEDIT", [](IconContext& c, const Ink& k) {
        hatch(c, k);
        fill(c, {{9, 15}, {15, 9}, {16, 10}, {10, 16}}, k.amber);
    }},
    {"MPOLIGONO", [](IconContext& c, const Ink& k) {
        const std::vector<Vec2> outer{{2, 4}, {9, 1.5}, {14.5, 6}, {12, 14}, {3, 13}};
        const std::vector<Vec2> hole{{6, 6}, {10, 6}, {10.5, 10}, {6.5, 10.5}};
        fill(c, outer, tint(k.accent, 0x96));
        fill(c, hole, k.background);
        poly(c, outer, k.ink, true);
        poly(c, hole, k.ink, true, 1);
    }},
    {"MOVER", [](IconContext& c, const Ink& k) {
        line(c, 8, 1, 8, 15, k.ink);
        line(c, 1, 8, 15, 8, k.ink);
        fill(c, {{8, 0}, {5.5, 3.5}, {10.5, 3.5}}, k.accent);
        fill(c, {{8, 16}, {5.5, 12.5}, {10.5, 12.5}}, k.accent);
        fill(c, {{0, 8}, {3.5, 5.5}, {3.5, 10.5}}, k.accent);
        fill(c, {{16, 8}, {12.5, 5.5}, {12.5, 10.5}}, k.accent);
    }},
    {"COPIAR", [](IconContext& c, const Ink& k) {
        poly(c, {{6, 5}, {6, 2}, {14, 2}, {14, 10}, {11, 10}}, k.accent, false);
        rect(c, 2, 5, 11, 14, k.ink);
    }},
    {"ROTACIONAR", rotate},
    {"GIRA2P", [](IconContext& c, const Ink& k) {
        rotate(c, k);
        circle(c, 8, 8, 1.6, k.accent, true);
        circle(c, 2, 8, 1.4, k.accent, true);
    }},
    {"ESCALA", [](IconContext& c, const Ink& k) {
        rect(c, 2, 2, 14, 14, k.ink);
        square(c, 2, 9, 5, 5, k.accent);
        line(c, 7, 9, 12, 4, k.accent, 1.4);
        fill(c, {{13, 3}, {9, 4}, {12, 7}}, k.accent);
    }},
    {"ESPELHAR", [](IconContext& c, const Ink& k) {
        fill(c, {{6.5, 3}, {6.5, 13}, {1, 13}}, k.ink);
        fill(c, {{9.5, 3}, {9.5, 13}, {15, 13}}, k.accent);
        dashed(c, 8, 1, 8, 15, k.grey, 1);
    }},
    {"OFFSET", [](IconContext& c, const Ink& k) {
        arc(c, 8, 16, 12, 0.6, kPi - 0.6, k.ink, 1.4);
        arc(c, 8, 16, 7, 0.6, kPi - 0.6, k.accent, 1.4);
    }},
    {"APARAR", [](IconContext& c, const Ink& k) {
        line(c, 1, 8, 15, 8, k.ink);
        line(c, 5, 2, 5, 14, k.accent, 1.6);
        line(c, 9, 5, 14, 11, k.red, 1.6);
        line(c, 9, 11, 14, 5, k.red, 1.6);
    }},
    {"ESTENDER", [](IconContext& c, const Ink& k) {
        line(c, 1, 8, 10, 8, k.ink);
        fill(c, {{12, 8}, {8.5, 5.5}, {8.5, 10.5}}, k.ink);
        line(c, 14, 2, 14, 14, k.accent, 1.8);
    }},
    {"CHANFRO", [](IconContext& c, const Ink& k) {
        line(c, 2, 15, 2, 8, k.ink);
        line(c, 8, 2, 15, 2, k.ink);
        line(c, 2, 8, 8, 2, k.accent, 1.8);
    }},
    {"CONCORDAR", [](IconContext& c, const Ink& k) {
        line(c, 2, 15, 2, 8, k.ink);
        line(c, 8, 2, 15, 2, k.ink);
        arc(c, 8, 8, 6, kPi, kPi / 2, k.accent, 1.8);
    }},
    {"JUNTAR", [](IconContext& c, const Ink& k) {
        line(c, 1, 13, 8, 6, k.ink);
        line(c, 8, 6, 15, 13, k.ink);
        circle(c, 8, 6, 2.2, k.accent, true);
    }},
    {"EXPLODIR", [](IconContext& c, const Ink& k) {
        for (int i = 0; i < 8; ++i) {
            const double a = i * kPi / 4;
            line(c, 8 + 3 * std::cos(a), 8 - 3 * std::sin(a), 8 + 7 * std::cos(a), 8 - 7 * std::sin(a),
                 i % 2 ? k.accent : k.ink);
        }
    }},
    {"APAGAR", [](IconContext& c, const Ink& k) {
        poly(c, {{3.5, 4.5}, {12.5, 4.5}, {11.5, 15}, {4.5, 15}}, k.ink, true);
        line(c, 2, 3, 14, 3, k.ink);
        poly(c, {{6, 3}, {6.5, 1}, {9.5, 1}, {10, 3}}, k.ink, false, 1.2);
        line(c, 6.5, 7, 7, 13, k.accent, 1.2);
        line(c, 9.5, 7, 9, 13, k.accent, 1.2);
    }},
    {"ALINHAR", [](IconContext& c, const Ink& k) {
        dashed(c, 3, 13, 11, 11, k.grey, 1);
        dashed(c, 6, 5, 14, 3, k.grey, 1);
        circle(c, 3, 13, 2, k.ink, true);
        circle(c, 6, 5, 2, k.ink, true);
        circle(c, 11, 11, 2, k.accent, true);
        circle(c, 14, 3, 2, k.accent, true);
    }},
    {"DIVIDIR", ticks},
    {"MEDIR", [](IconContext& c, const Ink& k) {
        ticks(c, k);
        iconText(c, 5.5, 5, "m", 7, k.accent);
    }},
    {"VERTICE", zigzag},
    {"VERTADD", [](IconContext& c, const Ink& k) {
        zigzag(c, k);
        plus(c, 12.5, 12.5, k.accent);
    }},
    {"VERTDEL", [](IconContext& c, const Ink& k) {
        zigzag(c, k);
        line(c, 10, 12.5, 15, 12.5, k.red, 1.6);
    }},
    {"PONTASSOLTAS", [](IconContext& c, const Ink& k) {
        line(c, 1, 12, 7, 8, k.ink);
        line(c, 9, 7.5, 15, 3, k.ink);
        circle(c, 8, 8, 3.2, k.red, false);
    }},
    {"BLOCO", [](IconContext& c, const Ink& k) {
        blockSquare(c, k);
        plus(c, 12.5, 3.5, k.accent);
    }},
    {"INSERIR", [](IconContext& c, const Ink& k) {
        blockSquare(c, k);
        line(c, 13, 0.5, 13, 4, k.accent);
        fill(c, {{13, 6.5}, {10.8, 3.5}, {15.2, 3.5}}, k.accent);
    }},
    {"EDITARBLOCO", [](IconContext& c, const Ink& k) {
        blockSquare(c, k);
        pencil(c, 9, 0, k.amber);
    }},
    {"LIMPARBLOCOS", blockSquare},
    {"COR", [](IconContext& c, const Ink&) {
        square(c, 1.5, 1.5, 6, 6, 0xff3c46e6u);
        square(c, 8.5, 1.5, 6, 6, 0xff3cc8f0u);
        square(c, 1.5, 8.5, 6, 6, 0xff5abe46u);
        square(c, 8.5, 8.5, 6, 6, 0xfff08c46u);
    }},
    {"CAMADA", layers},
    {"PARACAMADA", layers},
    {"TIPOLINHA", lineTypes},
    {"ESCALATL", [](IconContext& c, const Ink& k) {
        lineTypes(c, k);
        line(c, 11, 15, 15, 10, k.accent, 1.4);
    }},
    {"ESPESSURA", [](IconContext& c, const Ink& k) {
        line(c, 2, 3.5, 14, 3.5, k.ink, 0.8);
        line(c, 2, 7.5, 14, 7.5, k.ink, 1.8);
        line(c, 2, 12.5, 14, 12.5, k.accent, 3.2);
    }},
    {"CORRESPONDER", [](IconContext& c, const Ink& k) {
        fill(c, {{3, 1}, {9, 1}, {9, 5}, {3, 5}}, k.accent);
        line(c, 6, 5, 6, 9, k.ink);
        rect(c, 4.5, 9, 7.5, 15, k.ink, 1.2);
        line(c, 11, 9, 15, 9, k.ink, 1.2);
        line(c, 11, 12, 14, 12, k.ink, 1.2);
    }},
    {"SELSEMELHANTE", twoSquares},
    {"SELRAPIDA", [](IconContext& c, const Ink& k) {
        twoSquares(c, k);
        plus(c, 10, 10, k.ink);
    }},
    {"COPIARCLIP", sheets},
    {"COPIABASE", sheets},
    {"RECORTAR", sheets},
    {"COLAR", clipboard},
    {"COLARORIG", [](IconContext& c, const Ink& k) {
        clipboard(c, k);
        circle(c, 8, 9, 2, k.accent, true);
    }},
    // Annotation.
    {"COTA", dimension},
    {"COTALINEAR", dimension},
    {"COTACONTINUA", [](IconContext& c, const Ink& k) {
        dimension(c, k);
        line(c, 8, 14, 8, 4, k.ink, 1.2);
    }},
    {"COTABASE", [](IconContext& c, const Ink& k) {
        dimension(c, k);
        line(c, 2, 11, 14, 11, k.accent, 1);
    }},
    {"COTAALINHADA", [](IconContext& c, const Ink& k) {
        line(c, 2, 14, 2, 4, k.ink, 1.2);
        line(c, 14, 9, 14, 4, k.ink, 1.2);
        line(c, 2, 5, 14, 2, k.accent, 1.2);
    }},
    {"COTAANGULAR", [](IconContext& c, const Ink& k) {
        line(c, 2, 14, 15, 14, k.ink, 1.2);
        line(c, 2, 14, 11, 3, k.ink, 1.2);
        poly(c, {{11, 14}, {11.3, 11}, {10.4, 8.4}, {8.8, 6.6}}, k.accent, false);
    }},
    {"COTARAIO", [](IconContext& c, const Ink& k) {
        circle(c, 8, 8, 6, k.ink, false);
        line(c, 8, 8, 12.3, 3.7, k.accent);
        circle(c, 8, 8, 1, k.accent, true);
    }},
    {"COTADIAMETRO", [](IconContext& c, const Ink& k) {
        circle(c, 8, 8, 6, k.ink, false);
        line(c, 3.8, 12.2, 12.2, 3.8, k.accent);
        circle(c, 8, 8, 1, k.accent, true);
    }},
    {"COTAARCO", [](IconContext& c, const Ink& k) {
        poly(c, {{2, 12}, {4, 6}, {8, 3.5}, {12, 6}, {14, 12}}, k.ink, false);
        poly(c, {{3, 8}, {5, 3.5}, {8, 1.8}, {11, 3.5}, {13, 8}}, k.accent, false, 1.2);
    }},
    {"COTARAPIDA", [](IconContext& c, const Ink& k) {
        poly(c, {{1, 13}, {6, 13}, {6, 9}, {11, 9}, {11, 13}, {15, 13}}, k.ink, false);
        line(c, 1, 5, 15, 5, k.accent, 1.2);
        for (double u : {1.0, 6.0, 11.0, 15.0}) line(c, u, 3.5, u, 6.5, k.accent, 1.2);
    }},
    {"COTADECLIV", [](IconContext& c, const Ink& k) {
        line(c, 1, 13, 15, 13, k.ink);
        line(c, 1, 13, 15, 5, k.accent);
        iconText(c, 8, 12.5, "%", 7, k.ink);
    }},
    {"COTAAREA", [](IconContext& c, const Ink& k) {
        rect(c, 2, 3, 14, 13, k.ink);
        iconText(c, 4, 10.5, "m2", 6.5, k.accent);
    }},
    {"CHAMADA", [](IconContext& c, const Ink& k) {
        poly(c, {{2, 14}, {8, 6}, {15, 6}}, k.ink, false);
        fill(c, {{1.5, 14.5}, {2.5, 10.5}, {5, 12.5}}, k.accent);
    }},
    {"ESCALAANOT", [](IconContext& c, const Ink& k) {
        iconText(c, 1, 11, "1:", 7, k.ink);
        line(c, 9, 14, 15, 3, k.accent);
    }},
    {"LISTAR", list},
    {"ROTINAS", list},
    // Surfaces, points and survey.
    {"SUPERFICIE", [](IconContext& c, const Ink& k) {
        fill(c, {{6, 2}, {15, 5}, {12, 14}}, tint(k.accent, 0x5a));
        poly(c, {{1, 13}, {6, 2}, {15, 5}, {12, 14}}, k.accent, true);
        line(c, 6, 2, 12, 14, k.accent, 1.2);
    }},
    {"TRIANGULOS", [](IconContext& c, const Ink& k) {
        poly(c, {{1, 13}, {6, 2}, {15, 5}, {12, 14}}, k.ink, true);
        line(c, 6, 2, 12, 14, k.ink, 1.2);
    }},
    {"VOLSUP", box3d},
    {"VOLUME", box3d},
    {"VOLUMES", table},
    {"TABVOLUME", table},
    {"TALUDE", [](IconContext& c, const Ink& k) {
        poly(c, {{1, 13}, {5, 7}, {11, 7}, {15, 13}}, k.ink, false);
        line(c, 5, 7, 11, 7, k.accent, 2);
        line(c, 2.5, 9, 4, 10, k.accent, 1.2);
        line(c, 13.5, 9, 12, 10, k.accent, 1.2);
    }},
    {"MAPACORTE", [](IconContext& c, const Ink& k) {
        square(c, 1, 2, 7, 12, 0xffe6783cu);
        square(c, 8, 2, 7, 12, 0xff3c46dcu);
        rect(c, 1, 2, 15, 14, k.ink, 1.2);
    }},
    {"LINHARECURSO", featureLine},
    {"LRELEV", featureLine},
    {"LRSUP", featureLine},
    {"LRDECLIV", featureLine},
    {"LROFFSET", featureLine},
    {"TALUDELR", [](IconContext& c, const Ink& k) {
        featureLine(c, k);
        for (double u : {4.0, 8.0, 12.0}) line(c, u, 13, u + 1.5, 15, k.ink, 1.1);
    }},
    {"UTM", [](IconContext& c, const Ink& k) {
        rect(c, 1, 1, 15, 15, k.ink);
        for (double t : {6.0, 10.5}) {
            line(c, t, 1, t, 15, k.ink, 0.7);
            line(c, 1, t, 15, t, k.ink, 0.7);
        }
        circle(c, 10.5, 6, 1.8, k.accent, true);
    }},
    {"DIST", [](IconContext& c, const Ink& k) {
        line(c, 1, 12, 15, 4, k.ink);
        for (double u : {3.0, 8.0, 13.0}) {
            const double v = 12 - (u - 1) * 8 / 14;
            line(c, u - 1, v - 2, u + 1, v + 2, k.accent, 1.2);
        }
    }},
    {"ID", [](IconContext& c, const Ink& k) {
        line(c, 8, 0.5, 8, 15.5, k.ink, 1.1);
        line(c, 0.5, 8, 15.5, 8, k.ink, 1.1);
        circle(c, 8, 8, 3.5, k.accent, false);
    }},
    {"AREA", [](IconContext& c, const Ink& k) {
        const std::vector<Vec2> pent{{2, 5}, {8, 1.5}, {14.5, 5}, {12.5, 14}, {3.5, 13}};
        fill(c, pent, tint(k.accent, 0x6e));
        poly(c, pent, k.ink, true);
    }},
    // Design.
    {"ESTACA", staff},
    {"IRESTACA", staff},
    {"GREIDEAUTO", [](IconContext& c, const Ink& k) {
        terrainGrade(c, k);
        iconText(c, 10.5, 15.5, "A", 6.5, k.amber);
    }},
    {"COTAEIXO", terrainGrade},
    {"SECOES", [](IconContext& c, const Ink& k) {
        dashed(c, 8, 1, 8, 15, k.grey, 1);
        poly(c, {{1, 12}, {5, 13}, {10, 12.5}, {15, 10}}, k.ink, false, 1.1);
        poly(c, {{1, 8}, {4, 11}, {12, 11}, {15, 6}}, k.accent, false, 1.6);
    }},
    {"CORREDOR", road},
    {"EDITARCORREDOR", road},
    {"QUADROCORREDOR", road},
    {"NIVELAREIXO", [](IconContext& c, const Ink& k) {
        line(c, 1, 12, 15, 12, k.ink);
        const double tops[4] = {6, 8, 6, 8};
        for (int i = 0; i < 4; ++i) {
            line(c, 2 + 4.0 * i, 12, 2 + 4.0 * i, tops[i], k.accent, 1.4);
            circle(c, 2 + 4.0 * i, 12, 1.1, k.ink, true);
        }
    }},
    {"RAIO", [](IconContext& c, const Ink& k) {
        arc(c, 3, 13, 11, 0, kPi / 2, k.ink, 1.4);
        line(c, 3, 13, 10.8, 5.2, k.accent);
        circle(c, 3, 13, 1.2, k.accent, true);
    }},
    // Files, view and tools.
    {"ZOOM", magnifier},
    {"ZOOME", [](IconContext& c, const Ink& k) {
        magnifier(c, k);
        line(c, 4, 6.5, 9, 6.5, k.accent, 1.6);
    }},
    {"ZOOMJ", [](IconContext& c, const Ink& k) {
        magnifier(c, k);
        rect(c, 4, 4, 9, 9, k.accent, 1.1);
    }},
    {"PAN", [](IconContext& c, const Ink& k) {
        line(c, 8, 2, 8, 14, k.ink, 1.3);
        line(c, 2, 8, 14, 8, k.ink, 1.3);
        fill(c, {{8, 0.5}, {6, 3.5}, {10, 3.5}}, k.accent);
        fill(c, {{8, 15.5}, {6, 12.5}, {10, 12.5}}, k.accent);
        fill(c, {{0.5, 8}, {3.5, 6}, {3.5, 10}}, k.accent);
        fill(c, {{15.5, 8}, {12.5, 6}, {12.5, 10}}, k.accent);
    }},
    {"IMPDXF", [](IconContext& c, const Ink& k) { fileDoc(c, k, "DXF"); }},
    {"EXPDXF", [](IconContext& c, const Ink& k) { fileDoc(c, k, "DXF"); }},
    {"IMPLANDXML", [](IconContext& c, const Ink& k) { fileDoc(c, k, "XML"); }},
    {"EXPLANDXML", [](IconContext& c, const Ink& k) { fileDoc(c, k, "XML"); }},
    {"IMPKML", globe},
    {"EXPKML", globe},
    {"IMPESTILOS", palette},
    {"EXPESTILOS", palette},
    {"EDITESTILO", palette},
    {"NOVAABA", tab},
    {"FECHARABA", tab},
    {"FOLHA", sheetFrame},
    {"FOLHAJANELA", sheetFrame},
    {"FOLHAVISTA", [](IconContext& c, const Ink& k) {
        rect(c, 1, 2, 15, 14, k.ink);
        rect(c, 3, 4, 9, 12, k.accent, 1.1);
        rect(c, 10.5, 8, 14, 12, k.accent, 1.1);
    }},
    {"PLANILHA", [](IconContext& c, const Ink& k) {
        rect(c, 2, 2, 14, 14, k.ink, 1.2);
        line(c, 2, 6, 14, 6, k.ink, 1);
        line(c, 2, 10, 14, 10, k.ink, 1);
        line(c, 6, 2, 6, 14, k.ink, 1);
        square(c, 2.5, 2.5, 3, 3, k.accent);
    }},
    {"GOTA", [](IconContext& c, const Ink&) { drop(c, 0xfff0a046u); }},
    {"BACIA", [](IconContext& c, const Ink& k) {
        drop(c, 0xfff0a046u);
        poly(c, {{1, 3}, {4, 8}, {2, 14}}, k.ink, false, 1.2);
    }},
    {"RACIONAL", [](IconContext& c, const Ink&) {
        drop(c, 0xfff0a046u);
        iconText(c, 5.2, 12.5, "Q", 7.5, 0xffffffffu);
    }},
    {"VERIFICARPROJETO", [](IconContext& c, const Ink& k) {
        poly(c, {{8, 1.5}, {15, 14}, {1, 14}}, k.ink, true);
        line(c, 8, 5.5, 8, 10, k.accent, 1.8);
        square(c, 7.1, 11.2, 1.8, 1.8, k.accent);
    }},
    {"ANALISE", [](IconContext& c, const Ink& k) {
        rect(c, 1, 9, 7, 15, k.ink);
        poly(c, {{9, 2}, {15, 4}, {13.5, 9}, {7.5, 7}}, k.accent, true);
        dashed(c, 7, 12, 11, 6, k.amber, 1);
    }},
    {"DIMPILAR", [](IconContext& c, const Ink& k) {
        rect(c, 4, 1, 12, 15, k.ink);
        for (const Vec2 q : {Vec2{6, 3}, Vec2{10, 3}, Vec2{6, 13}, Vec2{10, 13}}) circle(c, q.x, q.y, 1.2, k.accent, true);
    }},
    {"DIMLAJE", [](IconContext& c, const Ink& k) {
        square(c, 1, 6, 14, 3, k.accent);
        line(c, 3, 9, 3, 15, k.ink);
        line(c, 13, 9, 13, 15, k.ink);
    }},
    {"DIMSAPATA", [](IconContext& c, const Ink& k) {
        square(c, 1, 10, 14, 4, k.ink);
        square(c, 6, 2, 4, 8, k.accent);
    }},
    {"DIMTUBULAO", [](IconContext& c, const Ink& k) {
        fill(c, {{6, 1}, {10, 1}, {10, 9}, {14, 14}, {2, 14}, {6, 9}}, k.accent);
    }},
    {"CONFIGURAR", [](IconContext& c, const Ink& k) {
        circle(c, 8, 8, 4.5, k.ink, false);
        for (int i = 0; i < 8; ++i) {
            const double a = i * kPi / 4;
            line(c, 8 + 5 * std::cos(a), 8 - 5 * std::sin(a), 8 + 7.2 * std::cos(a), 8 - 7.2 * std::sin(a), k.ink, 2);
        }
        circle(c, 8, 8, 1.8, k.accent, true);
    }},
    {"OSNAP", [](IconContext& c, const Ink& k) {
        line(c, 8, 0.5, 8, 15.5, k.ink, 1);
        line(c, 0.5, 8, 15.5, 8, k.ink, 1);
        rect(c, 4, 4, 12, 12, k.amber, 1.6);
    }},
    {"PYTHON", [](IconContext& c, const Ink& k) { iconText(c, 1.5, 12, "Py", 10, k.accent); }},
    {"ASSISTENTE", [](IconContext& c, const Ink& k) {
        fill(c, {{8, 0.5}, {9.8, 6.2}, {15.5, 8}, {9.8, 9.8}, {8, 15.5}, {6.2, 9.8}, {0.5, 8}, {6.2, 6.2}}, k.accent);
    }},
    {"REFAZER", [](IconContext& c, const Ink& k) {
        arc(c, 7, 9, 5, 0.54, 4.04, k.ink, 1.8);
        fill(c, {{13, 5}, {15.5, 10}, {10.5, 10}}, k.accent);
    }},
    // The top bar's buttons and view switch.
    {"3D", cube},
    {"PLANTA",
     [](IconContext& c, const Ink& k) {
         rect(c, 2, 2, 14, 14, k.ink);
         iconText(c, 5, 11.5, "N", 8, k.accent);
     }},
    {"NOVO", [](IconContext& c, const Ink& k) {
        document(c, k);
        plus(c, 8, 9.5, k.accent);
    }},
    {"ABRIR", [](IconContext& c, const Ink& k) {
        poly(c, {{1, 3}, {6, 3}, {7.5, 5}, {14, 5}, {14, 14}, {1, 14}}, k.ink, true);
        fill(c, {{3, 8}, {15.5, 8}, {13.5, 14}, {1, 14}}, k.accent);
    }},
    {"SALVAR", [](IconContext& c, const Ink& k) {
        poly(c, {{2, 2}, {12, 2}, {14, 4}, {14, 14}, {2, 14}}, k.ink, true);
        square(c, 5, 2, 6, 4, k.accent);
        rect(c, 4.5, 9, 11.5, 14, k.ink, 1);
    }},
    {"PLOTAR", [](IconContext& c, const Ink& k) {
        rect(c, 4, 1.5, 12, 6, k.ink, 1.2);
        rect(c, 1.5, 6, 14.5, 12, k.ink);
        square(c, 4.5, 10, 7, 5, k.accent);
    }},
    {"U",
     [](IconContext& c, const Ink& k) {
         arc(c, 9, 9, 5, 2.6, -0.9, k.ink, 1.8);
         fill(c, {{1.5, 7.5}, {5.5, 4.5}, {5.5, 10}}, k.accent);
     }},
};
// clang-format on

const IconRow* findIcon(std::string_view key) {
    for (const IconRow& r : kIcons)
        if (r.key == key) return &r;
    return nullptr;
}

} // namespace

std::vector<std::string> iconKeys() {
    std::vector<std::string> keys;
    for (const IconRow& r : kIcons) keys.emplace_back(r.key);
    return keys;
}

void drawIcon(Painter& painter, const std::string& key, double x, double y, uint32_t color, uint32_t second) {
    IconContext c{painter, x, y};
    const Ink k = colours(color, second);
    const IconRow* row = findIcon(key);
    if (!row && std::string_view(key).starts_with("VISTA")) row = findIcon("3D");
    if (row) row->draw(c, k);
    else fallback(c, k);
}

} // namespace kz
