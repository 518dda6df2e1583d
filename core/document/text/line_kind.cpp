#include "core/document/text/line_kind.h"

#include <cstdint>

namespace kz {

namespace {

bool letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || uint8_t(c) >= 0x80; }

// Whether the word stands at `at` of the line with no letter right after it ("ERRO", never the
// start of "ERROS").
bool endsThere(std::string_view line, size_t at, std::string_view word) {
    const size_t end = at + word.size();
    return end >= line.size() || !letter(line[end]);
}

// Whether the word stands whole somewhere in the line ("ERRO", never the end of "ATERRO").
bool hasWord(std::string_view line, std::string_view word) {
    for (size_t at = line.find(word); at != std::string_view::npos; at = line.find(word, at + 1))
        if ((at == 0 || !letter(line[at - 1])) && endsThere(line, at, word)) return true;
    return false;
}

bool has(std::string_view line, std::string_view part) { return line.find(part) != std::string_view::npos; }

// The line opens with the word, whole.
bool opensWith(std::string_view head, std::string_view word) {
    return head.starts_with(word) && endsThere(head, 0, word);
}

} // namespace

LineKind lineKindByWords(std::string_view line) {
    const size_t at = line.find_first_not_of(" ;");
    if (at == std::string_view::npos) return LineKind::Plain;
    const std::string_view head = line.substr(at);
    for (std::string_view word : {"Aviso", "AVISO", "Atencao", "Atenção", "ATENCAO", "ATENÇÃO", "ALERTA", "RISCO"})
        if (opensWith(head, word)) return LineKind::Warning;
    // "Erro" opens an error only as its name ("Erro: ...", "Erro ao ..."); "Erro angular", "Erro de
    // fechamento" and the like name a measured closure.
    for (std::string_view error : {"Erro:", "erro:", "Erro ao ", "erro ao ", "erro interno", "erro LISP"})
        if (head.starts_with(error)) return LineKind::Warning;
    for (std::string_view word : {"AVISO", "ERRO"})
        if (hasWord(line, word)) return LineKind::Warning;
    for (std::string_view failed :
         {"FORA DA TOLERANCIA", "FORA DA TOLERÂNCIA", "FORA das tolerancias", "FORA das tolerâncias", "NAO atende",
          "NÃO atende", "NAO ATENDE", "NÃO ATENDE", "nao se compensaram", "não se compensaram", "invalid", "inválid",
          "Nao foi possivel", "Não foi possível", "nao foi possivel", "não foi possível", "falhou",
          "pode estar truncado", "fora do intervalo"})
        if (has(line, failed)) return LineKind::Warning;
    return LineKind::Plain;
}

} // namespace kz
