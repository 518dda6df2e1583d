#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/commands/api/command.h"
#include "core/commands/api/key.h"
#include "core/design/drainage/drn_network.h"
#include "core/document/editor/editor.h"
#include "core/document/editor/undo_snapshot.h"
#include "core/document/model/document.h"
#include "core/geometry/tin/surface.h"
#include "core/host/process_state.h"
#include "support/editor_session.h"

namespace drntest {

// A plane z = z0 + gx x + gy y over the square [x0, x0 + size] x [y0, y0 + size], two triangles
// per cell of the given step, with its height grid built.
inline kz::Surface planeSurface(const std::string& name, double x0, double y0, double size, double step, double z0,
                                double gx, double gy) {
    kz::Surface s;
    s.name = name;
    const int n = int(size / step + 0.5);
    for (int r = 0; r <= n; ++r)
        for (int c = 0; c <= n; ++c) {
            const double x = x0 + c * step, y = y0 + r * step;
            s.vertices.push_back({x, y, z0 + gx * x + gy * y});
        }
    for (int r = 0; r < n; ++r)
        for (int c = 0; c < n; ++c) {
            const int32_t a = r * (n + 1) + c, b = a + 1, up = a + n + 1, upb = up + 1;
            s.triangles.insert(s.triangles.end(), {a, b, upb, a, upb, up});
        }
    s.buildBorder();
    return s;
}

inline kz::Entity polylineEntity(const std::vector<kz::Vec3>& v, bool closed = false, const std::string& layer = "0") {
    kz::Entity e = kz::makeEntity(kz::EntPolyline, layer);
    e.vertices = v;
    e.closed = closed;
    return e;
}

// A drawing with reaches given as records, computed the way every drainage command computes it.
class DrainageDoc : public ::testing::Test {
protected:
    void SetUp() override { kz::resetProcessState(); }
    void TearDown() override { kz::resetProcessState(); }

    // A line or polyline and its reach record.
    int32_t reach(const std::vector<kz::Vec3>& v, const std::string& record = {}, bool closed = false) {
        const int32_t id = doc.addEntity(polylineEntity(v, closed)).id;
        doc.meta["DRN:T:" + std::to_string(id)] = record.empty() ? std::string("t=6") : record;
        return id;
    }
    const kz::DrnReach& reachOf(const kz::DrnNetwork& net, int32_t id) {
        for (const kz::DrnReach& r : net.reaches)
            if (r.entityId == id) return r;
        throw std::runtime_error("no reach " + std::to_string(id));
    }

    kz::Document doc;
};

// An editor driven from the command line, without a host unless a test gives it one.
class DrainageShell : public kztest::EditorSession {
protected:
    void SetUp() override {
        EditorSession::SetUp();
        ed->osnap = false;
        ed->polar = false;
        ed->dyn = false;
        ed->viewScale = 1;
    }
    void answer(const std::vector<std::string>& answers) {
        for (const std::string& a : answers) line(a);
    }
    int32_t addPolyline(const std::vector<kz::Vec3>& v, const std::string& layer = "0", bool closed = false) {
        return ed->doc.addEntity(polylineEntity(v, closed, layer)).id;
    }
    std::string record(int32_t id) const {
        const auto it = ed->doc.meta.find("DRN:T:" + std::to_string(id));
        return it == ed->doc.meta.end() ? std::string("<none>") : it->second;
    }
    kz::DrnReach storedReach(int32_t id) const {
        kz::DrnReach r;
        r.fromText(record(id));
        return r;
    }
    void select(const std::vector<int32_t>& ids) { ed->selection = std::set<int32_t>(ids.begin(), ids.end()); }
};

} // namespace drntest
