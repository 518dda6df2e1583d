#pragma once
#include <cstdint>
#include <string>

namespace kz {

// The warning of a writer that met numbers no file can hold (infinite or undefined) and wrote
// each of them as 0: how many, and the line of the file that holds the first.
inline std::string nonFiniteNote(uint64_t count, int64_t firstLine) {
    return std::to_string(count) + " numero(s) infinito(s) ou indefinido(s) gravado(s) como 0, o primeiro na linha " +
        std::to_string(firstLine) + " do arquivo";
}

} // namespace kz
