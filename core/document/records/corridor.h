#pragma once

namespace kz {

// A corridor along an alignment; its content belongs to the corridor design code.
struct Corridor {};

} // namespace kz
