#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
#include "core/geometry/base/vec.h"
#include "core/host/host.h"
#include "support/editor_session.h"

namespace kztest {

// A platform that offers dialogs and file dialogs and answers no file dialog.
struct LotDialogHost : kz::Host {
    bool hasFileDialogs() override { return true; }
};

class LotSession : public EditorSession {
protected:
    // A closed polyline through the points; its id.
    int32_t addLot(const std::vector<kz::Vec2>& points, const std::string& layer = "LOTES") {
        kz::Entity e = kz::makeEntity(kz::EntPolyline, layer);
        e.closed = true;
        for (kz::Vec2 p : points) e.vertices.push_back({p.x, p.y, 0});
        return ed->doc.addEntity(std::move(e)).id;
    }
    // A text, on the layer where the block division writes lot names unless told.
    int32_t addText(kz::Vec2 at, const std::string& text, const std::string& layer = "LOTES-TEXTO") {
        kz::Entity e = kz::makeEntity(kz::EntText, layer);
        e.vertices = {{at.x, at.y, 0}};
        e.text = text;
        return ed->doc.addEntity(std::move(e)).id;
    }
    void answer(const std::vector<std::string>& lines) {
        for (const std::string& l : lines) line(l);
    }
    void click(kz::Vec2 p) { ed->deliverInput(kz::Input{kz::kInputPoint, p, {}, 0, false}); }
    size_t mark() const { return ed->history.size(); }
    std::vector<std::string> since(size_t from) const {
        return std::vector<std::string>(ed->history.begin() + std::ptrdiff_t(from), ed->history.end());
    }
    bool printedSince(size_t from, const std::string& text) const {
        for (const std::string& l : since(from))
            if (l == text) return true;
        return false;
    }
    // The polylines on a layer, in drawing order.
    std::vector<const kz::Entity*> onLayer(const std::string& layer, int32_t type) const {
        std::vector<const kz::Entity*> out;
        for (const kz::Entity& e : ed->doc.entities.items())
            if (e.layer == layer && e.type == type) out.push_back(&e);
        return out;
    }
};

// The square block of 60 m by 60 m, counter-clockwise from its lower-left corner.
inline std::vector<kz::Vec2> squareBlock() { return {{0, 0}, {60, 0}, {60, 60}, {0, 60}}; }

} // namespace kztest
