// The tower list file of TORRES: one "name,station" entry per line, read in bounded pieces so
// that neither a huge file nor one endless line is ever held whole.
#include <cstring>
#include <istream>

#include "core/commands/alignment/alignment_commands.h"
#include "core/geometry/alignment/towers.h"

namespace kz {

size_t readTowerList(std::istream& in, double stationLength, std::vector<TowerStation>& entries, size_t maxEntries) {
    size_t taken = 0;
    std::string line;
    bool overlong = false; // the current line passed kMaxTowerLineBytes: skipped to its end
    auto offer = [&] {
        if (!overlong) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            std::string name;
            double station = 0;
            if (entries.size() < maxEntries && parseTowerEntry(line, stationLength, name, station)) {
                entries.push_back({std::move(name), station});
                ++taken;
            }
        }
        line.clear();
        overlong = false;
    };
    char chunk[65536];
    while (entries.size() < maxEntries && (in.read(chunk, sizeof chunk) || in.gcount() > 0)) {
        const size_t got = size_t(in.gcount());
        for (size_t i = 0; i < got;) {
            const char* lf = static_cast<const char*>(std::memchr(chunk + i, '\n', got - i));
            const size_t end = lf ? size_t(lf - chunk) : got;
            if (!overlong) {
                if (line.size() + (end - i) > kMaxTowerLineBytes) {
                    overlong = true;
                    line.clear();
                } else {
                    line.append(chunk + i, end - i);
                }
            }
            if (!lf) break;
            offer();
            i = end + 1;
        }
    }
    if (!line.empty() || overlong) offer(); // a last line without its line feed
    return taken;
}

} // namespace kz
