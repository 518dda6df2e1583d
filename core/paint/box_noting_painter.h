#pragma once
#include <vector>

#include "core/paint/painter.h"

namespace kz {

// Draws through another painter and notes, in device units, the box of everything it draws while
// it is not paused: what a frame has drawn, which what the program then places by itself keeps
// off (geometry/base/free_place.h). A line is noted in pieces at most `piece` long, so that a
// slanted one takes a band along itself rather than its whole box; a text its turned rectangle
// (the measured width, from 0.3 em below the baseline to 0.9 em above it: textNoteBoxes); a fill,
// an image its box. What lies outside the clip is not noted. No cache operation is passed on.
class BoxNotingPainter : public Painter {
public:
    BoxNotingPainter(Painter& target, std::vector<Box>& boxes, double piece)
        : target_(target), boxes_(boxes), piece_(piece) {}

    // While paused, calls are drawn and not noted (a paper's own white, a view's ground).
    void pause(bool paused) { paused_ = paused; }
    bool paused() const { return paused_; }
    // Notes a box drawn by other means (device units), unless paused.
    void note(const Box& b);
    // What is noted so far, in order: what a part of the frame drew is a run of it.
    const std::vector<Box>& noted() const { return boxes_; }

    void clear(uint32_t color) override { target_.clear(color); }
    void setPen(uint32_t color, double width, bool dashed) override { target_.setPen(color, width, dashed); }
    void line(double x1, double y1, double x2, double y2) override;
    void segments(const std::vector<Vec2>& ends) override;
    void polyline(const std::vector<Vec2>& points, bool closed) override;
    void fillRect(double x, double y, double w, double h, uint32_t color) override;
    void fillPolygon(const std::vector<Vec2>& points, uint32_t color) override;
    void text(double x, double y, const std::string& text, double size, double angle, uint32_t color) override;
    double textWidth(const std::string& text, double size) override { return target_.textWidth(text, size); }
    void setBold(bool bold) override { target_.setBold(bold); }
    void setPlacedTexts(bool on) override { target_.setPlacedTexts(on); }
    void pushClip(double x, double y, double w, double h) override;
    void popClip() override;
    bool image(const uint32_t* pixels, int width, int height, double x, double y, double w, double h) override;
    void fillPolygonWithHoles(const std::vector<std::vector<Vec2>>& rings, uint32_t color) override;
    void setAntialias(bool on) override { target_.setAntialias(on); }
    double scale() override { return target_.scale(); }

private:
    void noteSegment(Vec2 a, Vec2 b);

    Painter& target_;
    std::vector<Box>& boxes_;
    double piece_;
    bool paused_ = false;
    bool clipped_ = false;
    Box clip_;
};

// The boxes a text drawn from (x, y) at `size`, `width` long and turned by `angle`, is noted as:
// from 0.3 em below its baseline to 0.9 em above it, one box when it runs straight across or up,
// else pieces of an em along it (turnedRectBoxes). What the program places as a text is tested by
// the same boxes.
void textNoteBoxes(double x, double y, double width, double size, double angle, std::vector<Box>& out);

// Pauses a noting painter (null: none) for a scope, or until resumed, and puts it back as it was.
class NotesPaused {
public:
    explicit NotesPaused(BoxNotingPainter* p) : p_(p), was_(p && p->paused()) {
        if (p_) p_->pause(true);
    }
    ~NotesPaused() { resume(); }
    void resume() {
        if (p_) p_->pause(was_);
    }
    NotesPaused(const NotesPaused&) = delete;
    NotesPaused& operator=(const NotesPaused&) = delete;

private:
    BoxNotingPainter* p_;
    bool was_;
};

} // namespace kz
