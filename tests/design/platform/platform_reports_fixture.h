#pragma once
// A small platform on an inclined terrain built with its report drawings at a point away from the
// plan: what the report, annotation and peer tests share.
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "core/design/platform/platform_build.h"
#include "core/design/platform/platform_state.h"
#include "core/document/model/document.h"
#include "core/document/model/extents.h"
#include "core/tables/table_definition.h"
#include "design/grading/terrain_fixtures.h"
#include "support/editor_session.h"

namespace kztest {

class PlatformReportSession : public EditorSession {
protected:
    void SetUp() override {
        EditorSession::SetUp();
        ed->doc.surfaces.push_back(
            gridTin("TN", 0, 0, 200, 200, 20, [](double x, double y) { return 100 + 0.05 * x + 0.01 * y; }));
        ed->doc.assignIds();
        kz::Entity e = kz::makeEntity(kz::EntPolyline, "0");
        e.vertices = {{50, 100, 0}, {150, 100, 0}};
        params.axis = ed->doc.addEntity(e).id;
        params.z0 = 104;
        params.slope = 1;
        params.talude = true;
        params.cmp = false;
        params.sheet = true;
        params.step = 5;
    }
    // Builds (or rebuilds platform idx) with the drawings at `at`.
    void build(kz::Vec2 at = {300, 400}, int32_t idx = 0) {
        kz::VolAxisParams p = params;
        p.idx = idx;
        if (idx > 0) {
            const kz::VolAxisParams stored = kz::readVolAxisParams(ed->doc.meta["VOLEIXO:" + std::to_string(idx)]);
            p.sheetName = stored.sheetName;
        }
        kz::setCurrentPlatform(*ed, p);
        kz::runVolAxis(*ed, true, at);
    }
    // Entities per group name, the groups named as their kind: "Perfil ", "Secao ", "Tabela ", ...
    kz::Box groupBox(const std::string& prefix) const {
        kz::Box box;
        for (const kz::Entity& e : ed->doc.entities.items()) {
            auto g = ed->doc.groups.find(e.group);
            if (g != ed->doc.groups.end() && g->second.rfind(prefix, 0) == 0) box.add(kz::entityExtents(e));
        }
        return box;
    }
    std::vector<kz::TableSpec> tables() const {
        std::vector<kz::TableSpec> out;
        for (const auto& [key, value] : ed->doc.meta) {
            kz::TableSpec t;
            if (key.rfind("TABELA:", 0) == 0 && kz::tableSpecFromText(value, t)) out.push_back(t);
        }
        return out;
    }
    size_t onLayer(const std::string& layer) const {
        size_t n = 0;
        for (const kz::Entity& e : ed->doc.entities.items()) n += e.layer == layer;
        return n;
    }
    kz::VolAxisParams params;
};

} // namespace kztest
