#pragma once
#include <cstdint>
#include <string>
#include <unordered_set>

namespace kz {
struct Document;
}

// The numbers the drawing's COGO points hold, read once, so that a command adding many points
// asks "is it taken" and "what comes next" without a pass over every point per new point.
namespace kz::survey {

class PointNumbers {
public:
    explicit PointNumbers(const Document& doc);
    bool taken(int32_t number) const { return taken_.count(number) != 0; }
    // A number no point holds: 1 + the highest (1 without points), or, once the highest is the
    // largest int, the lowest free one from 1 up (a drawing cannot hold every number, so there
    // is always one). Handing out a taken number would give two points one name.
    int32_t next();
    void add(int32_t number);

private:
    std::unordered_set<int32_t> taken_;
    int32_t highest_ = 0;
    int32_t lowestFree_ = 1; // no number below it is free: the search goes on from here
};

// The number a point name spells as a whole in decimal (no sign, no blanks, 1..99,999,999);
// 0 when it spells none.
int32_t pointNumberOfName(const std::string& name);

} // namespace kz::survey
