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
    // 1 + the highest number (1 without points); the highest itself when it is the largest int.
    int32_t next() const { return highest_ == INT32_MAX ? highest_ : (highest_ < 0 ? 1 : highest_ + 1); }
    void add(int32_t number);

private:
    std::unordered_set<int32_t> taken_;
    int32_t highest_ = 0;
};

// The number a point name spells as a whole in decimal (no sign, no blanks, 1..99,999,999);
// 0 when it spells none.
int32_t pointNumberOfName(const std::string& name);

} // namespace kz::survey
