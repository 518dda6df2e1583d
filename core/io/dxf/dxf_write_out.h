#pragma once
#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "core/geometry/base/vec.h"

namespace kz {

enum class DxfFlavour { R12, R2000 };

// The stream of group pairs of one exported file: each pair is the code as a plain decimal, a
// line feed, the value and a line feed. Reals follow the flavour ("%.6f" for R12, "%.10g" for
// R2000); text values of the name and text codes (1, 2, 3, 6, 7, 8) pass through toDxfAnsi, all
// others (handles, pointers, markers, variable names) are written as given. Pairs gather in a
// buffer that goes to the stream in large pieces, so a file of any size is never held whole.
// Without a stream the unit only hands out handles: a dry run that tells how many an output
// would take, at the cost of the geometry alone.
class DxfOut {
public:
    DxfOut(DxfFlavour flavour, std::ostream* out, uint64_t firstHandle = 0x20);
    ~DxfOut();
    DxfOut(const DxfOut&) = delete;
    DxfOut& operator=(const DxfOut&) = delete;

    DxfFlavour flavour() const { return flavour_; }
    bool counting() const { return out_ == nullptr; }

    void putText(int code, std::string_view value);
    // A layer, linetype or block name: converted, and the characters names may not hold made "_".
    void putName(int code, std::string_view value);
    void putInt(int code, int64_t value);
    void putReal(int code, double value);
    // Codes c, c + 10 and c + 20 (x, y, z) of one point.
    void putPoint(int code, Vec3 p);
    void putPoint(int code, Vec2 p, double z) { putPoint(code, toVec3(p, z)); }

    // The next handle as upper-case hexadecimal without leading zeros; the counter advances.
    std::string newHandle();
    uint64_t nextHandle() const { return next_; }
    void setNextHandle(uint64_t h) { next_ = h; }

    // Sends what is buffered to the stream.
    void flush();

    // Reals given that were not finite, each written as 0, and the file line of the first's value.
    uint64_t nonFinite() const { return nonFinite_; }
    int64_t firstNonFiniteLine() const { return firstNonFiniteLine_; }
    // Appends the note of nonFiniteNote to `notes` (when given) if any real was not finite.
    void reportNonFinite(std::vector<std::string>* notes) const;

private:
    void code(int c);

    DxfFlavour flavour_;
    std::ostream* out_;
    uint64_t next_;
    std::string buf_;
    int64_t lines_ = 0; // lines of the pairs given so far
    uint64_t nonFinite_ = 0;
    int64_t firstNonFiniteLine_ = 0;
};

// Upper-case hexadecimal without leading zeros ("%X").
std::string dxfHandleText(uint64_t h);

// R12 pairs on any output stream (one pair per call, reals "%.6f").
void dxfPutText(std::ostream& out, int code, std::string_view value);
void dxfPutInt(std::ostream& out, int code, int64_t value);
void dxfPutReal(std::ostream& out, int code, double value);

} // namespace kz
