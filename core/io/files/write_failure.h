#pragma once
#include <string>
#include <system_error>

namespace kz {

// Why the system refused a file operation, in the user's words: "disco cheio", "acesso
// negado", "pasta inexistente", ...; "erro do sistema " and the code for one without a text of
// its own; empty for no error. Both the portable codes (errno) and the platform's own compare
// by the condition they stand for.
std::string systemErrorText(const std::error_code& ec);

// "nao foi possivel gravar " and the path, then the reason in parentheses when there is one.
std::string writeFailureText(const std::string& path, const std::error_code& ec);

} // namespace kz
