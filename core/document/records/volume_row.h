#pragma once

namespace kz {

// One volume definition of the drawing; its content belongs to the volume code.
struct VolumeRow {};

} // namespace kz
