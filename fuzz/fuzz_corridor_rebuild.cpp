// Fuzz target of corridors as a drawing file brings them: the input is drawing text whose CORR,
// CORRREG, ALIGN and ASPIRAL records (with the data lines that follow them) are read as the
// native reader reads them; every other record is left out. Over a plane terrain of its own, the
// drawing goes through the per-paint corridor check twice (the first only stamps), then once more
// after a change of every grade, and every corridor is rebuilt once directly. Whatever the
// numbers (NaN, 1e308, 1e-300), this must end in bounded time and memory, and every corridor
// rebuilt must hold sections of 15 or 47 points woven into a surface whose triangles index its
// points.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
#include "core/host/process_state.h"
#include "core/io/native/kzd_file.h"

namespace {

void check(bool ok) {
    if (!ok) std::abort();
}

bool keptRecord(std::string_view line) {
    for (std::string_view tag : {"CORR|", "CORRREG|", "ALIGN|", "ASPIRAL|"})
        if (line.substr(0, tag.size()) == tag) return true;
    return false;
}

// A data line of a record: numbers only.
bool dataLine(std::string_view line) {
    return !line.empty() && line.find('|') == std::string_view::npos;
}

kz::Surface plane() {
    kz::Surface s;
    s.name = "TN";
    constexpr int n = 10;
    for (int r = 0; r <= n; ++r)
        for (int c = 0; c <= n; ++c) {
            const double x = -100 + c * 20.0, y = -100 + r * 20.0;
            s.vertices.push_back({x, y, 100 + 0.05 * x - 0.02 * y});
        }
    s.build({}, 0);
    return s;
}

void checkCorridor(const kz::Editor& ed, const kz::Corridor& c) {
    check(size_t(c.sectionCount) == c.stations.size());
    const kz::Surface* s = nullptr;
    const std::string name = c.name.rfind("COR-", 0) == 0 ? c.name : "COR-" + c.name;
    for (const kz::Surface& k : ed.doc.surfaces)
        if (k.name == name) s = &k;
    check(s != nullptr);
    const size_t n = c.benchHeight > 0 ? 47 : 15;
    check(s->vertices.size() == n * c.stations.size());
    for (int32_t i : s->triangles) check(i >= 0 && size_t(i) < s->vertices.size());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 20000) return 0;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string kept = "VORLANDIX|1\n";
    bool inRecord = false;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = text.substr(start, end - start);
        start = end + 1;
        if (keptRecord(line)) inRecord = true;
        else if (!dataLine(line)) inRecord = false;
        if (inRecord) {
            kept.append(line);
            kept.push_back('\n');
        }
    }

    kz::resetProcessState();
    kz::Editor ed;
    std::string error;
    kz::Document read;
    if (!kz::readKZD(read, kept, error)) return 0;
    read.surfaces.clear();
    read.surfaces.push_back(plane());
    if (read.corridors.size() > 4) read.corridors.resize(4);
    if (read.alignments.size() > 8) read.alignments.resize(8);
    read.assignIds();
    ed.doc = std::move(read);

    ed.autoUpdateCorridors(); // stamps only
    check(ed.autoUpdateCorridors() == 0);
    for (kz::Alignment& a : ed.doc.alignments)
        for (kz::Pvi& v : a.pvis) v.elevation += 0.5;
    ed.autoUpdateCorridors();
    for (size_t i = 0; i < ed.doc.corridors.size(); ++i) {
        const kz::Corridor before = ed.doc.corridors[i];
        if (ed.rebuildCorridor(ed.doc.corridors[i], &error)) {
            checkCorridor(ed, ed.doc.corridors[i]);
        } else {
            check(!error.empty());
            check(ed.doc.corridors[i].stations.size() == before.stations.size());
        }
    }
    return 0;
}
