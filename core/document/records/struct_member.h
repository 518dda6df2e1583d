#pragma once
#include <cstdint>
#include <string>

namespace kz {

// One drawn structural member: its kind, name and the eleven inputs its design starts from
// (their meaning depends on the kind). The results belong to the structural analysis code and
// are recomputed from these inputs, never stored.
struct StructMember {
    int32_t kind = 0; // 0 beam, 1 column, 2 footing, 3 slab, 4 caisson
    std::string name = "V1";
    double b = 20;
    double h = 50;
    double fck = 25;  // MPa
    double fyk = 500; // MPa
    double cover = 4; // cm
    double gammaF = 1.4;
    double p1 = 0;
    double p2 = 0;
    double p3 = 0;
    double p4 = 3;
    double p5 = 3;

    bool operator==(const StructMember&) const = default;
};

} // namespace kz
