#pragma once
#include "core/paint/recording_painter.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace kz {

// Records the calls it is given, as RecPainter does with whole calls, while what they hold
// (points, texts, image pixels) stays within a budget of bytes. Past it, it asks `open` for the painter the calls were
// meant for, replays there what it recorded and passes every later call straight on, recording
// no more. A picture of few calls is kept as calls, to be compared and replayed in part; one of
// many costs what drawing it costs, and the memory of the budget.
class BoundedRecorder : public Painter {
public:
    // `open` gives the painter to draw on from the call past the budget on; null draws nothing.
    // With blocks, large images are recorded into the blocks kept there (RecordedImageBlocks).
    BoundedRecorder(Painter& measure, size_t budgetBytes, std::function<Painter*()> open,
                    RecordedImageBlocks* blocks = nullptr)
        : rec_(measure, true, blocks), budget_(budgetBytes), open_(std::move(open)) {}

    // The budget was passed: the recording holds only the calls before it.
    bool spilled() const { return spilled_; }
    const RecPainter& recording() const { return rec_; }

    void clear(uint32_t color) override;
    void setPen(uint32_t color, double width, bool dashed) override;
    void line(double x1, double y1, double x2, double y2) override;
    void polyline(const std::vector<Vec2>& points, bool closed) override;
    void fillRect(double x, double y, double w, double h, uint32_t color) override;
    void fillPolygon(const std::vector<Vec2>& points, uint32_t color) override;
    void text(double x, double y, const std::string& text, double size, double angle, uint32_t color) override;
    double textWidth(const std::string& text, double size) override;
    void setBold(bool bold) override;
    void setPlacedTexts(bool on) override;
    void pushClip(double x, double y, double w, double h) override;
    void popClip() override;
    bool image(const uint32_t* pixels, int width, int height, double x, double y, double w, double h) override;
    void fillPolygonWithHoles(const std::vector<std::vector<Vec2>>& rings, uint32_t color) override;
    void setAntialias(bool on) override;
    double scale() override { return rec_.scale(); }
    void segments(const std::vector<Vec2>& ends) override;

private:
    // The painter a call goes to: the recording, or past the budget the one open gave.
    Painter* to(size_t bytes);

    RecPainter rec_;
    size_t budget_, used_ = 0;
    std::function<Painter*()> open_;
    bool spilled_ = false;
    Painter* target_ = nullptr;
};

} // namespace kz
