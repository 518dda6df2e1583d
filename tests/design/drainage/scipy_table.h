#pragma once
// The rows of tests/data/drainage/manning_scipy.tsv, made by SciPy with the script beside it.
#include <fstream>
#include <istream>
#include <sstream>
#include <string>
#include <vector>

#include "core/design/drainage/drn_records.h"

namespace drntest {

struct PeerRow {
    std::string name; // a section case, or "network/label" for a reach of a golden network
    kz::DrnReach reach;
    double S = 0, Q = 0, depth = 0, velocity = 0, capacity = 0;
};

inline std::vector<PeerRow> parsePeerTable(std::istream& in) {
    std::vector<PeerRow> rows;
    std::string line;
    std::getline(in, line); // header
    while (std::getline(in, line)) {
        if (line.empty()) continue;
        std::istringstream f(line);
        PeerRow r;
        double t = 0;
        f >> r.name >> t >> r.reach.D >> r.reach.b >> r.reach.h >> r.reach.z >> r.reach.n >> r.S >> r.Q >> r.depth >>
            r.velocity >> r.capacity;
        r.reach.t = int32_t(t);
        rows.push_back(r);
    }
    return rows;
}

inline std::vector<PeerRow> peerTable() {
    std::ifstream in(std::string(KZ_TEST_DATA) + "/drainage/manning_scipy.tsv");
    return parsePeerTable(in);
}

inline const PeerRow* peerRow(const std::vector<PeerRow>& rows, const std::string& name) {
    for (const PeerRow& r : rows)
        if (r.name == name) return &r;
    return nullptr;
}

} // namespace drntest
