#pragma once
#include <string>
#include <vector>

namespace kz {

class Editor;

// The request for the configured provider (0 the Anthropic messages form, 1 an OpenAI-compatible
// chat form, 2 a local Ollama server through that form): the URL and header lines are set, the
// JSON body is returned.
std::string buildAiRequest(const Editor& editor, const std::string& request, bool python, std::string& url,
                           std::vector<std::string>& headerLines);
// What the model is told it writes for: the language's rules and the live command catalog.
std::string aiSystemPrompt(bool python);
// The generated text of a reply (its code cut out), or false with the provider's error message or
// "resposta nao reconhecida: " and the reply's first 200 bytes.
bool parseAiReply(const Editor& editor, const std::string& reply, std::string& code, std::string& error);
// The body of the first fenced code block, or the whole text when there is none; trailing blanks
// and line ends removed.
std::string extractCode(const std::string& text);
// A URL that may carry the key: HTTPS, or plain HTTP to the loopback address only.
bool aiUrlMayCarryKey(const std::string& url);

} // namespace kz
