#pragma once
// The everyday total-station round the refresh tests share: COGO points, a surface built from
// them, an alignment with its grade and profile and a corridor on both.
#include <cstdio>
#include <string>
#include <vector>

#include "core/design/corridor/corridor_commands.h"
#include "core/paint/null_painter.h"
#include "tests/design/corridor/corridor_fixture.h"

namespace kztest {

class TerrainSite : public CorridorSession {
public:
    // A frame drawn: what follows its sources follows them here.
    void paint() {
        kz::NullPainter painter;
        ed->paint(painter);
    }
    // The height of the point at (e, n) typed in the properties, then a frame.
    void editPoint(double e, double n, const std::string& z) {
        ed->selection = {ed->doc.points[pointAt(e, n)].id};
        ed->setPropertyValue("pt:z", z);
        ed->selection.clear();
        paint();
    }
    // How many history lines say the part.
    size_t said(const std::string& part) const {
        size_t n = 0;
        for (const std::string& l : ed->history) n += l.find(part) != std::string::npos;
        return n;
    }
    // Whether a line holds `part` and every one that does was given the warning kind by its writer.
    bool warnedOf(const std::string& part) const {
        if (ed->historyMarks.size() != ed->history.size()) return false;
        bool any = false;
        for (size_t k = 0; k < ed->history.size(); ++k) {
            if (ed->history[k].find(part) == std::string::npos) continue;
            if (ed->historyMarks[k].kind != kz::LineKind::Warning) return false;
            any = true;
        }
        return any;
    }

protected:
    // 13 x 13 points 20 m apart around a 200 m axis along y = 0, on a plane rising across it:
    // 169 points, more than the corridor's stamp samples one by one.
    void points() {
        int32_t number = 1;
        for (int i = 0; i < 13; ++i)
            for (int j = 0; j < 13; ++j) {
                kz::CogoPoint p;
                p.number = number++;
                p.easting = -20 + 20.0 * i;
                p.northing = -120 + 20.0 * j;
                p.elevation = 100 + 0.05 * p.northing;
                ed->doc.points.push_back(p);
            }
        ed->doc.assignIds();
    }
    void answer(const std::vector<std::string>& lines) {
        for (const std::string& l : lines) line(l);
    }
    // Points, SUPERFICIE, ALINHAMENTO on a polyline, its grade by COTAEIXO, the profile by -PERFIL
    // and a corridor on both.
    void site() {
        points();
        answer({"SUPERFICIE", "TN", "", ""});
        ASSERT_EQ(ed->doc.surfaces.size(), 1u);
        ASSERT_TRUE(ed->doc.surfaces[0].fromPoints);
        kz::Entity axis = kz::makeEntity(kz::EntPolyline, "0");
        axis.vertices = {{0, 0, 0}, {200, 0, 0}};
        ed->selection = {ed->doc.addEntity(axis).id};
        answer({"ALINHAMENTO", "0", "0"});
        ASSERT_EQ(ed->doc.alignments.size(), 1u);
        ed->selection = {ed->doc.alignments[0].id};
        answer({"COTAEIXO", "101", "1"});
        ASSERT_EQ(ed->doc.alignments[0].pvis.size(), 2u);
        ed->selection.clear();
        answer({"-PERFIL", "0,300", ""});
        ASSERT_TRUE(ed->doc.alignments[0].profilePlaced);
        addCorridor("COR-1", ed->doc.alignments[0].name, "TN");
        std::string error;
        ASSERT_TRUE(ed->rebuildCorridor(ed->doc.corridors[0], &error)) << error;
        kz::NullPainter painter;
        ed->paint(painter); // everything is current: nothing to do
        ed->history.clear();
    }
    // A new editor with the site of site().
    void freshSite() {
        TearDown();
        SetUp();
        site();
    }
    size_t pointAt(double e, double n) const {
        for (size_t i = 0; i < ed->doc.points.size(); ++i)
            if (ed->doc.points[i].easting == e && ed->doc.points[i].northing == n) return i;
        return ed->doc.points.size();
    }
};

// What a sheet or table on layers beginning with the prefix shows: each entity's type, layer,
// text and vertices, in drawing order.
inline std::vector<std::string> drawnOn(const kz::Editor& ed, const std::string& prefix) {
    std::vector<std::string> out;
    for (const kz::Entity& e : ed.doc.entities.items()) {
        if (e.layer.rfind(prefix, 0) != 0) continue;
        // Appended piece by piece: GCC 12 warns wrongly of overlapping copies in a chain of +.
        std::string d = std::to_string(int(e.type));
        for (const std::string* t : {&e.layer, &e.text}) d.append("|").append(*t);
        char at[64];
        for (const kz::Vec3& v : e.vertices) {
            std::snprintf(at, sizeof at, "|%.6f,%.6f", v.x, v.y);
            d += at;
        }
        out.push_back(std::move(d));
    }
    return out;
}

} // namespace kztest
