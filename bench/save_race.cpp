// Two processes saving one drawing path at the same moment, round after round: each save goes
// through a temporary of its own, so the file left is always one of the two drawings whole and
// no temporary stays behind. Each round forks two writers of 400,000 texts (one drawing's texts
// all begin "A", the other's "B"), lets them go together and then reads the file back. Any round
// that leaves a mixed, unreadable or foreign file, a failed save or a leftover temporary fails
// the run; the counters say how the rounds ended. Writers that share a process id (two PID
// namespaces, two Wine prefixes) race in bench/save_race_rounds.sh.
//
//   build/<dir>/bench_save_race --benchmark_counters_tabular=true
#include <benchmark/benchmark.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "bench/bench_files.h"
#include "bench/save_race_drawings.h"

namespace {

namespace fs = std::filesystem;

constexpr int kRounds = 20;

// A writer process: waits for the start signal on the pipe, saves once, exits 0 when it was
// told the drawing was written.
pid_t startWriter(const kz::Document& doc, const std::string& path, const int startPipe[2]) {
    const pid_t pid = fork();
    if (pid != 0) return pid;
    close(startPipe[1]); // only the parent's end may hold the start back
    char go = 0;
    const bool started = read(startPipe[0], &go, 1) == 0; // the parent closes its end: go
    std::string error;
    const bool saved = started && kz::saveKZD(doc, path, error);
    _exit(saved ? 0 : 1);
}

size_t leftoverTemporaries(const fs::path& dir) {
    size_t n = 0;
    for (const auto& entry : fs::directory_iterator(dir))
        if (entry.path().extension() == ".tmp") ++n;
    return n;
}

void TwoProcessesSaveOnePath(benchmark::State& state) {
    const fs::path dir = kzbench::benchFolder("save_race");
    const std::string path = kzbench::utf8(dir / "planta.kzd");
    const kz::Document a = kzbench::raceDrawingOf('A'), b = kzbench::raceDrawingOf('B');
    int wholeA = 0, wholeB = 0, mixed = 0, unreadable = 0, failedSaves = 0, leftovers = 0;
    for (auto _ : state) {
        for (int round = 0; round < kRounds; ++round) {
            int pipeEnds[2];
            if (pipe(pipeEnds) != 0) {
                state.SkipWithError("no pipe");
                return;
            }
            const pid_t first = startWriter(a, path, pipeEnds);
            const pid_t second = startWriter(b, path, pipeEnds);
            close(pipeEnds[0]);
            close(pipeEnds[1]); // both writers go
            for (pid_t writer : {first, second}) {
                int status = 0;
                waitpid(writer, &status, 0);
                if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) ++failedSaves;
            }
            switch (kzbench::whatTheRaceFileHolds(path)) {
            case 'A': ++wholeA; break;
            case 'B': ++wholeB; break;
            case 'M': ++mixed; break;
            default: ++unreadable;
            }
            leftovers += int(leftoverTemporaries(dir));
        }
    }
    state.counters["rounds"] = kRounds;
    state.counters["wholeA"] = wholeA;
    state.counters["wholeB"] = wholeB;
    state.counters["mixed"] = mixed;
    state.counters["unreadable"] = unreadable;
    state.counters["failedSaves"] = failedSaves;
    state.counters["leftoverTmp"] = leftovers;
    if (mixed || unreadable || failedSaves || leftovers) state.SkipWithError("a round left a mixed or foreign file");
    std::error_code ec;
    fs::remove_all(dir, ec);
}
BENCHMARK(TwoProcessesSaveOnePath)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace
