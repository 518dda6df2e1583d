#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace kz {

struct Document;

// Largest .pat file read; pattern files are a few kilobytes.
inline constexpr size_t kMaxPatFileBytes = size_t(8) << 20;

// What reading .pat text gave the drawing: the patterns it took, the lines left out ("name:N:
// what", one per line), and the error that stopped it.
struct PatLoad {
    int taken = 0;
    std::vector<std::string> notes;
};

// Reads .pat text (parsePat) into the drawing's own patterns, which are saved with it and reach
// no other drawing: each pattern replaces the drawing's own of that name, and one named like a
// pattern of the program (ANSI31 ...) replaces it in this drawing only; SOLID and USER, which
// have no lines of their own, are left out with a note. `name` stands for the file in notes and messages. False with
// "nenhum padrao (*NOME) encontrado em <name>" when the text holds no header; the drawing is
// then untouched.
bool readPatText(Document& doc, std::string_view text, const std::string& name, PatLoad& load, std::string& error);

// The same from the file at the UTF-8 path; false with "nao foi possivel abrir <path>" (or the
// reading error) when it cannot be read.
bool loadPatFile(Document& doc, const std::string& path, PatLoad& load, std::string& error);

} // namespace kz
