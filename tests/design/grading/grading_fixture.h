#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/commands/api/key.h"
#include "core/commands/api/make_command.h"
#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
#include "core/document/records/volume_row.h"
#include "core/host/host.h"
#include "core/host/process_state.h"
#include "support/editor_session.h"

namespace kztest {

// A host that answers the save dialog with a prepared path and lets dialogs open.
struct GradingHost : kz::Host {
    std::string path;
    std::vector<std::string> titles;
    bool hasFileDialogs() override { return true; }
    std::string saveFileDialog(const std::string& title, const std::string&, const std::string&) override {
        titles.push_back(title);
        return path;
    }
};

// An editor with surfaces and lines made exactly, driven through its command line.
class GradingSession : public EditorSession {
protected:
    void TearDown() override {
        ed.reset();
        kz::setTestCommandFactory({});
        EditorSession::TearDown();
    }

    // A TIN z = f(x, y) over a rectangle: its corners and centre, triangulated and indexed; heights
    // inside are exact for a linear f. Appended with an id.
    kz::Surface& addPlane(const std::string& name, double x0, double y0, double x1, double y1,
                          const std::function<double(double, double)>& f) {
        kz::Surface s;
        s.name = name;
        const double xs[] = {x0, x1, x1, x0, (x0 + x1) / 2}, ys[] = {y0, y0, y1, y1, (y0 + y1) / 2};
        for (int i = 0; i < 5; ++i) s.vertices.push_back({xs[i], ys[i], f(xs[i], ys[i])});
        s.build({}, 0);
        ed->doc.surfaces.push_back(std::move(s));
        ed->doc.assignIds();
        return ed->doc.surfaces.back();
    }
    kz::Surface& addFlat(const std::string& name, double x0, double y0, double x1, double y1, double z) {
        return addPlane(name, x0, y0, x1, y1, [z](double, double) { return z; });
    }
    int32_t addPolyline(const std::vector<kz::Vec3>& points, bool closed = false) {
        kz::Entity e = kz::makeEntity(points.size() == 2 && !closed ? kz::EntLine : kz::EntPolyline, "0");
        e.vertices = points;
        e.closed = closed;
        return ed->doc.addEntity(std::move(e)).id;
    }
    kz::VolumeRow& addRow(const std::string& name, const std::string& base, const std::string& comparison,
                          double level = 0) {
        kz::VolumeRow r;
        r.name = name;
        r.base = base;
        r.comparison = comparison;
        r.level = level;
        ed->doc.volumeRows.push_back(r);
        return ed->doc.volumeRows.back();
    }
};

} // namespace kztest
