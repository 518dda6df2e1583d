// Icons of annotation (dimensions, labels, texts, point and legend styles), points and
// coordinate-geometry lines, surfaces with grading and volumes, and survey and inquiry.
#include <cmath>

#include "core/paint/painter.h"

#include "core/ui/icons/icon_shapes.h"

namespace kz::icon {

namespace {

// Two extension lines with the dimension line between them, arrowheads at both ends.
void dimension(IconContext& c, const Ink& k) {
    line(c, 2, 14, 2, 4, k.ink, 1);
    line(c, 14, 14, 14, 4, k.ink, 1);
    // The dimension line sits high, at v = 7, which leaves room below it for the second line that
    // COTABASE adds at v = 11.
    line(c, 2, 7, 14, 7, k.accent, 1.3);
    fill(c, {{2, 7}, {5, 5.5}, {5, 8.5}}, k.accent);
    fill(c, {{14, 7}, {11, 5.5}, {11, 8.5}}, k.accent);
}

// The base of the feature line icons. The triangles come after the line so that they cover its
// corners: the vertex (6, 6) gets a tip at (6, 3.8) and a base at v = 7.4.
void featureLine(IconContext& c, const Ink& k) {
    const Vec2 v[4] = {{1, 12}, {6, 6}, {11, 9}, {15, 3}};
    poly(c, {v[0], v[1], v[2], v[3]}, k.accent, false, 1.6);
    for (const Vec2& q : v) fill(c, {{q.x, q.y - 2.2}, {q.x - 2, q.y + 1.4}, {q.x + 2, q.y + 1.4}}, k.ink);
}

// A frame with a header row and a first column, and a filled triangle in the lower right corner.
// Many report commands reach it through the TABVOLUME key in iconKeyFor.
void table(IconContext& c, const Ink& k) {
    rect(c, 1.5, 2, 14.5, 14, k.ink, 1.2);
    line(c, 1.5, 5.5, 14.5, 5.5, k.ink, 1);
    line(c, 5.5, 2, 5.5, 14, k.ink, 1);
    fill(c, {{14, 9}, {14, 13.5}, {9.5, 13.5}}, k.accent);
}

// Four rows 3.5 apart. iconDot centres its square on the point, so dot and line share the same v.
void list(IconContext& c, const Ink& k) {
    for (double v : {3.0, 6.5, 10.0, 13.5}) {
        iconDot(c, 2.5, v, 2.2, k.accent);
        line(c, 5, v, 15, v, k.ink, 1.2);
    }
}

// The top face is filled and has no stroke along its two rear edges: the outline is open and runs
// from (2, 5) round the bottom to (14, 5).
void box3d(IconContext& c, const Ink& k) {
    fill(c, {{2, 5}, {8, 2}, {14, 5}, {8, 8}}, k.accent);
    poly(c, {{2, 5}, {2, 11}, {8, 14}, {14, 11}, {14, 5}}, k.ink, false);
    line(c, 8, 8, 8, 14, k.ink);
}

// A small diagonal cross of half-size h.
void cross(IconContext& c, double u, double v, double h, uint32_t col, double w = 1.2) {
    // Both strokes pass through the centre, so h = 2.4 at (12, 4) spans u from 9.6 to 14.4.
    line(c, u - h, v - h, u + h, v + h, col, w);
    line(c, u - h, v + h, u + h, v - h, col, w);
}

// A point marker with a crosshair, the start of a line by points.
void pointLine(IconContext& c, const Ink& k) {
    // The crosshair arms are 4 long and stick out 1 beyond the circle of radius 3.
    circle(c, 5, 5, 3, k.ink, false);
    line(c, 5, 1, 5, 9, k.ink, 1);
    line(c, 1, 5, 9, 5, k.ink, 1);
    // Runs to the lower right, which leaves the upper right corner free for the letter that
    // LINHAPTINT and LINHAPTNUM add.
    line(c, 5, 5, 15, 15, k.accent, 1.6);
}

// The grid starts at 6 both ways, so the upper left corner stays open; LINHANEM puts its disc
// there.
void grid(IconContext& c, const Ink& k) {
    for (double t : {7.0, 10.5, 14.0}) {
        line(c, t, 6, t, 15, k.grey, 0.8);
        line(c, 6, t, 15, t, k.grey, 0.8);
    }
    line(c, 1, 15, 13, 3, k.accent, 1.6);
}

// Three point crosses with an arrow at the right, down (into the drawing) or up.
void pointsArrow(IconContext& c, const Ink& k, bool down) {
    cross(c, 3, 3, 1.8, k.ink);
    cross(c, 6.5, 8, 1.8, k.ink);
    cross(c, 3, 13, 1.8, k.ink);
    // The two arrows mirror each other about v = 8: the tip at 15 becomes 1 and the head's base at
    // 10 becomes 6. Each shaft stops where its head begins.
    if (down) {
        line(c, 12, 2, 12, 10, k.accent, 1.8);
        fill(c, {{12, 15}, {9, 10}, {15, 10}}, k.accent);
    } else {
        line(c, 12, 14, 12, 6, k.accent, 1.8);
        fill(c, {{12, 1}, {9, 6}, {15, 6}}, k.accent);
    }
}

// A north arrow at u = 4 with a line rising right from near its foot and the angle between.
void azimuth(IconContext& c, uint32_t north, uint32_t ray, uint32_t arcInk) {
    // The three colours are parameters because LINHAAZ accents the ray and AZDIST the north arrow.
    line(c, 4, 15, 4, 4, north, 1.4);
    fill(c, {{4, 1}, {2, 5}, {6, 5}}, north);
    line(c, 4, 14, 14, 5, ray, 1.6);
    // The ray goes 10 right and 9 up from (4, 14), so the arc starts at atan2(9, 10), about 42
    // degrees, and ends at the vertical. Its centre is the start of the ray, not the foot of the
    // north line one unit lower.
    arc(c, 4, 14, 6, std::atan2(9.0, 10.0), kPi / 2, arcInk, 1.1);
}

// ROTCOTA and COTATN differ only in the face colour. The letter has a fixed colour because the
// face may be either of the caller's two.
void triangleZ(IconContext& c, uint32_t face) {
    fill(c, {{2, 14}, {8, 4}, {14, 14}}, face);
    iconText(c, 6, 13, "z", 8, kBlack);
}

void sigma(IconContext& c, const Ink& k) {
    // The character is written as escaped UTF-8 bytes, so it does not depend on the encoding of
    // the source file.
    iconText(c, 1, 13.5, "\xCE\xA3", 14, k.ink);
    line(c, 11.5, 12, 15, 12, k.accent, 1.6);
}

// The traverse of the survey commands.
void traverse(IconContext& c, const Ink& k) {
    poly(c, {{2, 14}, {4, 5}, {11, 3}, {14, 11}}, k.ink, false, 1.4);
    // The stations repeat the four points of the line above, so moving one means changing both
    // lists. They are drawn last to cover the corners.
    for (const Vec2 q : {Vec2{2, 14}, Vec2{4, 5}, Vec2{11, 3}, Vec2{14, 11}}) circle(c, q.x, q.y, 1.8, k.accent, true);
}

void contours(IconContext& c, const Ink& k) {
    // Three ellipses about (8, 8), growing outwards: the half-axes of the first are 2.875 and 2.2,
    // those of the last 8.855 and 6.6.
    for (int i = 0; i < 3; ++i) {
        std::vector<Vec2> ring;
        ring.reserve(21);
        // Steps of an eighteenth of a turn would not close; 20 steps of kPi / 10 make a full turn,
        // so point 20 falls on point 0 and the ring closes although it is passed as an open line.
        for (int j = 0; j <= 20; ++j)
            ring.push_back(
                {8 + 1.15 * (2.5 + 2.6 * i) * std::cos(j * kPi / 10), 8 + 2.2 * (i + 1) * std::sin(j * kPi / 10)});
        // Only the middle ring takes the second colour.
        poly(c, ring, i == 1 ? k.accent : k.ink, false, 1.1);
    }
}

// clang-format off
constexpr IconRow kIcons[] = {
    {"COTA", dimension},
    {"COTALINEAR", dimension},
    {"COTACONTINUA", [](IconContext& c, const Ink& k) {
        // Reuses the plain dimension and adds a third extension line halfway, which splits it into
        // two in a row.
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
        // The direction runs from the far end of the sloping line to this one, (2, 5) minus (14,
        // 2), so the head points outwards along the line. The opposite head takes the negated
        // direction.
        arrowHead(c, 2, 5, -12, 3, 3, 1.5, k.accent);
        arrowHead(c, 14, 2, 12, -3, 3, 1.5, k.accent);
    }},
    {"COTAANGULAR", [](IconContext& c, const Ink& k) {
        line(c, 2, 14, 15, 14, k.ink, 1.2);
        line(c, 2, 14, 11, 3, k.ink, 1.2);
        // Four points placed by hand approximate the arc between the two sides, at 9 to 10 units
        // from their corner at (2, 14).
        poly(c, {{11, 14}, {11.3, 11}, {10.4, 8.4}, {8.8, 6.6}}, k.accent, false);
    }},
    {"COTARAIO", [](IconContext& c, const Ink& k) {
        circle(c, 8, 8, 6, k.ink, false);
        // 4.3 right and 4.3 up is about 6.1 long, so the line ends on the circle of radius 6.
        line(c, 8, 8, 12.3, 3.7, k.accent);
        circle(c, 8, 8, 1, k.accent, true);
    }},
    {"COTADIAMETRO", [](IconContext& c, const Ink& k) {
        circle(c, 8, 8, 6, k.ink, false);
        // Reaches 4.2 each way from the centre, about 5.9 along the diagonal, so it spans the
        // circle from side to side.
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
        // The ticks stand at the u of the step profile's ends and risers below: 1, 6, 11 and 15.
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
        // The translucent face is filled first, so the edges drawn over it keep their full colour.
        // Only the right-hand triangle is filled.
        fill(c, {{6, 2}, {15, 5}, {12, 14}}, tint(k.accent, 0x5a));
        poly(c, {{1, 13}, {6, 2}, {15, 5}, {12, 14}}, k.accent, true);
        line(c, 6, 2, 12, 14, k.accent, 1.2);
    }},
    {"TRIANGULOS", [](IconContext& c, const Ink& k) {
        // The same two triangles as SUPERFICIE, without the face and in the first colour.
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
        // The two halves have fixed colours that ignore both the caller and the theme. They meet
        // at u = 8, and the frame comes last so that it lies over their edges.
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
        // Short slanted ticks in the strip below the feature line, whose lowest triangle ends at v
        // = 13.4.
        for (double u : {4.0, 8.0, 12.0}) line(c, u, 13, u + 1.5, 15, k.ink, 1.1);
    }},
    // A breakline: the surface's edge with a bold crease across it.
    {"LINHAQUEBRA", [](IconContext& c, const Ink& k) {
        poly(c, {{1, 13}, {6, 2}, {15, 5}, {12, 14}}, k.ink, true, 1.1);
        poly(c, {{2.5, 9}, {7, 7.5}, {10, 9.5}, {14, 8}}, k.accent, false, 2);
    }},
    // The surface's outer boundary drawn round it.
    {"LIMITESUPERFICIE", [](IconContext& c, const Ink& k) {
        fill(c, {{6, 2}, {15, 5}, {12, 14}, {1, 13}}, tint(k.accent, 0x40));
        poly(c, {{1, 13}, {6, 2}, {15, 5}, {12, 14}}, k.accent, true, 2);
        line(c, 6, 2, 12, 14, k.ink, 0.8);
    }},
    // Grid and ground distances: two lengths over a curved earth, the scale factor between them.
    {"DISTTOPO", [](IconContext& c, const Ink& k) {
        // The centre lies far below the box, so only a flat cap shows: it peaks at v = 24 - 13 =
        // 11 and falls to about 13 at both ends.
        arc(c, 8, 24, 13, kPi * 0.32, kPi * 0.68, k.ink, 1.2);
        line(c, 2, 6, 14, 6, k.accent, 1.6);
        line(c, 2, 4, 2, 8, k.accent, 1.2);
        line(c, 14, 4, 14, 8, k.accent, 1.2);
        iconText(c, 5.5, 15.5, "k", 7, k.ink);
    }},
    {"UTM", [](IconContext& c, const Ink& k) {
        rect(c, 1, 1, 15, 15, k.ink);
        for (double t : {6.0, 10.5}) {
            line(c, t, 1, t, 15, k.ink, 0.7);
            line(c, 1, t, 15, t, k.ink, 0.7);
        }
        // Centred on a crossing of the grid lines, u = 10.5 and v = 6.
        circle(c, 10.5, 6, 1.8, k.accent, true);
    }},
    {"DIST", [](IconContext& c, const Ink& k) {
        line(c, 1, 12, 15, 4, k.ink);
        for (double u : {3.0, 8.0, 13.0}) {
            // The height of the sloping line at u, which falls 8 over 14 units: u = 8 gives 12 - 7
            // x 8 / 14 = 8. The ticks are centred there and stand nearly square to the line.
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
        // One list serves both shapes because fill and poly each shift a copy of their own.
        const std::vector<Vec2> pent{{2, 5}, {8, 1.5}, {14.5, 5}, {12.5, 14}, {3.5, 13}};
        fill(c, pent, tint(k.accent, 0x6e));
        poly(c, pent, k.ink, true);
    }},
    {"COTAORDENADA", [](IconContext& c, const Ink& k) {
        poly(c, {{4, 12}, {7, 12}, {10, 6}, {15, 6}}, k.ink, false, 1.2);
        circle(c, 4, 12, 1.6, k.accent, true);
        iconText(c, 11, 4.5, "N", 6, k.accent);
    }},
    {"ESTILOCOTA", [](IconContext& c, const Ink& k) {
        line(c, 2, 14, 2, 6, k.ink, 1);
        line(c, 14, 14, 14, 6, k.ink, 1);
        // The same arrangement as in dimension, but 3 units lower to make room for the sample
        // number above the line.
        line(c, 2, 10, 14, 10, k.accent, 1.3);
        fill(c, {{2, 10}, {5, 8.5}, {5, 11.5}}, k.accent);
        fill(c, {{14, 10}, {11, 8.5}, {11, 11.5}}, k.accent);
        iconText(c, 4.5, 7.5, "1.5", 5.5, k.ink);
    }},
    {"ROTCOORD", [](IconContext& c, const Ink& k) {
        // The two grey strokes lie 2.5 above and 2.5 below the leader's level part at v = 6, in
        // the place of texts.
        line(c, 9, 3.5, 14, 3.5, k.grey, 1);
        line(c, 9, 8.5, 13, 8.5, k.grey, 1);
        poly(c, {{3, 13}, {8, 6}, {15, 6}}, k.ink, false, 1.2);
        circle(c, 3, 13, 1.6, k.accent, true);
    }},
    {"ROTCOTA", [](IconContext& c, const Ink& k) { triangleZ(c, k.ink); }},
    {"COTATN", [](IconContext& c, const Ink& k) { triangleZ(c, k.accent); }},
    {"NUMPT", [](IconContext& c, const Ink& k) {
        iconText(c, 0.5, 13, "#", 12, k.ink);
        iconText(c, 9.5, 13, "1", 10, k.accent);
    }},
    {"SOMACOMP", sigma},
    {"SOMATXT", sigma},
    {"TIPOPONTO", [](IconContext& c, const Ink& k) {
        circle(c, 4, 4, 2.6, k.ink, false);
        // Goes 1.8 each way from the centre, about 2.5 along the diagonal, so the stroke stays
        // inside the circle of radius 2.6.
        line(c, 2.2, 5.8, 5.8, 2.2, k.ink, 1.1);
        cross(c, 12, 4, 2.4, k.accent, 1.4);
        line(c, 1.5, 12, 6.5, 12, k.ink, 1.4);
        line(c, 4, 9.5, 4, 14.5, k.ink, 1.4);
        circle(c, 12, 12, 2.4, k.accent, true);
    }},
    {"ESTILOPONTO", [](IconContext& c, const Ink& k) {
        circle(c, 5, 5, 4.2, k.ink, false);
        cross(c, 5, 5, 2.2, k.accent, 1.4);
        line(c, 11, 3.5, 15, 3.5, k.ink, 1.2);
        line(c, 11, 6.5, 14, 6.5, k.ink, 1.2);
        line(c, 1, 12.5, 15, 12.5, k.ink, 1.2);
    }},
    {"LEGENDA", [](IconContext& c, const Ink& k) {
        // Fixed sample colours, the same in both themes.
        const uint32_t swatch[4] = {0xff3c50c8u, 0xff5abedcu, 0xff5aaa6eu, 0xffaa6e32u};
        for (int i = 0; i < 4; ++i) {
            // Rows are 3.7 apart and swatches 3.3 high, which leaves a gap of 0.4; the last one
            // ends at 15.2. The stroke beside each sits at half its height, 1.65 down.
            const double v = 0.8 + 3.7 * i;
            square(c, 1, v, 5, 3.3, swatch[i]);
            line(c, 8, v + 1.65, 15, v + 1.65, k.ink, 1.2);
        }
    }},
    {"IMPPONTOS", [](IconContext& c, const Ink& k) { pointsArrow(c, k, true); }},
    {"EXPPONTOS", [](IconContext& c, const Ink& k) { pointsArrow(c, k, false); }},
    {"PONTO3D", [](IconContext& c, const Ink& k) {
        line(c, 2, 14.5, 14, 14.5, k.grey, 1);
        // The post starts at v = 6, level with the lower tips of the cross, and stands on the grey
        // ground line.
        line(c, 8, 6, 8, 14.5, k.accent, 1.6);
        cross(c, 8, 3.5, 2.5, k.ink, 1.4);
    }},
    {"LINHAPTINT", [](IconContext& c, const Ink& k) {
        pointLine(c, k);
        iconText(c, 9.5, 9, "#", 8, k.accent);
    }},
    {"LINHAPTOBJ", pointLine},
    {"LINHAPTNUM", [](IconContext& c, const Ink& k) {
        pointLine(c, k);
        iconText(c, 10, 9, "A", 8, k.accent);
    }},
    {"LINHANE", grid},
    {"LINHANEM", [](IconContext& c, const Ink& k) {
        grid(c, k);
        circle(c, 4, 4, 3.4, 0xfff09646u, true);
    }},
    {"LINHALATLON", [](IconContext& c, const Ink& k) {
        circle(c, 8, 8, 6.5, 0xfff09646u, true);
        line(c, 1.5, 8, 14.5, 8, 0xffffe6c8u, 1);
        line(c, 8, 1.5, 8, 14.5, 0xffffe6c8u, 1);
        // A full turn drawn with arc, because circle strokes at a fixed width of 1.4. It comes
        // after the two light lines so that the outline covers their ends.
        arc(c, 8, 8, 6.5, 0, 2 * kPi, k.ink, 1.2);
        line(c, 2, 14, 14, 2, k.accent, 1.6);
    }},
    {"LINHARUMO", [](IconContext& c, const Ink& k) {
        dashed(c, 4, 15, 4, 1, k.grey, 1);
        line(c, 4, 15, 14, 4, k.accent, 1.6);
        // 0.83 is the angle of the ray in radians, atan2(11, 10) rounded, so it must change along
        // with the line's end point.
        arc(c, 4, 15, 6, 0.83, kPi / 2, k.ink, 1.1);
    }},
    {"LINHAAZ", [](IconContext& c, const Ink& k) { azimuth(c, k.ink, k.accent, k.ink); }},
    {"LINHAANG", [](IconContext& c, const Ink& k) {
        dashed(c, 7, 13, 2, 3, k.grey, 1);
        line(c, 7, 13, 15, 8, k.accent, 1.6);
        // Spans from the new line, 8 right and 5 up (32 degrees), to the dashed reference, 5 left
        // and 10 up (about 117 degrees). Both angles come from the end points above and have to
        // follow them.
        arc(c, 7, 13, 5, std::atan2(5.0, 8.0), std::atan2(10.0, -5.0), k.ink, 1.1);
        circle(c, 7, 13, 1.6, k.ink, true);
    }},
    {"LINHADEF", [](IconContext& c, const Ink& k) {
        line(c, 1, 14, 7, 9, k.ink, 1.4);
        // Continues the first line in its own direction, 6 right and 5 up, as the reference for
        // the deflection.
        dashed(c, 7, 9, 13, 4, k.grey, 1);
        line(c, 7, 9, 15, 10, k.accent, 1.6);
        // Runs clockwise from the dashed extension at about 40 degrees to the new line, which
        // drops 1 over 8 units and so has a negative angle.
        arc(c, 7, 9, 5, std::atan2(5.0, 6.0), std::atan2(-1.0, 8.0), k.ink, 1.1);
    }},
    {"LINHAEST", [](IconContext& c, const Ink& k) {
        // Centre and radius put the top of the arc at v = 18 - 12 = 6, exactly where the post and
        // its disc stand.
        arc(c, 8, 18, 12, kPi - 0.85, 0.85, k.ink, 1.4);
        line(c, 8, 6, 8, 1.8, k.accent, 1.4);
        line(c, 5.5, 1.5, 10.5, 1.5, k.accent, 1.6);
        circle(c, 8, 6, 1.6, k.accent, true);
    }},
    {"LINHABALIZA", [](IconContext& c, const Ink& k) {
        dashed(c, 3, 13, 3, 1, k.grey, 1);
        line(c, 3, 13, 15, 11, k.accent, 1.3);
        line(c, 3, 13, 14, 7, k.accent, 1.3);
        line(c, 3, 13, 12, 3, k.accent, 1.3);
        // Drawn last, so it covers the spot where the three rays and the dashed reference meet.
        circle(c, 3, 13, 1.8, k.ink, true);
    }},
    {"LINHAEXT", [](IconContext& c, const Ink& k) {
        line(c, 1, 14, 7, 9, k.ink, 1.4);
        dashed(c, 7, 9, 12, 4.8, k.accent, 1.4);
        // The dashed part and the head both keep the direction of the first line, 6 right and 5
        // up. The head is 4 long, so its base falls at about (11.9, 4.9), where the dashes end.
        arrowHead(c, 15, 2.3, 6, -5, 4, 2.2, k.accent);
    }},
    {"LINHADOFIM", [](IconContext& c, const Ink& k) {
        // The top face is filled first, so the box edges lie over it. The accent line leaves from
        // the rear corner (10.5, 5.5).
        fill(c, {{2, 8}, {4.5, 5.5}, {10.5, 5.5}, {8, 8}}, tint(k.ink, 0xc8));
        rect(c, 2, 8, 8, 14, k.ink, 1.2);
        poly(c, {{2, 8}, {4.5, 5.5}, {10.5, 5.5}, {10.5, 11.5}, {8, 14}}, k.ink, false, 1.2);
        line(c, 8, 8, 10.5, 5.5, k.ink, 1.2);
        line(c, 10.5, 5.5, 15, 1, k.accent, 1.6);
    }},
    {"LINHATAN", [](IconContext& c, const Ink& k) {
        arc(c, 10, 10, 5, 0, 2 * kPi, k.ink, 1.4);
        // The circle about (10, 10) with radius 5 has its top at v = 5, so this line touches it at
        // (10, 5), where the accent disc marks the contact.
        line(c, 1.5, 5, 15.5, 5, k.accent, 1.6);
        circle(c, 10, 5, 1.5, k.accent, true);
        circle(c, 1.5, 5, 1.5, k.ink, true);
    }},
    {"LINHAPERP", [](IconContext& c, const Ink& k) {
        line(c, 1, 13, 15, 13, k.ink, 1.4);
        // The right-angle mark, a 2.5 square set against the foot of the perpendicular at (8, 13).
        poly(c, {{8, 10.5}, {10.5, 10.5}, {10.5, 13}}, k.grey, false, 1);
        line(c, 8, 13, 8, 3, k.accent, 1.6);
        circle(c, 8, 3, 1.6, k.accent, true);
    }},
    {"CURVAS", contours},
    {"ESTILOSUP", [](IconContext& c, const Ink& k) {
        const uint32_t band[4] = {0xff467832u, 0xff50af96u, 0xff5aaac8u, 0xff466ea0u};
        // Four bands of 3.6 make 14.4, the width of the frame below, so a change to one needs the
        // other.
        for (int i = 0; i < 4; ++i) square(c, 1 + 3.6 * i, 3, 3.6, 10, band[i]);
        // This call goes to the painter itself, so the origin has to be added here by hand.
        strokeRoundRect(c.painter, c.ox + 1, c.oy + 3, 14.4, 10, 1, k.ink, 1);
    }},
    {"PROPSUP", [](IconContext& c, const Ink& k) {
        poly(c, {{1, 12}, {4, 2}, {14, 4}, {11.5, 11.5}}, k.ink, true, 1.2);
        line(c, 4, 2, 11.5, 11.5, k.ink, 0.9);
        // The disc covers the mesh corner at (11.5, 11.5), and the small dark one makes it look
        // like a ring.
        circle(c, 11.5, 11.5, 3.2, k.accent, true);
        circle(c, 11.5, 11.5, 1.2, kBlack, true);
    }},
    {"NIVELAR", [](IconContext& c, const Ink& k) {
        poly(c, {{1, 13}, {4, 12}, {12, 13}, {15, 12}}, k.ink, false, 1.2);
        fill(c, {{3, 12.2}, {5, 9}, {11, 9}, {13, 12.4}}, k.accent);
        // Amber comes from the theme's palette instead of the caller's two colours.
        line(c, 1, 4, 15, 4, k.amber, 1.4);
        line(c, 8, 4, 8, 9, k.amber, 1.2);
    }},
    {"SETASDECLIV", [](IconContext& c, const Ink& k) {
        line(c, 1, 3, 9.5, 8, k.ink, 1.3);
        // The direction (8.5, 5) is that of the shaft. The tip lies beyond the shaft's end, and
        // the head's base falls slightly before it, so no gap shows between them.
        arrowHead(c, 12, 9.5, 8.5, 5, 3.5, 2, k.accent);
        line(c, 3, 8.5, 11.5, 13.5, k.ink, 1.3);
        arrowHead(c, 14, 15, 8.5, 5, 3.5, 2, k.accent);
    }},
    {"POLIGONAL", traverse},
    {"NIVELAMENTO", [](IconContext& c, const Ink& k) {
        // A 3 x 3 field of points with the middle one accented; the line below passes through it,
        // since at u = 8 it is at v = 8.
        for (double v : {3.0, 8.0, 13.0})
            for (double u : {3.0, 8.0, 13.0}) circle(c, u, v, 1, u == 8 && v == 8 ? k.accent : k.ink, true);
        line(c, 1, 12, 15, 4, k.accent, 1.4);
    }},
    {"MEMORIAL", [](IconContext& c, const Ink& k) {
        poly(c, {{3, 1}, {10, 1}, {13, 4}, {13, 15}, {3, 15}}, k.ink, true, 1.2);
        poly(c, {{10, 1}, {10, 4}, {13, 4}}, k.ink, false, 1);
        for (double v : {6.0, 8.5}) line(c, 5, v, 11, v, k.ink, 1);
        // The last text line is shorter and keeps clear of the triangle in the lower right corner.
        line(c, 5, 11, 8.5, 11, k.ink, 1);
        poly(c, {{10.5, 15}, {15, 15}, {15, 10.5}}, k.accent, true, 1.4);
    }},
    {"AZDIST", [](IconContext& c, const Ink& k) { azimuth(c, k.accent, k.ink, k.ink); }},
};
// clang-format on

} // namespace

// The span refers to the constant table, so rows found through it stay valid for the whole run.
// findIcon searches drawingIcons first, so a key present in both tables would show that drawing
// and not this one.
std::span<const IconRow> annotationIcons() { return kIcons; }

} // namespace kz::icon
