// Icons of drawing and hatching, modifying, and blocks, layers, properties, selection and the
// clipboard.
#include <cmath>

#include "core/ui/icons/icon_shapes.h"

namespace kz::icon {

namespace {

// The six lines run down to the right, 4 apart in height (v - u is 10, 6, 2, -2, -6, -10). Their
// ends lie exactly on the frame from 1 to 15, so the pattern needs no clipping; moving the frame
// means recomputing the table.
void hatch(IconContext& c, const Ink& k) {
    rect(c, 1, 1, 15, 15, k.ink, 1.2);
    const double seg[6][4] = {{1, 11, 5, 15}, {1, 7, 9, 15}, {1, 3, 13, 15},
                              {3, 1, 15, 13}, {7, 1, 15, 9}, {11, 1, 15, 5}};
    for (const auto& s : seg) line(c, s[0], s[1], s[2], s[3], k.accent, 1.1);
}

// The dots mark the two inner corners only. The lower right stays empty, because VERTADD and
// VERTDEL put their plus and minus there, around (12.5, 12.5).
void zigzag(IconContext& c, const Ink& k) {
    poly(c, {{2, 13}, {6, 4}, {11, 9}, {14, 3}}, k.ink, false);
    iconDot(c, 6, 4, 3, k.accent);
    iconDot(c, 11, 9, 3, k.accent);
}

void rotate(IconContext& c, const Ink& k) {
    // Angles are in radians. The ends leave 1 radian open on the right, from 2 pi - 0.6 round to
    // 0.4.
    arc(c, 8, 8, 6, 0.4, 2 * kPi - 0.6, k.ink, 1.4);
    // The point of the circle at the arc's first angle, about (13.5, 5.7), carries the arrowhead.
    // The sine is subtracted because v grows downwards; a changed 0.4 or radius must be changed
    // here too.
    const double u = 8 + 6 * std::cos(0.4), v = 8 - 6 * std::sin(0.4);
    fill(c, {{u + 2.5, v + 1}, {u - 1.5, v - 3}, {u - 2, v + 2}}, k.accent);
}

void ticks(IconContext& c, const Ink& k) {
    line(c, 1, 10, 15, 10, k.ink);
    // Five ticks 3.5 apart, both ends included, cut the base line into four equal parts.
    for (double u : {1.0, 4.5, 8.0, 11.5, 15.0}) line(c, u, 10, u, 6, k.accent, 1.2);
}

void blockSquare(IconContext& c, const Ink& k) {
    // rect takes two opposite corners, while square takes a corner and a size. The block keeps to
    // the lower left, so that BLOCO, INSERIR and EDITARBLOCO can add their sign at the upper
    // right.
    rect(c, 2, 5, 11, 14, k.ink);
    circle(c, 6.5, 9.5, 2.2, k.accent, false);
}

void lineTypes(IconContext& c, const Ink& k) {
    // Dashes of 3.5 with gaps of 1.5 start at 1, 6 and 11; the next row has dashes of 1.5 starting
    // at 1, 4, 7, 10 and 13. Both rows end at 14.5, and the steps are whole numbers, so the double
    // counters stay exact.
    for (double u = 1; u < 15; u += 5) line(c, u, 4, u + 3.5, 4, k.ink);
    for (double u = 1; u < 15; u += 3) line(c, u, 8, u + 1.5, 8, k.accent);
    line(c, 1, 12.5, 15, 12.5, k.ink);
}

void twoSquares(IconContext& c, const Ink& k) {
    rect(c, 2, 2, 9, 9, k.ink, 1);
    rect(c, 6, 6, 14, 14, k.accent, 1);
}

void sheets(IconContext& c, const Ink& k) {
    // The rear sheet is an open line from the front sheet's top edge (5, 4) to its right edge (10,
    // 11.5). The front one has no fill, so a closed outline would show through it.
    poly(c, {{5, 4}, {5, 1.5}, {13.5, 1.5}, {13.5, 11.5}, {10, 11.5}}, k.accent, false);
    rect(c, 2, 4, 10, 14, k.ink);
}

void clipboard(IconContext& c, const Ink& k) {
    rect(c, 3, 3, 13, 14, k.ink);
    // Drawn after the board, the clip spans 1.5 to 4.5 in height and so covers the middle of the
    // top edge at 3.
    square(c, 6, 1.5, 4, 3, k.accent);
}

void layers(IconContext& c, const Ink& k) {
    // The same rhombus three times, each 3 higher than the last, from the bottom up. The filled
    // one comes first so that the outlines above, which overlap it, stay visible.
    fill(c, {{1, 11}, {8, 14}, {15, 11}, {8, 8}}, k.accent);
    poly(c, {{1, 8}, {8, 11}, {15, 8}, {8, 5}}, k.ink, true);
    poly(c, {{1, 5}, {8, 8}, {15, 5}, {8, 2}}, k.ink, true);
}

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
        // The ends of the arc come to about (14.5, 10.4) and (1.5, 10.4), and the two dots are
        // placed by hand on them.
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
        // Corner 0 is at the top, (8, 1.5), and each next one is 60 degrees further clockwise:
        // corner 1 is at about (13.6, 4.75). The first corner is not repeated, since the outline
        // is closed by poly.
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
        // The amber band must follow the hatch, because it covers the frame's lower right corner.
        fill(c, {{9, 15}, {15, 9}, {16, 10}, {10, 16}}, k.amber);
    }},
    {"MPOLIGONO", [](IconContext& c, const Ink& k) {
        const std::vector<Vec2> outer{{2, 4}, {9, 1.5}, {14.5, 6}, {12, 14}, {3, 13}};
        const std::vector<Vec2> hole{{6, 6}, {10, 6}, {10.5, 10}, {6.5, 10.5}};
        // The hole is not cut out but painted over in the background colour, so the order counts:
        // outer area, hole, then both outlines on top of the fills.
        fill(c, outer, tint(k.accent, 0x96));
        fill(c, hole, k.background);
        poly(c, outer, k.ink, true);
        poly(c, hole, k.ink, true, 1);
    }},
    {"MOVER", [](IconContext& c, const Ink& k) {
        // The shafts stop at 1 and 15, inside the arrowheads, whose tips reach 0 and 16; longer
        // shafts would blunt the tips.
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
        // The two dots are the centre of the turn and a point on its circle, 6 to the left of it.
        circle(c, 8, 8, 1.6, k.accent, true);
        circle(c, 2, 8, 1.4, k.accent, true);
    }},
    {"ESCALA", [](IconContext& c, const Ink& k) {
        rect(c, 2, 2, 14, 14, k.ink);
        // The small square fills the lower left corner of the large one, and the arrow starts at
        // its free corner (7, 9).
        square(c, 2, 9, 5, 5, k.accent);
        line(c, 7, 9, 12, 4, k.accent, 1.4);
        fill(c, {{13, 3}, {9, 4}, {12, 7}}, k.accent);
    }},
    {"ESPELHAR", [](IconContext& c, const Ink& k) {
        // The two triangles mirror each other about the dashed axis at 8: each u becomes 16 - u,
        // so 6.5 pairs with 9.5 and 1 with 15. Change them together.
        fill(c, {{6.5, 3}, {6.5, 13}, {1, 13}}, k.ink);
        fill(c, {{9.5, 3}, {9.5, 13}, {15, 13}}, k.accent);
        dashed(c, 8, 1, 8, 15, k.grey, 1);
    }},
    {"OFFSET", [](IconContext& c, const Ink& k) {
        // Both arcs share the centre (8, 16) and the angles, so the distance between them is 5 all
        // along.
        arc(c, 8, 16, 12, 0.6, kPi - 0.6, k.ink, 1.4);
        arc(c, 8, 16, 7, 0.6, kPi - 0.6, k.accent, 1.4);
    }},
    {"APARAR", [](IconContext& c, const Ink& k) {
        line(c, 1, 8, 15, 8, k.ink);
        line(c, 5, 2, 5, 14, k.accent, 1.6);
        // The red cross is centred at (11.5, 8) on the line, marking the piece to the right of the
        // cutting edge at 5.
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
        // The circle about (8, 8) meets the lines at their inner ends: angle pi gives (2, 8) and
        // pi / 2 gives (8, 2). CHANFRO joins the same two points with a straight line.
        arc(c, 8, 8, 6, kPi, kPi / 2, k.accent, 1.8);
    }},
    {"JUNTAR", [](IconContext& c, const Ink& k) {
        line(c, 1, 13, 8, 6, k.ink);
        line(c, 8, 6, 15, 13, k.ink);
        circle(c, 8, 6, 2.2, k.accent, true);
    }},
    {"EXPLODIR", [](IconContext& c, const Ink& k) {
        for (int i = 0; i < 8; ++i) {
            // Eight rays 45 degrees apart, from radius 3 to 7. Even ones lie along the axes in
            // ink, odd ones on the diagonals in accent; ray 1 runs from about (10.1, 5.9) to
            // (12.9, 3.1).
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
        // Both dashed paths make the same shift, 8 right and 2 up, from an ink point to an accent
        // one. They come first so that the dots cover their ends.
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
        // The ring of radius 3.2 encloses both loose ends, (7, 8) and (9, 7.5), and the gap
        // between them.
        circle(c, 8, 8, 3.2, k.red, false);
    }},
    {"BLOCO", [](IconContext& c, const Ink& k) {
        blockSquare(c, k);
        plus(c, 12.5, 3.5, k.accent);
    }},
    {"INSERIR", [](IconContext& c, const Ink& k) {
        blockSquare(c, k);
        // The shaft runs to 4, half a unit into the head that begins at 3.5, so no gap shows
        // between them.
        line(c, 13, 0.5, 13, 4, k.accent);
        fill(c, {{13, 6.5}, {10.8, 3.5}, {15.2, 3.5}}, k.accent);
    }},
    {"EDITARBLOCO", [](IconContext& c, const Ink& k) {
        blockSquare(c, k);
        pencil(c, 9, 0, k.amber);
    }},
    {"LIMPARBLOCOS", blockSquare},
    {"COR", [](IconContext& c, const Ink&) {
        // These four colours are fixed and the Ink parameter has no name, so this icon looks the
        // same whichever inks are passed.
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
        // The plus sits at the centre of the accent square, which spans 6 to 14.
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
};
// clang-format on

} // namespace

// The span views a table with static storage, so callers may keep it for the whole run.
std::span<const IconRow> drawingIcons() { return kIcons; }

} // namespace kz::icon
