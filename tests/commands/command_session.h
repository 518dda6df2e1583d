#pragma once
#include <string>
#include <utility>
#include <vector>

#include "core/document/editor/undo_snapshot.h"
#include "tests/commands/draw_fixture.h"

namespace kztest {

// A drawing session with snaps off, driven by typed lines ("" is Enter).
class CommandSession : public DrawSession {
protected:
    void SetUp() override {
        DrawSession::SetUp();
        ed->osnap = false;
        ed->polar = false;
        ed->dyn = false;
    }
    void answer(const std::vector<std::string>& answers) {
        for (const std::string& a : answers) line(a);
    }
    // Every history line printed since the mark.
    size_t mark() const { return ed->history.size(); }
    std::vector<std::string> since(size_t from) const {
        return std::vector<std::string>(ed->history.begin() + std::ptrdiff_t(from), ed->history.end());
    }
    bool printedSince(size_t from, const std::string& text) const {
        for (const std::string& l : since(from))
            if (l == text) return true;
        return false;
    }
    int32_t addPolyline(const std::vector<kz::Vec3>& v, bool closed) {
        kz::Entity e = kz::makeEntity(kz::EntPolyline, "0");
        e.vertices = v;
        e.closed = closed;
        return addEntity(std::move(e));
    }
    int32_t addPoint(kz::Vec3 p) {
        kz::Entity e = kz::makeEntity(kz::EntPoint, "0");
        e.vertices = {p};
        return addEntity(std::move(e));
    }
    // A plane z = a + b x + c y sampled on an n x n grid of spacing h from the origin.
    void addPlanePoints(int n, double h, double a, double b, double c) {
        int32_t number = 1;
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j) addCogo(number++, i * h, j * h, a + b * i * h + c * j * h);
    }
};

} // namespace kztest
