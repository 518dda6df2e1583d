// Icons of design and drainage, structures, files with exchange formats and sheets, and view,
// navigation and tools; the 3D cube is also every "VISTA..." key's icon.
#include <cmath>

#include "core/ui/icons/icon_shapes.h"

namespace kz::icon {

namespace {

// The isometric cube: top face in accent, left face in ink tint, right face outlined.
void cube(IconContext& c, const Ink& k) {
    // The three faces meet at (8, 8) and share edges, so moving one corner means editing it in
    // every face that uses it. The outlined face comes last, because the two fills would otherwise
    // cover half the width of its stroke along the shared edges.
    fill(c, {{8, 1}, {15, 4.5}, {8, 8}, {1, 4.5}}, k.accent);
    fill(c, {{1, 4.5}, {8, 8}, {8, 15}, {1, 11.5}}, tint(k.ink, 0x96));
    poly(c, {{8, 8}, {15, 4.5}, {15, 11.5}, {8, 15}}, k.ink, true, 1.1);
}

void terrainGrade(IconContext& c, const Ink& k) {
    // The ground goes first and the straight grade over it. The two cross, so the icon shows both
    // cases: at x = 9 the ground (y = 11) is below the grade (about 8.3), at x = 15 it is above it
    // (5 against 7).
    poly(c, {{1, 13}, {5, 9}, {9, 11}, {15, 5}}, k.ink, false, 1);
    line(c, 1, 10, 15, 7, k.accent, 1.8);
}

void road(IconContext& c, const Ink& k) {
    // The edges close in from 14 units apart at the bottom to 6 at the top, which gives the road
    // its depth.
    line(c, 1, 15, 5, 1, k.ink, 1.3);
    line(c, 15, 15, 11, 1, k.ink, 1.3);
    dashed(c, 8, 15, 8, 1, k.accent, 1.4);
}

void staff(IconContext& c, const Ink& k) {
    line(c, 4, 15, 4, 1, k.ink, 1.8);
    // The flag's left edge runs along the middle of the pole, so drawing it second hides the right
    // half of the pole's stroke there.
    fill(c, {{4, 1}, {14, 4}, {4, 7}}, k.accent);
}

void magnifier(IconContext& c, const Ink& k) {
    circle(c, 6.5, 6.5, 5, k.ink, false);
    // The handle starts about 5.2 units from the lens centre, just outside the radius of 5, so the
    // lens stays empty for the marks that the zoom icons add.
    line(c, 10.2, 10.2, 15, 15, k.ink, 2.4);
}

void fileDoc(IconContext& c, const Ink& k, const char* label) {
    poly(c, {{2, 1}, {11, 1}, {14, 4}, {14, 15}, {2, 15}}, k.ink, true);
    // Nothing here measures the label. It starts at x = 3 on a page that ends at x = 14, so the
    // size suits the three-letter names passed below; a longer one may need a smaller size.
    iconText(c, 3, 10, label, 5.5, k.accent);
    line(c, 4, 12.5, 10, 12.5, k.accent, 1.2);
}

void globe(IconContext& c, const Ink& k) {
    circle(c, 8, 8, 6.5, k.ink, false);
    line(c, 1.5, 8, 14.5, 8, k.ink, 1);
    // The meridian is only two straight segments bent at (11, 8). Its ends, like those of the
    // equator, are the centre plus and minus the radius: 8 - 6.5 = 1.5 and 8 + 6.5 = 14.5.
    poly(c, {{8, 1.5}, {11, 8}, {8, 14.5}}, k.ink, false, 1);
    fill(c, {{11, 11}, {16, 13}, {13, 16}}, k.accent);
}

void sheetFrame(IconContext& c, const Ink& k) {
    rect(c, 2, 2, 14, 14, k.ink);
    rect(c, 3.5, 3.5, 12.5, 12.5, k.ink, 0.8);
    // square takes a corner with a width and a height, while rect takes two opposite corners. Here
    // 8 + 4.5 and 10 + 2.5 both give 12.5, so the title block ends exactly in the corner of the
    // inner frame.
    square(c, 8, 10, 4.5, 2.5, k.accent);
}

// A water drop: its tip at the top, its round belly below, the two sides tangent to the belly.
void drop(IconContext& c, uint32_t color) {
    // The tip must stay at least r above the centre: with r greater than cy - tip, the acos below
    // has no real result and every point of the belly becomes NaN.
    const double cx = 8, cy = 10, r = 4.8, tip = 1.2;
    // The sides touch the belly where the radius makes a right angle with them.
    const double spread = std::acos(r / (cy - tip));
    // The path is the tip and then 17 arc points; the fill closes it from the left tangent point
    // back to the tip, which makes the second straight side.
    std::vector<Vec2> pts{{cx, tip}};
    // From the right tangent point down round the bottom to the left one (y grows downwards).
    const double from = kPi / 2 - spread, to = kPi / 2 + spread - 2 * kPi;
    // The 2 * kPi taken from the end angle makes the sweep run the long way, under the belly;
    // without it the arc would pass over the top. With these sizes spread is about 57 degrees, so
    // the angle falls from about 33 to -213 degrees, from (12.0, 7.4) to (4.0, 7.4). Both ends are
    // included, as the straight sides start there.
    for (int i = 0; i <= 16; ++i) {
        const double a = from + (to - from) * i / 16.0;
        pts.push_back({cx + r * std::cos(a), cy - r * std::sin(a)});
    }
    iconFill(c, pts, color);
}

void tab(IconContext& c, const Ink& k) {
    rect(c, 2, 5, 14, 14, k.ink);
    fill(c, {{2, 5}, {2, 2}, {8, 2}, {8, 5}}, k.accent);
}

void palette(IconContext& c, const Ink& k) {
    circle(c, 8, 8, 6.5, k.ink, false);
    // Three of the dots have fixed colours and look the same with any Ink; only the outline and
    // the last dot follow it.
    circle(c, 5, 6, 1.6, 0xff4650e6u, true);
    circle(c, 9, 4.5, 1.6, 0xff3cc8f0u, true);
    circle(c, 11.5, 8, 1.6, 0xff64be50u, true);
    circle(c, 8, 11.5, 1.6, k.accent, true);
}

// A level pad on its slopes, seen in section over the ground line.
void platform(IconContext& c, const Ink& k) {
    // The feet of the pad, (2.5, 11.3) and (13.5, 11.8), are points of this ground line to within
    // a tenth of a unit. If the ground changes, they must be worked out again.
    poly(c, {{1, 12}, {5, 10}, {11, 10.5}, {15, 12.5}}, k.ink, false, 1.1);
    fill(c, {{2.5, 11.3}, {5.5, 6.5}, {10.5, 6.5}, {13.5, 11.8}}, tint(k.accent, 0x70));
    // The crest and the slopes repeat the corners of the fill, so the four points have to be
    // changed together. The base gets no stroke, since the ground line already marks it.
    line(c, 5.5, 6.5, 10.5, 6.5, k.accent, 2);
    line(c, 2.5, 11.3, 5.5, 6.5, k.accent, 1.2);
    line(c, 10.5, 6.5, 13.5, 11.8, k.accent, 1.2);
}

// Grey axes of a profile view.
void axes(IconContext& c, const Ink& k) { poly(c, {{1, 1}, {1, 15}, {15, 15}}, k.grey, false, 1); }

// The beam section with its four bars.
void beam(IconContext& c, const Ink& k) {
    rect(c, 2, 4, 14, 12, k.ink, 1.4);
    // The bars are centred 2 units inside each side of the section, so with a radius of 1.2 they
    // stay clear of the outline.
    for (const Vec2 q : {Vec2{4, 6}, Vec2{12, 6}, Vec2{4, 10}, Vec2{12, 10}}) circle(c, q.x, q.y, 1.2, k.accent, true);
}

void floppy(IconContext& c, const Ink& k) {
    poly(c, {{1, 1}, {12, 1}, {15, 4}, {15, 15}, {1, 15}}, k.ink, true, 1.4);
    square(c, 4, 1, 7, 5, k.accent);
    // The label reaches y = 9 + 6 = 15, the bottom edge of the disk.
    square(c, 4, 9, 8, 6, k.ink);
}

// A map folded in three, filled with the given colour.
void foldedMap(IconContext& c, const Ink& k, uint32_t face, double foldWidth) {
    // The points run along the top from left to right and back along the bottom. Each bottom point
    // lies 11.5 below its top one, which keeps the folds upright.
    const std::vector<Vec2> outline{{1, 3},   {5.5, 1.5},   {10.5, 3}, {15, 1.5},
                                    {15, 13}, {10.5, 14.5}, {5.5, 13}, {1, 14.5}};
    fill(c, outline, face);
    poly(c, outline, k.ink, true, 1.2);
    // The folds join outline points 2 and 7, and 3 and 6, by repeating their coordinates, so a
    // change to the outline must be made here too.
    line(c, 5.5, 1.5, 5.5, 13, k.ink, foldWidth);
    line(c, 10.5, 3, 10.5, 14.5, k.ink, foldWidth);
}

void photo(IconContext& c, const Ink& k) {
    fill(c, {{2, 13}, {6, 7}, {9, 10}, {11, 8}, {14, 13}}, k.accent);
    circle(c, 11.5, 5, 1.6, k.ink, true);
    rect(c, 1, 2, 15, 14, k.ink, 1.3);
}

void sparkle(IconContext& c, double u, double v, double s, uint32_t col) {
    // a is the reach of the four tips and b the offset of the notches between them. With s = 0.4
    // they are 3 and 0.72, so a star at (13, 3.5) spans x from 10 to 16 and y from 0.5 to 6.5.
    const double a = 7.5 * s, b = 1.8 * s;
    fill(c,
         {{u, v - a},
          {u + b, v - b},
          {u + a, v},
          {u + b, v + b},
          {u, v + a},
          {u - b, v + b},
          {u - a, v},
          {u - b, v - b}},
         col);
}

void lambda(IconContext& c, const Ink& k) {
    iconText(c, 0.5, 13, "(", 14, k.ink);
    // The letter is written as escaped UTF-8 bytes, so it does not depend on the encoding of the
    // source file. A hex escape takes in all hex digits after it, so text added behind it may need
    // a separate literal.
    iconText(c, 5, 12, "\xCE\xBB", 10, k.accent);
    iconText(c, 11, 13, ")", 14, k.ink);
}

// clang-format off
constexpr IconRow kIcons[] = {
    {"ESTACA", staff},
    {"IRESTACA", staff},
    {"GREIDEAUTO", [](IconContext& c, const Ink& k) {
        terrainGrade(c, k);
        iconText(c, 10.5, 15.5, "A", 6.5, k.amber);
    }},
    {"COTAEIXO", terrainGrade},
    // A level platform cut into the ground along its axis, its side slopes down to the terrain.
    {"PLATAFORMA", platform},
    {"EDITARPLATAFORMA", [](IconContext& c, const Ink& k) {
        platform(c, k);
        pencil(c, 9, 1, k.amber);
    }},
    {"ESTILOPLATAFORMA", [](IconContext& c, const Ink& k) {
        platform(c, k);
        // The swatches stand side by side and end at y = 5, just above the stroke of the pad's
        // crest, which begins at 5.5. ESTILOSECAO repeats the same three colours, so change both
        // together.
        square(c, 10, 1, 2, 4, 0xff467832u);
        square(c, 12, 1, 2, 4, 0xff5aaac8u);
        square(c, 14, 1, 2, 4, 0xff466ea0u);
    }},
    // Profiles and sections of a platform as one sheet.
    {"PERFISSECOES", [](IconContext& c, const Ink& k) {
        rect(c, 1, 1, 15, 15, k.ink, 1.1);
        // The rule halves the sheet: the profile keeps to y values under 8 and the section to
        // values over 8.
        line(c, 1, 8, 15, 8, k.ink, 0.8);
        poly(c, {{2.5, 6}, {6, 3.5}, {9, 5}, {13.5, 3}}, k.accent, false, 1.4);
        poly(c, {{2.5, 13.5}, {5, 11}, {11, 11}, {13.5, 13.5}}, k.accent, false, 1.4);
    }},
    // A drawn profile with the four arrows of a move.
    {"MOVERPERFIL", [](IconContext& c, const Ink& k) {
        axes(c, k);
        poly(c, {{2, 11}, {5, 8}, {8, 10}, {11, 6}}, k.accent, false, 1.4);
        // The two shafts cross at (12, 5.5), to the right of the end of the profile, so the move
        // sign does not hide the line.
        line(c, 12, 2, 12, 9, k.ink, 1.2);
        line(c, 8.5, 5.5, 15.5, 5.5, k.ink, 1.2);
        fill(c, {{12, 0.5}, {10.5, 2.5}, {13.5, 2.5}}, k.ink);
        fill(c, {{16, 5.5}, {14, 4}, {14, 7}}, k.ink);
    }},
    // A section with the colour bands of its style.
    {"ESTILOSECAO", [](IconContext& c, const Ink& k) {
        poly(c, {{1, 9}, {4, 12}, {12, 12}, {15, 7}}, k.accent, false, 1.6);
        poly(c, {{1, 13}, {6, 14}, {10, 13.5}, {15, 11}}, k.ink, false, 1.1);
        square(c, 1, 1, 4, 4, 0xff467832u);
        square(c, 6, 1, 4, 4, 0xff5aaac8u);
        square(c, 11, 1, 4, 4, 0xff466ea0u);
    }},
    {"SECOES", [](IconContext& c, const Ink& k) {
        // The dashed axis is drawn first so that the ground and the section pass over it.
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
        // The posts stand at x = 2, 6, 10 and 14. The loop bound must match the size of tops, and
        // each dot follows its post to cover the foot.
        for (int i = 0; i < 4; ++i) {
            line(c, 2 + 4.0 * i, 12, 2 + 4.0 * i, tops[i], k.accent, 1.4);
            circle(c, 2 + 4.0 * i, 12, 1.1, k.ink, true);
        }
    }},
    {"RAIO", [](IconContext& c, const Ink& k) {
        arc(c, 3, 13, 11, 0, kPi / 2, k.ink, 1.4);
        // The radius line ends 7.8 units across and 7.8 up from the centre, about 11.03 away, so
        // it just meets the arc of radius 11.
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
        // The shafts stop at 2 and 14, inside the arrowheads, whose bases lie at 3.5 and 12.5.
        // That leaves no gap and keeps the line ends from blunting the tips.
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
        // The mark fills the top left cell, which runs from 2 to 6 both ways, with a margin of 0.5
        // to the grid lines.
        square(c, 2.5, 2.5, 3, 3, k.accent);
    }},
    {"GOTA", [](IconContext& c, const Ink&) { drop(c, kWater); }},
    {"BACIA", [](IconContext& c, const Ink& k) {
        drop(c, kWater);
        poly(c, {{1, 3}, {4, 8}, {2, 14}}, k.ink, false, 1.2);
    }},
    {"RACIONAL", [](IconContext& c, const Ink&) {
        // Ink is left unnamed because both colours are fixed. The drop must come first, or it
        // would cover the letter.
        drop(c, kWater);
        iconText(c, 5.2, 12.5, "Q", 7.5, 0xffffffffu);
    }},
    {"VERIFICARPROJETO", [](IconContext& c, const Ink& k) {
        poly(c, {{8, 1.5}, {15, 14}, {1, 14}}, k.ink, true);
        line(c, 8, 5.5, 8, 10, k.accent, 1.8);
        // The dot is as wide as the stroke above it and centred under it: 7.1 + 1.8 / 2 = 8.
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
        // Eight teeth stand 45 degrees apart, each running outwards from radius 5 to 7.2. For i =
        // 1 the tooth goes from about (11.5, 4.5) to (13.1, 2.9); the minus on the sine is there
        // because y grows downwards.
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
        // These are the points sparkle would give for a centre of (8, 8) and a scale of 1: tips at
        // 8 plus and minus 7.5, notches at 8 plus and minus 1.8.
        fill(c, {{8, 0.5}, {9.8, 6.2}, {15.5, 8}, {9.8, 9.8}, {8, 15.5}, {6.2, 9.8}, {0.5, 8}, {6.2, 6.2}}, k.accent);
        sparkle(c, 13, 3.5, 0.4, k.amber);
    }},
    {"REFAZER", [](IconContext& c, const Ink& k) {
        // This arc mirrors that of the "U" icon about x = 8: centre 7 for 9, and angles kPi - 2.6
        // = 0.54 and kPi + 0.9 = 4.04. Change the two arcs together; the arrowheads are set
        // separately.
        arc(c, 7, 9, 5, 0.54, 4.04, k.ink, 1.8);
        fill(c, {{13, 5}, {15.5, 10}, {10.5, 10}}, k.accent);
    }},
    {"3D", cube},
    // The plan turned: a north arrow leaning, with the turning arc.
    {"GIRARPLANTA", [](IconContext& c, const Ink& k) {
        arc(c, 8, 8, 6.5, kPi * 0.15, kPi * 1.35, k.ink, 1.3);
        // The head is placed by hand beside the start of the arc, which is at about (13.8, 5.0). A
        // new radius or start angle means moving it as well.
        arrowHead(c, 13.8, 4.6, 0.5, 1, 3.2, 2, k.ink);
        line(c, 8, 12, 10.5, 4, k.accent, 1.8);
        fill(c, {{11, 2.5}, {8.9, 6}, {12, 6.8}}, k.accent);
    }},
    // North up again: an upright arrow with its N.
    {"GIRARPLANTA N", [](IconContext& c, const Ink& k) {
        line(c, 5, 14, 5, 4, k.accent, 1.8);
        fill(c, {{5, 1}, {2.5, 5}, {7.5, 5}}, k.accent);
        iconText(c, 8.5, 13, "N", 8, k.ink);
    }},
    // Light and dark looks: a disc half white, half black.
    {"CORINTERFACE", [](IconContext& c, const Ink& k) {
        circle(c, 8, 8, 6.5, kWhite, true);
        std::vector<Vec2> half;
        for (int i = 0; i <= 16; ++i) {
            // The angle goes from -90 to 90 degrees, so the points run from (8, 14.5) through
            // (14.5, 8) to (8, 1.5). The fill closes them along the vertical diameter, which makes
            // the right half black.
            const double a = -kPi / 2 + kPi * i / 16.0;
            half.push_back({8 + 6.5 * std::cos(a), 8 - 6.5 * std::sin(a)});
        }
        fill(c, half, kBlack);
        // The ring goes last so that both fills end under its stroke. It is also the only part
        // that follows the Ink.
        circle(c, 8, 8, 6.5, k.ink, false);
    }},
    // Back to the defaults: the settings wheel under a turning-back arrow.
    {"CONFIGPADRAO", [](IconContext& c, const Ink& k) {
        circle(c, 9, 9.5, 3.4, k.ink, false);
        for (int i = 0; i < 8; ++i) {
            const double a = i * kPi / 4;
            // The wheel is a smaller version of the one in CONFIGURAR, moved down and right to (9,
            // 9.5) to leave the top left to the arrow. Its teeth still end inside the grid, at 9.5
            // + 5.6 = 15.1 at the lowest.
            line(c, 9 + 3.8 * std::cos(a), 9.5 - 3.8 * std::sin(a), 9 + 5.6 * std::cos(a), 9.5 - 5.6 * std::sin(a),
                 k.ink, 1.6);
        }
        arc(c, 6, 6, 4.5, kPi * 0.5, kPi * 1.3, k.accent, 1.5);
        arrowHead(c, 6, 1.2, 1, 0, 3, 1.8, k.accent);
    }},
    {"PLANTA", [](IconContext& c, const Ink& k) {
        rect(c, 2, 2, 14, 14, k.ink);
        iconText(c, 5, 11.5, "N", 8, k.accent);
    }},
    {"NOVO", [](IconContext& c, const Ink& k) {
        poly(c, {{3, 1}, {10, 1}, {13, 4}, {13, 15}, {3, 15}}, k.ink, true, 1.4);
        // The fold of the page corner reuses the two ends of the cut edge, (10, 1) and (13, 4), so
        // it has to move with the outline.
        poly(c, {{10, 1}, {10, 4}, {13, 4}}, k.ink, false, 1);
        line(c, 5.5, 9.5, 10.5, 9.5, k.accent, 1.8);
        line(c, 8, 7, 8, 12, k.accent, 1.8);
    }},
    {"ABRIR", [](IconContext& c, const Ink& k) {
        const std::vector<Vec2> folder{{1, 4}, {6, 4}, {7.5, 6}, {15, 6}, {15, 14}, {1, 14}};
        fill(c, folder, tint(k.accent, 0xdc));
        poly(c, folder, k.ink, true, 1.1);
    }},
    {"SALVAR", floppy},
    {"SALVARCOMO", floppy},
    {"PLOTAR", [](IconContext& c, const Ink& k) {
        rect(c, 5, 2, 11, 6, k.ink, 1.2);
        rect(c, 3, 6, 13, 12, k.ink, 1.4);
        // The sheet comes out past the bottom of the body at y = 12 down to y = 15. It is drawn
        // last to hide the body's edge where it crosses it.
        square(c, 5, 10, 6, 5, k.accent);
    }},
    {"U", [](IconContext& c, const Ink& k) {
        arc(c, 9, 9, 5, 2.6, -0.9, k.ink, 1.8);
        fill(c, {{1.5, 7.5}, {5.5, 4.5}, {5.5, 10}}, k.accent);
    }},
    {"ALINHAMENTO", [](IconContext& c, const Ink& k) {
        line(c, 1, 14, 5, 10, k.ink, 1.8);
        // The arc ends at about (5.0, 10.5) and (14.0, 10.5), close to the ends of the two
        // straights, so the three strokes read as one line. The second dot is on its top: 15 - 6.4
        // = 8.6.
        arc(c, 9.5, 15, 6.4, 3 * kPi / 4, kPi / 4, k.ink, 1.8);
        line(c, 14, 10, 15, 7, k.ink, 1.8);
        circle(c, 3, 12, 1.4, k.accent, true);
        circle(c, 9.5, 8.6, 1.4, k.accent, true);
    }},
    {"PERFIL", [](IconContext& c, const Ink& k) {
        axes(c, k);
        poly(c, {{2, 11}, {5, 8}, {8, 10}, {11, 5}, {15, 7}}, k.accent, false, 1.6);
    }},
    {"GREIDE", [](IconContext& c, const Ink& k) {
        axes(c, k);
        poly(c, {{2, 12}, {8, 5}, {15, 9}}, k.red, false, 1.6);
        // The diamond is centred on the vertex of the grade at (8, 5) and must be drawn after it
        // to cover the bend.
        fill(c, {{8, 2.5}, {10.5, 5}, {8, 7.5}, {5.5, 5}}, k.accent);
    }},
    {"TORRES", [](IconContext& c, const Ink& k) {
        poly(c, {{4, 15}, {8, 1}, {12, 15}}, k.ink, false, 1.3);
        // The bars end on the legs, which stand 8 plus and minus 4 * (y - 1) / 14: at y = 8 that
        // gives 6 and 10, at y = 11.5 it gives 5 and 11.
        line(c, 6, 8, 10, 8, k.ink, 1.1);
        line(c, 5, 11.5, 11, 11.5, k.ink, 1.1);
        line(c, 5, 11.5, 12, 15, k.ink, 1);
        line(c, 11, 11.5, 4, 15, k.ink, 1);
        line(c, 1, 5, 15, 5, k.accent, 1.6);
    }},
    {"MANNING", [](IconContext& c, const Ink& k) {
        // The water is a plain trapezoid drawn under the channel. Its lower corners fall almost on
        // the curve, and the wide stroke drawn later hides the small gaps at the upper ones.
        fill(c, {{2.6, 8}, {13.4, 8}, {12, 11.5}, {4, 11.5}}, kWater);
        std::vector<Vec2> channel{{2, 3}};
        for (int i = 0; i <= 16; ++i) {
            // From kPi to 2 * kPi the sine is negative, so the arc hangs down from (2, 7) through
            // (8, 13) to (14, 7). The points added before and after it raise the walls to y = 3,
            // and the path stays open at the top.
            const double a = kPi + i * kPi / 16;
            channel.push_back({8 + 6 * std::cos(a), 7 - 6 * std::sin(a)});
        }
        channel.push_back({14, 3});
        poly(c, channel, k.ink, false, 1.5);
    }},
    {"NORMAS", [](IconContext& c, const Ink& k) {
        poly(c, {{2, 2}, {7, 3}, {7, 14}, {2, 13}}, k.ink, true, 1.2);
        // The right page mirrors the left about x = 8 (2 becomes 14, 7 becomes 9), so edit both to
        // keep the book even.
        poly(c, {{14, 2}, {9, 3}, {9, 14}, {14, 13}}, k.ink, true, 1.2);
        line(c, 3.3, 6, 5.8, 6.5, k.accent, 1);
        line(c, 10.2, 6.5, 12.7, 6, k.accent, 1);
        line(c, 10.2, 9.5, 12.7, 9, k.accent, 1);
    }},
    {"DIMVIGA", beam},
    {"SECAOESTRUTURA", beam},
    {"ESTRUTURAS", [](IconContext& c, const Ink& k) {
        beam(c, k);
        line(c, 8, 4, 8, 12, k.ink, 1);
    }},
    {"IMPSHP", [](IconContext& c, const Ink& k) { foldedMap(c, k, tint(k.accent, 0x78), 1); }},
    {"MAPAFUNDO", [](IconContext& c, const Ink& k) {
        foldedMap(c, k, tint(k.ink, 0x3c), 0.7);
        circle(c, 8, 8, 2.2, k.accent, true);
    }},
    {"ORTOFOTO", photo},
    {"ORTOFOTOS", [](IconContext& c, const Ink& k) {
        photo(c, k);
        // The extra line lies above the frame's top edge at y = 2 and suggests a second picture
        // behind the first.
        line(c, 2.5, 0.6, 13.5, 0.6, k.ink, 0.8);
    }},
    {"EXAGERO3D", [](IconContext& c, const Ink& k) {
        line(c, 1, 8, 15, 8, k.grey, 1);
        line(c, 8, 3.5, 8, 12.5, k.ink, 1.4);
        fill(c, {{8, 0.5}, {5.5, 4}, {10.5, 4}}, k.accent);
        fill(c, {{8, 15.5}, {5.5, 12}, {10.5, 12}}, k.accent);
    }},
    {"PAINEL", [](IconContext& c, const Ink& k) {
        square(c, 1, 2, 5, 12, k.accent);
        // The frame is drawn after the panel, which shares its left, top and bottom edges and
        // would otherwise cover the inner half of the stroke there.
        rect(c, 1, 2, 15, 14, k.ink, 1.4);
    }},
    {"CARREGAR", lambda},
    {"LISP", lambda},
};
// clang-format on

} // namespace

// The span refers to the constant table, which lasts as long as the program, so callers own
// nothing and may keep it. Its length comes from the array, so a new row needs no count to be
// updated.
std::span<const IconRow> designIcons() { return kIcons; }

} // namespace kz::icon
