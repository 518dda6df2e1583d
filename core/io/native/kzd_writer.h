#pragma once
#include <cmath>
#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>

#include "core/io/native/kzd_number.h"
#include "core/io/native/kzd_text.h"

namespace kz {

// Builds the lines of a native file. Each field appender writes the "|" before its field, so a
// record reads as tag(...), fields..., end(). With a sink, whole lines are handed on in blocks of
// about a megabyte; without one, everything stays in `buf`. Holds no state beyond itself, so any
// number of writers may run at once on different documents.
class KzdWriter {
public:
    explicit KzdWriter(std::ostream* sink = nullptr) : sink_(sink) {}

    std::string buf;
    // Every real in the shortest form that reads back exactly, and one not finite as itself:
    // a text two drawings are compared by, which no file is written as.
    bool exactReals = false;

    // Reals met that were not finite (no file can hold them), each written as 0, and the line
    // of the first, counting the lines this writer ended from 1.
    uint64_t nonFinite = 0;
    int64_t firstNonFiniteLine = 0;

    void tag(std::string_view t) { buf.append(t); }
    void text(std::string_view s) {
        buf += '|';
        appendSanitized(buf, s);
    }
    void multiline(std::string_view s) {
        buf += '|';
        appendEscapedText(buf, s);
    }
    void raw(std::string_view s) {
        buf += '|';
        buf.append(s);
    }
    void i(int64_t v) {
        buf += '|';
        appendInt(buf, v);
    }
    void flag(bool v) {
        buf += '|';
        buf += v ? '1' : '0';
    }
    void fx(double v, int decimals) {
        buf += '|';
        putFixed(v, decimals);
    }
    void g(double v, int digits = 6) {
        buf += '|';
        putGeneral(v, digits);
    }
    // A real in the shortest form that reads back exactly.
    void exact(double v) {
        buf += '|';
        putExact(v);
    }
    // The same reals without a separator before them, for lists inside a field or a data line.
    void putFixed(double v, int decimals) {
        if (exactReals) return putExact(v);
        note(v);
        appendFixed(buf, v, decimals);
    }
    void putGeneral(double v, int digits = 6) {
        if (exactReals) return putExact(v);
        note(v);
        appendGeneral(buf, v, digits);
    }
    void putExact(double v) {
        note(v);
        if (exactReals && !std::isfinite(v)) buf += std::isnan(v) ? "nan" : v > 0 ? "inf" : "-inf";
        else appendShortest(buf, v);
    }

    // A data line of reals "%.6f" separated by blanks.
    void data(double x, double y) {
        const double v[2] = {x, y};
        dataLine(v, 2);
    }
    void data(double x, double y, double z) {
        const double v[3] = {x, y, z};
        dataLine(v, 3);
    }
    // A data line of three indices (a triangle) separated by blanks.
    void indices(int32_t a, int32_t b, int32_t c);
    void count(uint64_t n) {
        appendInt(buf, int64_t(n));
        end();
    }

    void end() {
        buf += '\n';
        ++lines_;
        if (sink_ && buf.size() >= kBlock) flush();
    }
    // Hands what is left to the sink; false when the sink failed at any point.
    bool flush();

private:
    // The line made apart and added whole: one append instead of one per number and blank.
    void dataLine(const double* v, int n);
    void note(double v) {
        if (std::isfinite(v)) return;
        if (nonFinite++ == 0) firstNonFiniteLine = lines_ + 1;
    }

    static constexpr size_t kBlock = size_t(1) << 20;
    std::ostream* sink_;
    int64_t lines_ = 0;
};

} // namespace kz
