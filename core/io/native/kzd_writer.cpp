/*
 * Formats coordinate and index lines into buf, which end() passes to flush() by the block when
 * there is a sink.
 */
#include "core/io/native/kzd_writer.h"

#include <charconv>
#include <ostream>

#include "core/document/text/fixed_decimal.h"

namespace kz {

void KzdWriter::dataLine(const double* v, int n) {
    if (exactReals) {
        for (int k = 0; k < n; ++k) {
            if (k > 0) buf += ' ';
            putExact(v[k]);
        }
        end();
        return;
    }
    char line[3 * 32 + 4];
    char* p = line;
    for (int k = 0; k < n; ++k) {
        if (k > 0) *p++ = ' ';
        p = fixedDecimalChars(p, v[k], 6);
        if (!p) {
            // A number past the quick form (not finite, or very large) takes the full one.
            for (int j = 0; j < n; ++j) {
                // Nothing of line is in buf yet, so restarting at the first number repeats none.
                if (j > 0) buf += ' ';
                putFixed(v[j], 6);
            }
            end();
            return;
        }
    }
    buf.append(line, size_t(p - line));
    end();
}

void KzdWriter::indices(int32_t a, int32_t b, int32_t c) {
    char line[3 * 12];
    // The value -2147483648 takes 11 characters, so 12 each leaves room for the blank.
    char* p = std::to_chars(line, line + 12, a).ptr;
    *p++ = ' ';
    p = std::to_chars(p, p + 12, b).ptr;
    *p++ = ' ';
    p = std::to_chars(p, p + 12, c).ptr;
    buf.append(line, size_t(p - line));
    end();
}

bool KzdWriter::flush() {
    if (!sink_) return true;
    if (!buf.empty()) sink_->write(buf.data(), std::streamsize(buf.size()));
    // Emptied even after a failed write: the stream stays failed, so later calls still return
    // false.
    buf.clear();
    return bool(*sink_);
}

} // namespace kz
