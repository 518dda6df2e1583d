// A tower list file of TORRES from anywhere: every entry taken has a name and a finite station,
// no more are taken than asked, and the towers of those entries on a bent axis are finite.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "core/commands/alignment/alignment_commands.h"
#include "core/geometry/alignment/alignment.h"
#include "core/geometry/alignment/towers.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    std::vector<kz::TowerStation> entries;
    const size_t maxEntries = 64;
    const size_t taken = kz::readTowerList(in, 20, entries, maxEntries);
    if (taken != entries.size() || taken > maxEntries) __builtin_trap();
    for (const kz::TowerStation& t : entries)
        if (t.number.size() > kz::kMaxTowerLineBytes || !std::isfinite(t.station)) __builtin_trap();

    kz::Alignment axis;
    axis.pis = {{0, 0}, {300, 0}, {300, 300}};
    axis.radii = {0, 0, 0};
    axis.spiralLengths = {0, 0, 0};
    axis.rebuildElements();
    for (const kz::TowerRow& r : kz::towerRows(axis, nullptr, entries))
        if (!std::isfinite(r.point.x) || !std::isfinite(r.point.y) || !std::isfinite(r.azimuth)) __builtin_trap();
    return 0;
}
