// A large total-station job: a 100 MB observation CSV field book of 1,000,000 observations read
// from disk, and a traverse of 10,000 stations with 1,000,000 side shots adjusted against
// 100,000 known points (those a drawing adds before the adjustment). Each should take under 1 s.
#include "core/io/files/atomic_write.h"
#include "core/survey/fieldbook/field_book_csv.h"
#include "core/survey/traverse/traverse.h"

#include <benchmark/benchmark.h>

#include "bench/bench_files.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

// Prepares two large inputs once per process and times the library on each. One is a generated CSV
// on disk, which is read into text and parsed into a field book. The other is a field book filled
// directly in memory, which is adjusted as a traverse. Both sit in function-local statics fetched
// ahead of the timing loops, so making them is not measured. The constants here drive the
// generators and also the result checks inside the loops, so the two sides must stay in step.
constexpr int kObservations = 1000000;
constexpr int kStations = 10000;
constexpr int kShotsPerStation = 100;
constexpr int kKnownPoints = 100000;
constexpr double kPi = 3.141592653589793;

using kzbench::utf8;

// Stations, backsights, foresights and side shots with decimal commas, as a collector exports
// them; about 100 bytes a line, 100 MB in all.
const std::string& csvFile() {
    static const std::string path = [] {
        const fs::path dir = kzbench::benchFolder("field_book");
        const fs::path p = dir / "caderneta_1m.csv";
        std::ofstream out(p, std::ios::binary);
        std::string block =
            "estacao;visado;Hz;Z;DI;AI;AP;descricao;tipo\r\nPC;E00001;312456,789;7412345,678;812,345\r\n";
        for (int i = 0; i < kObservations; ++i) {
            // Every 100 rows share a station: i = 250 gives station 3 and k = 50. Adding 100000
            // and dropping the first digit pads the number to five digits, so station 3 is written
            // E00003 and the first one matches E00001 in the PC row.
            const int station = i / 100 + 1, k = i % 100;
            const int mm = i % 60, ss = (i * 7) % 60;
            const char kind = k == 0 ? 'R' : k == 1 ? 'V' : 'I';
            block.append("E").append(std::to_string(100000 + station).substr(1));
            block.append(";P").append(std::to_string(1000000 + i)).append(1, ';');
            // Row i = 61 gets Hz 61.010715 (61 degrees, 01 minutes, 07 seconds, then the fixed
            // digits 15), zenith 91.1230 and distance 71,161. Angles use a point and lengths a
            // comma, so both separators occur in one row.
            block.append(std::to_string(i % 360)).append(1, '.').append(mm < 10 ? "0" : "").append(std::to_string(mm));
            block.append(ss < 10 ? "0" : "").append(std::to_string(ss)).append("15;9").append(std::to_string(k % 10));
            block.append(".1230;").append(std::to_string(10 + k)).append(1, ',').append(std::to_string(100 + i % 900));
            block.append(";1,550;1,800;cerca de arame farpado lado norte do lote 12;").append(1, kind).append("\r\n");
            if (block.size() > (1u << 20)) {
                out << block;
                block.clear();
            }
        }
        out << block;
        // The stream flushes and closes as the lambda ends, before the static is initialised, so
        // callers get the path of a finished file.
        return utf8(p);
    }();
    return path;
}

void BM_ReadFieldBookCsvFile(benchmark::State& state) {
    const std::string& path = csvFile();
    int64_t bytes = 0;
    for (auto _ : state) {
        std::string text, error;
        if (!kz::readWholeFile(path, text, error, size_t(512) << 20)) state.SkipWithError(error.c_str());
        kz::FieldBook book;
        // The PC row is a known point and must not be counted: only the generated rows are
        // observations.
        if (!kz::readFieldBookCsv(text, book, error, true) || book.observations.size() != size_t(kObservations))
            state.SkipWithError(("read " + std::to_string(book.observations.size()) + ": " + error).c_str());
        bytes += int64_t(text.size());
        benchmark::DoNotOptimize(book.observations.data());
    }
    state.SetBytesProcessed(bytes);
    state.SetItemsProcessed(int64_t(state.iterations()) * kObservations);
}

// A tied traverse zigzagging east, each station with a backsight, a foresight and side shots,
// and the drawing's known points added to the book.
const kz::FieldBook& largeTraverse() {
    static const kz::FieldBook book = [] {
        kz::FieldBook b;
        b.observations.reserve(size_t(kStations) * (kShotsPerStation + 2));
        const auto name = [](int i) { return std::string("E").append(std::to_string(i)); };
        const double leg = 100, turn = 20 * kPi / 180;
        double e = 500000, n = 7500000;
        b.knownPoints.push_back({name(0), e, n, 800, true});
        // REF gets no coordinates. This azimuth of 0 orients E0 and agrees with the reading of 0
        // it takes to REF below.
        b.azimuths[kz::azimuthKey(name(0), "REF")] = 0;
        for (int i = 0; i < kStations; ++i) {
            // Legs alternate between azimuth 90 - 20 and 90 + 20 degrees; readings are azimuths.
            const double fore = kPi / 2 + (i % 2 == 0 ? -turn : turn);
            // The backsight is the previous leg's azimuth turned by 180 degrees: station 1 is
            // reached at 70 and reads 250, station 2 is reached at 110 and reads 290.
            const double back = i == 0 ? 0 : std::fmod(kPi / 2 + (i % 2 == 1 ? -turn : turn) + kPi, 2 * kPi);
            // One observation is changed and copied for the whole station, so the side shots
            // inherit the heights set here. A new one per station brings the zenith back to
            // horizontal after the side shots tilt it.
            kz::Observation o;
            o.station = name(i);
            o.instrumentHeight = 1.5;
            o.targetHeight = 1.5;
            o.zenith = kPi / 2;
            o.target = i == 0 ? "REF" : name(i - 1);
            o.hz = back;
            o.distance = i == 0 ? 0 : leg;
            o.kind = 'R';
            b.observations.push_back(o);
            o.target = i + 1 < kStations ? name(i + 1) : "FIM";
            o.hz = fore;
            o.distance = leg;
            o.kind = 'V';
            b.observations.push_back(o);
            o.kind = 'I';
            for (int k = 0; k < kShotsPerStation; ++k) {
                o.target = std::string("P").append(std::to_string(i * kShotsPerStation + k));
                // Steps of 0.0628 rad bring the 100 shots to 6.2172 rad, just short of a full
                // circle.
                o.hz = k * 0.0628;
                o.distance = 5 + k * 0.3;
                o.zenith = kPi / 2 - 0.01;
                b.observations.push_back(o);
            }
            // The last station must not advance, because e and n are used after the loop as its
            // own position.
            if (i + 1 < kStations) {
                e += leg * std::sin(fore);
                n += leg * std::cos(fore);
            }
        }
        // The last station and the point its foresight aims at are known: a tied traverse.
        b.knownPoints.push_back({name(kStations - 1), e + 0.05, n - 0.03, 800, true});
        b.knownPoints.push_back(
            {"FIM", e + 100 * std::sin(kPi / 2 - turn), n + 100 * std::cos(kPi / 2 - turn), 0, false});
        // The D prefix keeps these names apart from the E, P and FIM points.
        for (int j = 0; j < kKnownPoints; ++j)
            b.knownPoints.push_back(
                {std::string("D").append(std::to_string(j)), 400000.0 + j, 7400000.0 + j, 700, true});
        return b;
    }();
    return book;
}

void BM_AdjustTraverse(benchmark::State& state) {
    const kz::FieldBook& book = largeTraverse();
    kz::TraverseOptions options;
    options.angularK = 1e6;
    for (auto _ : state) {
        const kz::TraverseResult r = kz::adjustTraverse(book, options);
        if (!r.ok || r.points.size() != size_t(kStations) || r.radiated.size() != size_t(kStations) * kShotsPerStation)
            state.SkipWithError(("adjust: " + r.error + " " + std::to_string(r.points.size())).c_str());
        benchmark::DoNotOptimize(r.radiated.data());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(book.observations.size()));
}

BENCHMARK(BM_ReadFieldBookCsvFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AdjustTraverse)->Unit(benchmark::kMillisecond);

} // namespace
