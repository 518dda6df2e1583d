#pragma once
#include "core/paint/painter.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kz {

// The pixel blocks of large recorded images, kept for the recordings that follow: a recording made
// every frame (the model view's) would otherwise take a fresh block for each image and give it
// back at the frame's end, and a fresh block is the system's pages afresh (under Wine 3.4 to 6.2 ms
// for a window-sized image, where the copy into a kept block takes 0.4 to 0.6 ms). A kept block
// that no recording holds any longer takes the next large image that fits in it.
struct RecordedImageBlocks {
    std::vector<std::shared_ptr<std::vector<uint32_t>>> blocks;
    uint64_t reused = 0; // images recorded into a kept block; the tests read it
};

// A painter that draws nothing: it keeps every drawing call so that replay can send the same
// calls, in the same order and with the same arguments, to another painter any number of times.
// Text widths (with the recorded weight) and the device scale come from the measuring painter (usually the one the
// recording is later replayed onto). clear and all cache operations are not recorded.
class RecPainter : public Painter {
public:
    enum Kind : int32_t {
        kSetPen = 1,
        kLine = 2,
        kPolyline = 3,
        kFillRect = 4,
        kFillPolygon = 5,
        kText = 6,
        kSetBold = 7,
        kPushClip = 8,
        kPopClip = 9,
        kImage = 10,
        kSetAntialias = 11,
        kSegments = 12,
        kFillPolygonWithHoles = 13,
    };
    // The kinds that leave pixels (the others set state).
    static bool drawsPixels(int32_t kind) {
        return kind == kLine || kind == kPolyline || kind == kFillRect || kind == kFillPolygon || kind == kText ||
            kind == kImage || kind == kSegments || kind == kFillPolygonWithHoles;
    }

    // One recorded call; fields a kind does not use stay zero (colour: opaque black). A text's
    // flag: a text of the drawing (setPlacedTexts), replayed as one.
    struct Op {
        int32_t kind = 0;
        double a = 0, b = 0, c = 0, d = 0;
        uint32_t color = 0xFF000000u;
        bool flag = false;
        std::vector<Vec2> points;             // a polyline's or polygon's, the ends of segments
        std::vector<std::vector<Vec2>> rings; // of a polygon with holes
        std::string text;
        // Shared, so that copying a recording does not copy its images.
        std::shared_ptr<const std::vector<uint32_t>> pixels;
        int32_t pixelWidth = 0, pixelHeight = 0;
    };

    // With wholeCalls a polygon with holes and a set of segments are each kept as one call, as the
    // screen painters draw them, so that a replay leaves the pixels the calls themselves leave;
    // without, they are kept as the polygons and lines the defaults of Painter make of them.
    // With blocks, a large image is recorded into a block kept there when one is free.
    explicit RecPainter(Painter& measure, bool wholeCalls = false, RecordedImageBlocks* blocks = nullptr)
        : measure_(measure), wholeCalls_(wholeCalls), blocks_(blocks) {}

    void clear(uint32_t) override {}
    void setPen(uint32_t color, double width, bool dashed) override;
    void line(double x1, double y1, double x2, double y2) override;
    void polyline(const std::vector<Vec2>& points, bool closed) override;
    void fillRect(double x, double y, double w, double h, uint32_t color) override;
    void fillPolygon(const std::vector<Vec2>& points, uint32_t color) override;
    void text(double x, double y, const std::string& text, double size, double angle, uint32_t color) override;
    // Measured with the weight last recorded (the measuring painter is left regular); a text of
    // the drawing by text_metrics.h.
    double textWidth(const std::string& text, double size) override;
    void setBold(bool bold) override;
    void setPlacedTexts(bool on) override;
    // Whether the texts given now are texts of the drawing (not recorded as a call of its own).
    bool placedTexts() const { return placed_; }
    void pushClip(double x, double y, double w, double h) override;
    void popClip() override;
    // Copies the pixels; nothing is recorded (and true returned) when there are no pixels.
    bool image(const uint32_t* pixels, int width, int height, double x, double y, double w, double h) override;
    void setAntialias(bool on) override;
    double scale() override { return measure_.scale(); }
    void fillPolygonWithHoles(const std::vector<std::vector<Vec2>>& rings, uint32_t color) override;
    void segments(const std::vector<Vec2>& ends) override;

    void replay(Painter& target) const;
    // Sends one recorded call to the target.
    static void replayOp(const Op& op, Painter& target);
    const std::vector<Op>& ops() const { return ops_; }

private:
    void add(Op&& op) { ops_.push_back(std::move(op)); }

    Painter& measure_;
    bool wholeCalls_;
    RecordedImageBlocks* blocks_;
    bool bold_ = false, placed_ = false;
    std::vector<Op> ops_;
};

} // namespace kz
