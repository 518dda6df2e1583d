#pragma once
#include <cstdint>
#include <memory>

namespace kz {

class BaseMapEngine;

// The base maps: the engine, made on first use, and its change count as the timer step last saw
// it. Held by the Editor as `baseMaps`.
struct BaseMapState {
    std::shared_ptr<BaseMapEngine> engine;
    uint64_t seenChanges = 0;
};

} // namespace kz
