#pragma once
#include <cstdint>
#include <string_view>

namespace kz {

// What a line the program prints or reports says: a warning is a failed check, an error or an
// alert; anything else (a passed check, a check not made, a figure, a note) is plain. The code
// that writes a verdict knows it where it measured it and says it with the line; the colour a
// line is shown in follows from this alone.
enum class LineKind : uint8_t { Plain, Warning };

// The kind of a line whose writer did not say it, read from what the line says, never from its
// first word alone: an error ("Erro: ...", "Erro ao gravar ...", "erro interno", "erro LISP", "ERRO"), a line
// opened by a warning or alert ("Aviso", "Atenção", "ALERTA", "RISCO", "AVISO" anywhere), a check
// said failed ("FORA DA TOLERÂNCIA", "FORA das tolerâncias", "NÃO atende", "não se compensaram")
// or a failure said in words ("inválido", "Não foi possível", "pode estar truncado", a value refused
// as "fora do intervalo"). A measured
// error is a figure ("Erro angular: 0°00'10" ... OK", "Erro de fechamento 3,0 mm ...") and plain
// unless the line says its check failed. Accented and unaccented words alike; blanks and the
// "; " of a step's message before the first word are passed over.
LineKind lineKindByWords(std::string_view line);

} // namespace kz
