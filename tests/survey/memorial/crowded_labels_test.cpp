// What MEMORIAL (its vertex names) and COTARLOTES (the lots' side labels) place by themselves in
// model space goes where nothing is drawn, or the command names it and says where it stands. In
// crowded layouts (turned capital titles, a profile's grid and levels, streets across the lot,
// a terrain's contours and, in some, its elevation colours) the names sat on the property's own
// outline, the grid and the letters of the titles, and the side labels on the streets, without a
// word: their search asked for texts only and took the least covered place silently. Each label
// is measured apart from the program's boxes, by the convex pieces of ink it and everything else
// lay and by the pixels they leave on a raster round it (support/ink_pixels.h).
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "core/document/model/document.h"
#include "core/geometry/base/free_place.h"
#include "core/geometry/tin/surface.h"
#include "core/lots/lot_dimensions.h"
#include "core/survey/memorial/memorial_write.h"
#include "support/editor_session.h"
#include "support/ink_pixels.h"

namespace {

constexpr int kLayouts = 30;

// Where a warning said a label stands: its text and the E and N it gave (decimal comma).
struct Said {
    std::string text;
    kz::Vec2 at;
};

double commaNumber(const std::string& s, size_t& at) {
    std::string digits;
    for (; at < s.size() && (std::isdigit(static_cast<unsigned char>(s[at])) || s[at] == ',' || s[at] == '-'); ++at)
        digits += s[at] == ',' ? '.' : s[at];
    return std::strtod(digits.c_str(), nullptr);
}

// Every label a "sem lugar livre" warning of the history names, with its place.
std::vector<Said> namedOver(const std::deque<std::string>& history) {
    std::vector<Said> out;
    for (const std::string& l : history) {
        if (l.find("sem lugar livre") == std::string::npos) continue;
        size_t at = l.find(": \"");
        while (at != std::string::npos) {
            const size_t open = l.find('"', at), close = l.find("\" (E ", open + 1);
            if (open == std::string::npos || close == std::string::npos) break;
            Said s;
            s.text = l.substr(open + 1, close - open - 1);
            size_t p = close + 5;
            s.at.x = commaNumber(l, p);
            p = l.find(" N ", p);
            if (p == std::string::npos) break;
            p += 3;
            s.at.y = commaNumber(l, p);
            out.push_back(s);
            at = l.find("), \"", p);
            if (at != std::string::npos) at += 2;
        }
    }
    return out;
}

class CrowdedLabels : public kztest::EditorSession {
protected:
    std::mt19937 rng{143};
    double uniform(double a, double b) { return std::uniform_real_distribution<double>(a, b)(rng); }

    void add(int32_t type, std::vector<kz::Vec3> v, const std::string& layer, const std::string& text = "",
             double height = 0, double rotation = 0) {
        kz::Entity e = kz::makeEntity(type, layer);
        e.vertices = std::move(v);
        e.text = text;
        if (height > 0) e.height = height;
        e.rotation = rotation;
        ed->doc.addEntity(e);
    }

    // A lot of 5 to 9 sides round (cx, cy) with streets across it, turned capital titles over its
    // sides, a profile's grid with its levels over one of its corners, and a terrain whose contours
    // run every metre across all of it (its elevation colours shown when `colours`). The lot's id.
    int32_t crowd(bool colours) {
        const double cx = 500000 + uniform(-3000, 3000), cy = 7400000 + uniform(-3000, 3000);
        const int n = int(uniform(5, 10));
        std::vector<double> angles;
        for (int i = 0; i < n; ++i) angles.push_back(uniform(0, 2 * std::numbers::pi));
        std::sort(angles.begin(), angles.end());
        kz::Entity lot = kz::makeEntity(kz::EntPolyline, "LOTES");
        for (double a : angles) {
            const double r = uniform(60, 140);
            lot.vertices.push_back({cx + r * std::cos(a), cy + r * std::sin(a), 0});
        }
        lot.closed = true;
        const int32_t id = ed->doc.addEntity(lot).id;
        for (int k = 0, streets = int(uniform(1, 4)); k < streets; ++k) {
            const double a = uniform(0, std::numbers::pi), o = uniform(-60, 60);
            const kz::Vec2 d{std::cos(a), std::sin(a)}, m{cx - o * d.y, cy + o * d.x};
            for (double side : {-6.0, 6.0})
                add(kz::EntLine,
                    {{m.x - 250 * d.x - side * d.y, m.y - 250 * d.y + side * d.x, 0},
                     {m.x + 250 * d.x - side * d.y, m.y + 250 * d.y + side * d.x, 0}},
                    "RUAS");
        }
        static const char* const kTitles[] = {"PERFIL LONGITUDINAL - EIXO-1", "QUADRA B - JARDIM DAS PALMEIRAS",
                                              "SECAO TRANSVERSAL - ESTACA 12+5,00", "AREA DE PRESERVACAO PERMANENTE"};
        for (int k = 0, titles = int(uniform(2, 5)); k < titles; ++k) {
            const kz::Vec3& v = lot.vertices[size_t(uniform(0, double(n)))];
            add(kz::EntText, {{v.x + uniform(-30, 10), v.y + uniform(-10, 10), 0}}, "TITULOS", kTitles[k % 4],
                uniform(2, 5), uniform(-std::numbers::pi / 2, std::numbers::pi / 2));
        }
        {
            const kz::Vec3& v = lot.vertices[size_t(uniform(0, double(n)))];
            const double x = v.x - uniform(20, 120), y = v.y - uniform(20, 80);
            add(kz::EntText, {{x, y + 86, 0}}, "PRF-TXT", "PERFIL LONGITUDINAL - EIXO-2", 3);
            for (int i = 0; i <= 10; ++i) {
                add(kz::EntLine, {{x, y + 8.0 * i, 0}, {x + 160, y + 8.0 * i, 0}}, "PRF-GRADE");
                add(kz::EntText, {{x - 9, y + 8.0 * i, 0}}, "PRF-TXT", std::to_string(800 + i) + ",00", 1.5);
            }
            for (int j = 0; j <= 8; ++j) add(kz::EntLine, {{x + 20.0 * j, y, 0}, {x + 20.0 * j, y + 80, 0}}, "PRF-GRADE");
        }
        kz::Surface terrain;
        terrain.name = "TN";
        const double gx = uniform(-0.12, 0.12), gy = uniform(-0.12, 0.12);
        for (int i = -6; i <= 6; ++i)
            for (int j = -6; j <= 6; ++j) {
                const double x = cx + 40.0 * i + uniform(-5, 5), y = cy + 40.0 * j + uniform(-5, 5);
                terrain.vertices.push_back({x, y, 800 + gx * (x - cx) + gy * (y - cy) + uniform(-1, 1)});
            }
        terrain.showElevationColours = colours;
        terrain.build({}, 0);
        ed->doc.surfaces.push_back(terrain);
        return id;
    }

    struct Count {
        int labels = 0, free = 0, named = 0, unnamed = 0;
    };

    // Each label the command drew on `layer` (entities from `first` on) against everything else
    // drawn and the terrain: where it meets ink, by the pieces or by the pixels, the warnings name
    // it, at its place.
    Count measure(size_t first, const std::string& layer, int layout) {
        Count count;
        const std::vector<Said> said = namedOver(ed->history);
        const auto& entities = std::as_const(ed->doc).entities;
        const kz::Surface& terrain = ed->doc.surfaces.front();
        for (size_t i = first; i < entities.size(); ++i) {
            const kz::Entity& label = entities[i];
            if (label.type != kz::EntText || label.layer != layer) continue;
            ++count.labels;
            const std::vector<kztest::InkPiece> own = kztest::textInk(label);
            kz::Box near;
            for (const kztest::InkPiece& p : own) near.add(kztest::pieceBox(p));
            const double px = label.height / 10;
            const kz::Box window = kz::grownBox(near, px);
            kztest::InkRaster mine(window, px), others(window, px);
            for (const kztest::InkPiece& p : own) mine.draw(p);
            bool pieces = false;
            auto against = [&](const std::vector<kztest::InkPiece>& ink) {
                for (const kztest::InkPiece& p : ink) {
                    if (!kztest::pieceBox(p).intersects(window)) continue;
                    others.draw(p);
                    for (const kztest::InkPiece& q : own) pieces = pieces || kztest::piecesMeet(p, q);
                }
            };
            for (size_t j = 0; j < entities.size(); ++j)
                if (j != i) against(kztest::entityInk(entities[j]));
            against(kztest::surfaceInk(terrain, window));
            const bool pixels = mine.shared(others) > 0;
            if (!pieces && !pixels) {
                ++count.free;
                continue;
            }
            // Named with its text, at its middle within a centimetre.
            const kz::Vec2 middle{(near.xmin + near.xmax) / 2, (near.ymin + near.ymax) / 2};
            bool named = false;
            for (const Said& s : said)
                named = named || (s.text == label.text && kz::distance(s.at, middle) < 0.6 * label.height + 0.01);
            if (named) {
                ++count.named;
            } else {
                ++count.unnamed;
                ADD_FAILURE() << "layout " << layout << ": \"" << label.text << "\" at E " << middle.x << " N " << middle.y
                              << " meets what is drawn (" << (pieces ? "pieces" : "") << (pixels ? " pixels" : "")
                              << ") and no warning names it";
            }
        }
        return count;
    }
};

TEST_F(CrowdedLabels, EveryLabelStandsClearOrIsNamedWhereItStands) {
    Count names, sides;
    for (int layout = 0; layout < kLayouts; ++layout) {
        SCOPED_TRACE("layout " + std::to_string(layout));
        ed = std::make_unique<kz::Editor>();
        const int32_t lot = crowd(layout % 3 == 2);
        kz::MemorialOutputs outputs;
        outputs.rtf = outputs.table = outputs.sheet = outputs.planPage = false;
        size_t first = ed->doc.entities.size();
        kz::writeMemorial(*ed, lot, "", outputs);
        const Count n = measure(first, "MEMORIAL", layout);
        ASSERT_GT(n.labels, 4);
        first = ed->doc.entities.size();
        kz::labelLotSides(*ed, {lot}, kz::kDimBoth);
        const Count s = measure(first, "LOTES-COTAS", layout);
        ASSERT_GT(s.labels, 4);
        for (auto [total, one] : {std::pair{&names, n}, std::pair{&sides, s}}) {
            total->labels += one.labels;
            total->free += one.free;
            total->named += one.named;
            total->unnamed += one.unnamed;
        }
        // With the elevation colours shown every label stands on the terrain, and says so.
        if (layout % 3 == 2) {
            EXPECT_EQ(n.free + s.free, 0);
        }
    }
    EXPECT_EQ(names.unnamed + sides.unnamed, 0);
    // Most of them found a free place where the colours were not shown.
    EXPECT_GT(names.free + sides.free, (names.labels + sides.labels) / 2);
    std::printf("vertex names: %d, %d clear, %d named over the drawing; side labels: %d, %d clear, %d named\n",
                names.labels, names.free, names.named, sides.labels, sides.free, sides.named);
}

} // namespace
