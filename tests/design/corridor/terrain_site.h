#pragma once
// The everyday total-station round the refresh tests share: COGO points, a surface built from
// them, an alignment with its grade and profile and a corridor on both.
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/commands/api/dialog.h"
#include "core/design/corridor/corridor_commands.h"
#include "core/design/corridor/corridor_state.h"
#include "core/design/grading/levelling/level_center.h"
#include "core/design/platform/platform_build.h"
#include "core/design/platform/platform_state.h"
#include "core/document/records/vol_axis_params.h"
#include "core/paint/null_painter.h"
#include "core/ui/panels/right/property_rows.h"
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

    kz::Editor& editor() { return *ed; }
    // The lines typed one after the other, for the functions of a table of cases.
    void typeLines(const std::vector<std::string>& lines) { answer(lines); }
    // A closed polyline on the layer.
    int32_t polyline(const std::vector<kz::Vec3>& vertices, const std::string& layer = "0") {
        kz::Entity e = kz::makeEntity(kz::EntPolyline, layer);
        e.vertices = vertices;
        e.closed = true;
        return ed->doc.addEntity(e).id;
    }
    // The object's property typed in the properties, then a frame.
    void setProperty(int32_t id, const std::string& key, const std::string& value) {
        ed->selection = {id};
        ed->setPropertyValue(key, value);
        ed->selection.clear();
        paint();
    }
    // A COGO point more, said changed (the surface made of the points rebuilds at the next frame).
    void addPoint(int32_t number, double e, double n, double z) {
        addCogo(number, e, n, z);
        ed->markChanged();
    }
    // The dialog the command opened, filled and confirmed.
    void confirm(const std::function<void(kz::Dialog&)>& fill) {
        ASSERT_FALSE(ed->dialogs.empty());
        std::unique_ptr<kz::Dialog> d = std::move(ed->dialogs.back());
        ed->dialogs.pop_back();
        fill(*d);
        d->onOk(*ed, *d);
    }
    // The properties panel's "Desenho desatualizado" rows for the object selected.
    std::vector<kz::PropertyRow> staleRows(int32_t id) {
        ed->selection = {id};
        std::vector<kz::PropertyRow> out;
        bool in = false;
        for (const kz::PropertyRow& r : kz::gatherProperties(*ed)) {
            if (r.kind == kz::PropertyRow::Section) in = r.label == "Desenho desatualizado";
            if (r.kind == kz::PropertyRow::ClearBar) in = false;
            if (in) out.push_back(r);
        }
        ed->selection.clear();
        return out;
    }
    // A fresh site with what `make` draws on it, its command finished and a frame drawn.
    void freshWith(const std::function<void()>& make) {
        freshSite();
        if (HasFatalFailure()) return;
        make();
        if (HasFatalFailure()) return;
        ASSERT_FALSE(ed->activeCommand) << prompt();
        paint();
    }

    // ---- drawings made from the site, as the user asks for them ----
    void sections() { answer({"-SECOES", "20", "30", "7", "2", "1", "1.5", "0,-300"}); }
    void volumeTable() { answer({"-VOLUME", "20", "30", "7", "2", "1", "1.5", "400,-300"}); }
    void corridorTable() {
        ed->corridorModule->currentCorridor = 0;
        answer({"QUADROCORREDOR", "600,300"});
    }
    // MAPACORTE's map of the corridor over the terrain named.
    void mapOver(const std::string& terrain) {
        ed->openCutFillMapDialog();
        confirm([&terrain](kz::Dialog& d) {
            d.fields[0].value = terrain;
            d.fields[1].value = "COR-1";
        });
    }
    // The memorial of a square over four points of the site, on the SIGEF model (geodetic
    // coordinates and ellipsoidal heights); the square's id.
    int32_t drawMemorial() {
        ed->doc.memorial.model = 2;
        ed->doc.memorial.neighbours = "Rua A\nRua A\nRua A\nRua A";
        const int32_t square = polyline({{0, -100, 0}, {40, -100, 0}, {40, -60, 0}, {0, -60, 0}});
        line("MEMORIAL");
        pick(square);
        line("");
        return square;
    }
    // The levelling grid of NIVELAMENTO over the outline; the outline's id.
    int32_t levelGridOn(const std::vector<kz::Vec3>& outline) {
        const int32_t id = polyline(outline);
        line("NIVELAMENTO");
        pick(id);
        answer({"10", "", "0", "0"});
        return id;
    }
    // PLATOSIMPLES on a square beside the axis; the square's id.
    int32_t drawPlateau() {
        const int32_t id = polyline({{60, -100, 0}, {100, -100, 0}, {100, -60, 0}, {60, -60, 0}});
        ed->selection = {id};
        answer({"PLATOSIMPLES", "98", "1", "1.5"});
        ed->selection.clear();
        return id;
    }
    // NIVELAR on a square beside the axis, with its section graphs and summary table.
    void levelAreas() {
        ed->selection = {polyline({{120, -90, 0}, {160, -90, 0}, {160, -50, 0}, {120, -50, 0}})};
        line("NIVELAR");
        // Strings moved in, not literals copied: MinGW's GCC 12 takes the inlined copy of a
        // one-letter literal for an overlapping one (-Wrestrict).
        confirm([](kz::Dialog& d) {
            d.fields[kz::grading::kFormSectionGraphs].value = std::string("1");
            d.fields[kz::grading::kFormSummaryTable].value = std::string("1");
        });
        ed->selection.clear();
    }
    // A compensated platform with slopes beside the axis, its report drawn away from the plan.
    void platform() {
        kz::Entity axis = kz::makeEntity(kz::EntPolyline, "0");
        axis.vertices = {{40, 60, 0}, {160, 60, 0}};
        kz::VolAxisParams p;
        p.axis = ed->doc.addEntity(axis).id;
        p.z0 = 103;
        p.slope = 0.5;
        p.talude = true;
        p.bal = true;
        p.cmp = false;
        p.step = 5;
        kz::setCurrentPlatform(*ed, p);
        kz::runVolAxis(*ed, true, {600, 600});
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
        siteOn({{0, 0, 0}, {200, 0, 0}}, "0");
    }
    // The site on the points there are: the surface, the axis through the vertices with the
    // curves' radius, its grade, its profile and the corridor.
    void siteOn(const std::vector<kz::Vec3>& axisVertices, const std::string& radius) {
        answer({"SUPERFICIE", "TN", "", ""});
        ASSERT_EQ(ed->doc.surfaces.size(), 1u);
        ASSERT_TRUE(ed->doc.surfaces[0].fromPoints);
        kz::Entity axis = kz::makeEntity(kz::EntPolyline, "0");
        axis.vertices = axisVertices;
        ed->selection = {ed->doc.addEntity(axis).id};
        answer({"ALINHAMENTO", radius, "0"});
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
