// One saver of the save races between writers that share a process id, started by
// bench/save_race_rounds.sh inside a PID namespace of its own (where it is process 1) or a Wine
// prefix of its own; the same program reads back what a round left.
//
//   save_race_writer save A|B <drawing> <go-file>   builds its drawing, prints "pronto", waits
//                                                   for <go-file> to appear, saves once and
//                                                   prints "Gravado" or the error; exit 0 only
//                                                   after "Gravado"
//   save_race_writer check <drawing>                prints A or B (one drawing whole), M (a mix)
//                                                   or ? (unreadable)
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>

#include "bench/save_race_drawings.h"
#include "core/io/files/utf8_path.h"

int main(int argc, char** argv) {
    const std::string verb = argc > 1 ? argv[1] : "";
    if (verb == "check" && argc == 3) {
        std::printf("%c\n", kzbench::whatTheRaceFileHolds(argv[2]));
        return 0;
    }
    if (verb != "save" || argc != 5 || (argv[2][0] != 'A' && argv[2][0] != 'B')) {
        std::fprintf(stderr, "uso: save_race_writer save A|B <desenho> <sinal> | check <desenho>\n");
        return 2;
    }
    const kz::Document doc = kzbench::raceDrawingOf(argv[2][0]);
    std::printf("pronto\n"); // the script gives the start once both savers say so
    std::fflush(stdout);
    std::filesystem::path go;
    if (!kz::pathFromUtf8(argv[4], go)) return 2;
    // The start is a file the script makes once both savers are ready; a minute at most.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    std::error_code ec;
    while (!std::filesystem::exists(go, ec)) {
        if (std::chrono::steady_clock::now() > deadline) {
            std::printf("sem sinal de partida\n");
            return 3;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    std::string error;
    const bool saved = kz::saveKZD(doc, argv[3], error);
    std::printf("%s\n", saved ? "Gravado" : ("Erro: " + error).c_str());
    return saved ? 0 : 1;
}
