// Fuzz target of the drainage records as a drawing may hold them after damage or a hand edit, and
// of the calculation over them. Each line of the input is one of:
//   "L x y z x y z ..."   a polyline of those vertices ("C" instead of "L": a closed one);
//   "S z0 gx gy"          a terrain plane z0 + gx x + gy y over the square -100..100;
//   "key|value"           a property of the drawing ("DRN:CFG|snap=0.5", "DRN:T:1|t=6;A=1").
// The network is loaded, computed on the terrain and saved; the assembled network must hold only
// valid indices, every record must read back to its own text, and a second run must keep the
// same reaches.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "core/design/drainage/drn_calc.h"
#include "core/design/drainage/drn_labels.h"
#include "core/design/drainage/drn_vocabulary.h"
#include "core/document/model/document.h"
#include "core/document/text/number_scan.h"

namespace {

std::vector<double> numbers(std::string_view s) {
    std::vector<double> out;
    size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && s[i] == ' ') ++i;
        size_t j = i;
        while (j < s.size() && s[j] != ' ') ++j;
        if (j > i) out.push_back(kz::leadingNumber(s.substr(i, j - i)));
        i = j;
    }
    return out;
}

kz::Surface plane(double z0, double gx, double gy) {
    kz::Surface s;
    s.name = "Terreno";
    constexpr int n = 8;
    for (int r = 0; r <= n; ++r)
        for (int c = 0; c <= n; ++c) {
            const double x = -100 + c * 25.0, y = -100 + r * 25.0;
            s.vertices.push_back({x, y, z0 + gx * x + gy * y});
        }
    for (int r = 0; r < n; ++r)
        for (int c = 0; c < n; ++c) {
            const int32_t a = r * (n + 1) + c, b = a + 1, up = a + n + 1, upb = up + 1;
            s.triangles.insert(s.triangles.end(), {a, b, upb, a, upb, up});
        }
    return s;
}

void check(bool ok) {
    if (!ok) std::abort();
}

std::vector<std::string> reachKeys(const kz::Document& doc) {
    std::vector<std::string> out;
    for (auto it = doc.meta.lower_bound("DRN:T:"); it != doc.meta.end() && it->first.compare(0, 6, "DRN:T:") == 0;
         ++it)
        out.push_back(it->first);
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    kz::Document doc;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = text.substr(start, end - start);
        start = end + 1;
        if (line.size() >= 2 && (line[0] == 'L' || line[0] == 'C') && line[1] == ' ') {
            const std::vector<double> v = numbers(line.substr(2));
            kz::Entity e = kz::makeEntity(kz::EntPolyline, "0");
            for (size_t k = 0; k + 2 < v.size(); k += 3) e.vertices.push_back({v[k], v[k + 1], v[k + 2]});
            e.closed = line[0] == 'C';
            doc.addEntity(std::move(e));
        } else if (line.size() >= 2 && line[0] == 'S' && line[1] == ' ') {
            const std::vector<double> v = numbers(line.substr(2));
            if (v.size() >= 3 && doc.surfaces.size() < 2) doc.surfaces.push_back(plane(v[0], v[1], v[2]));
        } else if (const size_t bar = line.find('|'); bar != std::string_view::npos) {
            doc.meta[std::string(line.substr(0, bar))] = std::string(line.substr(bar + 1));
        }
    }

    kz::DrnNetwork net;
    kz::recalcDrainageNetwork(doc, net);
    for (size_t i = 0; i < net.reaches.size(); ++i) {
        const kz::DrnReach& r = net.reaches[i];
        check(r.nodeUp >= 0 && size_t(r.nodeUp) < net.nodes.size());
        check(r.nodeDown >= 0 && size_t(r.nodeDown) < net.nodes.size());
        check(!r.label.empty());
        check(kz::drnSectionLabel(r).size() > 0 && kz::drnPlanSectionLabel(r).size() > 0);
    }
    int32_t failing = 0;
    for (const kz::DrnReach& r : net.reaches) failing += r.ok ? 0 : 1;
    check(failing == net.problemCount);
    for (const kz::DrnNode& n : net.nodes) {
        for (int32_t k : n.inReaches) check(k >= 0 && size_t(k) < net.reaches.size());
        check(n.outReach >= -1 && n.outReach < int32_t(net.reaches.size()));
        check(!n.label.empty());
    }
    (void)kz::drnNetworkSummary(net);

    // What the save wrote reads back, and keeps its reaches through another run.
    const auto saved = reachKeys(doc);
    kz::DrnNetwork again;
    kz::loadDrainageNetwork(doc, again);
    kz::drainageCalc(again, kz::drainageTerrain(doc));
    kz::saveDrainageNetwork(doc, again);
    check(reachKeys(doc) == saved);
    for (const kz::DrnReach& r : again.reaches) {
        kz::DrnReach back;
        back.fromText(kz::drainageReachToText(r));
        check(kz::drainageReachToText(back) == kz::drainageReachToText(r));
    }
    kz::DrnConfig cfg;
    cfg.fromText(kz::drainageConfigToText(again.config));
    check(kz::drainageConfigToText(cfg) == kz::drainageConfigToText(again.config));
    return 0;
}
