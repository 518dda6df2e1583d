// The Lisp interpreter on three small programs, side by side with Debian's tinyscheme running
// the same programs written in Scheme (a benchmark-only comparison: without /usr/bin/tinyscheme
// its runs report that they were skipped). tinyscheme's time includes its start-up, a few ms.
//
// Debian's tinyscheme has a fixed heap of about 50,000 cells, too small for a list of a million
// elements, so the list program is compared as 100 rounds of 10,000 elements; this interpreter
// also runs the single million-element list alone.
#include <benchmark/benchmark.h>

#include <chrono>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "core/scripting/lisp/lisp.h"

namespace {

struct Program {
    const char* name;
    const char* lisp;
    const char* scheme;
};

const Program kPrograms[] = {
    {"while 10,000,000", "(setq i 0) (while (< i 10000000) (setq i (1+ i))) i",
     "(do ((i 0 (+ i 1))) ((= i 10000000) i))"},
    {"fib 25", "(defun fib (n) (if (< n 2) n (+ (fib (- n 1)) (fib (- n 2))))) (fib 25)",
     "(define (fib n) (if (< n 2) n (+ (fib (- n 1)) (fib (- n 2))))) (fib 25)"},
    {"list 100 x 10,000",
     "(defun build (n / l) (setq l nil) (while (> n 0) (setq l (cons n l) n (1- n))) l)"
     "(repeat 100 (reverse (build 10000)))",
     "(define (build n acc) (if (= n 0) acc (build (- n 1) (cons n acc))))"
     "(define (rounds k) (if (> k 0) (begin (reverse (build 10000 '())) (rounds (- k 1)))))"
     "(rounds 100)"},
    {"list 1,000,000",
     "(setq l nil i 0) (while (< i 1000000) (setq l (cons i l) i (1+ i))) (length (reverse l))", nullptr},
};

void BM_Lisp(benchmark::State& state) {
    const Program& p = kPrograms[state.range(0)];
    state.SetLabel(p.name);
    for (auto _ : state) {
        kz::Lisp lisp;
        lisp.evalLimit = INT32_MAX;
        benchmark::DoNotOptimize(lisp.evalString(p.lisp));
    }
}

void BM_TinyScheme(benchmark::State& state) {
    const Program& p = kPrograms[state.range(0)];
    state.SetLabel(p.name);
    const char* tinyscheme = "/usr/bin/tinyscheme";
    if (!p.scheme || !std::filesystem::exists(tinyscheme)) {
        state.SkipWithError(p.scheme ? "tinyscheme is not installed (Debian package tinyscheme)"
                                     : "too large for tinyscheme's heap");
        for (auto _ : state) {}
        return;
    }
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("kz_bench_" + std::to_string(std::random_device{}()) + ".scm");
    std::ofstream(file) << p.scheme << "\n";
    const std::string command = std::string(tinyscheme) + " " + file.string() + " >/dev/null 2>&1";
    for (auto _ : state) benchmark::DoNotOptimize(std::system(command.c_str()));
    std::filesystem::remove(file);
}

// Evaluations of an endless loop until the 50,000,000-evaluation limit stops it.
void BM_LispLimit(benchmark::State& state) {
    for (auto _ : state) {
        kz::Lisp lisp;
        try {
            lisp.evalString("(while t)");
        } catch (const kz::LispError&) {
        }
        benchmark::DoNotOptimize(lisp.evalCount);
    }
}

} // namespace

BENCHMARK(BM_Lisp)->DenseRange(0, 3)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_TinyScheme)->DenseRange(0, 2)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LispLimit)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
