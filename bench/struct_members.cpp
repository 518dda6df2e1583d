// Opening a drawing designs every member again: 10,000 members of all five kinds, target under
// 0.3 s for the whole set.
#include <benchmark/benchmark.h>

#include <vector>

#include "core/struct/struct_design.h"

using namespace kz;

namespace {

// Lists 10,000 members, 2,000 of each kind, and times computeMember over all of them in one pass.
// Inputs and result slots are made before timing, and each pass overwrites the same slots.
std::vector<StructMember> members() {
    std::vector<StructMember> out;
    for (int i = 0; i < 10000; ++i) {
        StructMember m;
        m.kind = i % 5;
        // The factor runs from 1 to 1.8 in steps of 0.05; member 20 gets 1.15. As 17 and 5 share
        // no divisor, each kind meets all 17 factors.
        const double k = 1 + (i % 17) * 0.05;
        switch (m.kind) {
        case 0: m.p1 = 60 * k, m.p2 = 50 * k, m.p3 = 5; break;
        case 1: m.h = 40, m.p1 = 500 * k, m.p2 = 10 * k, m.p3 = 5; break;
        case 2: m.h = 40, m.cover = 5, m.p1 = 500 * k, m.p2 = 200; break;
        case 3: m.h = 10, m.cover = 2.5, m.p1 = 1.5, m.p2 = 2 * k, m.p4 = 4, m.p5 = 5; break;
        default: m.b = 80, m.p1 = 800 * k, m.p2 = 300, m.p3 = 5, m.p4 = 6; break;
        }
        out.push_back(m);
    }
    return out;
}

void BM_DesignTenThousandMembers(benchmark::State& state) {
    const std::vector<StructMember> list = members();
    std::vector<StructDesign> designs(list.size());
    for (auto _ : state) {
        for (size_t i = 0; i < list.size(); ++i) computeMember(list[i], designs[i]);
        benchmark::DoNotOptimize(designs.data());
    }
}
BENCHMARK(BM_DesignTenThousandMembers)->Unit(benchmark::kMillisecond);

} // namespace
