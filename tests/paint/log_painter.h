/*
 * Provides two painters for tests: one turns calls into lines of text, the other does next to
 * nothing. In LogPainter the overrides hand their arguments to log, which joins them and appends
 * the line to calls; points and pixels are flattened to text first. Queries such as textWidth and
 * scale are logged as well as answered, so their lines stand among the drawing ones.
 */
#pragma once
#include "core/paint/painter.h"

#include <sstream>
#include <string>
#include <vector>

namespace kz::test {

// Writes every call it receives as one line of text, so sequences of calls compare as strings.
// It overrides every operation, including those with defaults.
class LogPainter : public Painter {
public:
    std::vector<std::string> calls;
    // Width of one byte at size 10: "abc" measures 21 at size 10 and 42 at size 20. Bytes are
    // counted, not letters, so a two-byte UTF-8 letter counts twice.
    double widthPerByte = 7.0;
    double deviceScale = 1.5;

    void clear(uint32_t c) override { log("clear", c); }
    void setPen(uint32_t c, double w, bool d) override { log("setPen", c, w, d); }
    void line(double a, double b, double c, double d) override { log("line", a, b, c, d); }
    void polyline(const std::vector<Vec2>& p, bool closed) override { log("polyline", pts(p), closed); }
    void fillRect(double x, double y, double w, double h, uint32_t c) override { log("fillRect", x, y, w, h, c); }
    void fillPolygon(const std::vector<Vec2>& p, uint32_t c) override { log("fillPolygon", pts(p), c); }
    void text(double x, double y, const std::string& t, double s, double a, uint32_t c) override {
        log("text", x, y, t, s, a, c);
    }
    double textWidth(const std::string& t, double s) override {
        log("textWidth", t, s);
        return double(t.size()) * widthPerByte * s / 10;
    }
    void setBold(bool b) override { log("setBold", b); }
    void pushClip(double x, double y, double w, double h) override { log("pushClip", x, y, w, h); }
    void popClip() override { log("popClip"); }
    // Answers true, unlike the base class's default, so a wrapper that refuses caching can be told
    // from one that passes the question on.
    bool beginViewCache(uint64_t s) override {
        log("beginViewCache", s);
        return true;
    }
    void endViewCache() override { log("endViewCache"); }
    bool image(const uint32_t* px, int w, int h, double x, double y, double dw, double dh) override {
        std::ostringstream o;
        // A null px leaves the list empty. Pixels are in hex without leading zeros, so a single 5
        // gives "5,".
        for (int i = 0; px && i < w * h; ++i) o << std::hex << px[i] << std::dec << ',';
        log("image", o.str(), w, h, x, y, dw, dh);
        return true;
    }
    // Brackets keep the rings apart. To run the base class's version on this painter a test must
    // call Painter::fillPolygonWithHoles by its qualified name; the calls that version makes still
    // land in this log.
    void fillPolygonWithHoles(const std::vector<std::vector<Vec2>>& rings, uint32_t c) override {
        std::string all;
        for (const auto& r : rings) {
            all += '[';
            all += pts(r);
            all += ']';
        }
        log("fillPolygonWithHoles", all, c);
    }
    void setAntialias(bool on) override { log("setAntialias", on); }
    double scale() override {
        log("scale");
        return deviceScale;
    }
    void setCacheRect(double x, double y, double w, double h) override { log("setCacheRect", x, y, w, h); }
    bool beginCache2(uint64_t s) override {
        log("beginCache2", s);
        return true;
    }
    void endCache2() override { log("endCache2"); }
    bool supportsCache() override {
        log("supportsCache");
        return true;
    }
    bool beginSlotCache(int i, uint64_t s, double x, double y, double w, double h) override {
        log("beginSlotCache", i, s, x, y, w, h);
        return true;
    }
    void endSlotCache() override { log("endSlotCache"); }
    std::string backendName() override {
        log("backendName");
        return "teste";
    }
    bool blitCachedView(double k, double dx, double dy, uint32_t bg) override {
        log("blitCachedView", k, dx, dy, bg);
        return true;
    }
    void segments(const std::vector<Vec2>& ends) override { log("segments", pts(ends)); }

    static std::string pts(const std::vector<Vec2>& p) {
        std::ostringstream o;
        // The last point ends in a semicolon too: (0, 0) and (1, 1) give "0 0;1 1;".
        for (Vec2 v : p) o << v.x << ' ' << v.y << ';';
        return o.str();
    }

private:
    // Uses the stream's default formats: colours in decimal, flags as 0 or 1, doubles to six
    // significant digits, so 10.0 reads 10 and smaller differences vanish.
    template <class... A> void log(const char* name, const A&... args) {
        std::ostringstream o;
        o << name;
        ((o << ' ' << args), ...);
        calls.push_back(o.str());
    }
};

// A painter that keeps every default: only the pure operations are given, and they do nothing.
class BarePainter : public Painter {
public:
    // Counts fillPolygon calls, including those the base class's fillPolygonWithHoles makes.
    int fills = 0;
    void clear(uint32_t) override {}
    void setPen(uint32_t, double, bool) override {}
    void line(double, double, double, double) override {}
    void polyline(const std::vector<Vec2>&, bool) override {}
    void fillRect(double, double, double, double, uint32_t) override {}
    void fillPolygon(const std::vector<Vec2>&, uint32_t) override { ++fills; }
    void text(double, double, const std::string&, double, double, uint32_t) override {}
    double textWidth(const std::string&, double) override { return 0; }
};

} // namespace kz::test
