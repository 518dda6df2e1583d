#pragma once
#include <string>
#include <vector>

#include "core/paint/painter.h"

namespace kz {

// Draws nothing and measures a text as emPerByte x size per byte, counting the measurements:
// what layout code needs where nothing is shown (benchmarks, tests, passes that only measure).
class NullPainter : public Painter {
public:
    NullPainter() = default;
    explicit NullPainter(double emPerByte) : em_(emPerByte) {}
    void clear(uint32_t) override {}
    void setPen(uint32_t, double, bool) override {}
    void line(double, double, double, double) override {}
    void polyline(const std::vector<Vec2>&, bool) override {}
    void fillRect(double, double, double, double, uint32_t) override {}
    void fillPolygon(const std::vector<Vec2>&, uint32_t) override {}
    void text(double, double, const std::string&, double, double, uint32_t) override {}
    double textWidth(const std::string& t, double size) override {
        ++calls;
        return em_ * size * double(t.size());
    }
    int calls = 0; // textWidth calls so far

private:
    double em_ = 0.5;
};

} // namespace kz
