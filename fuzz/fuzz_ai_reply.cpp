// A provider's reply, as any server may send it: read for each provider kind, its code cut out,
// string values looked up from every position; JSON escaping of the same bytes always gives
// well-formed UTF-8 that reads back through the lookup.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "core/document/editor/editor.h"
#include "core/document/text/text.h"
#include "core/scripting/assistant/ai_request.h"
#include "core/scripting/assistant/json_text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static kz::Editor* editor = new kz::Editor();
    const std::string reply(reinterpret_cast<const char*>(data), size);
    for (int provider : {0, 1, 2}) {
        editor->aiProvider = provider;
        std::string code, error;
        if (!kz::parseAiReply(*editor, reply, code, error) && error.empty()) __builtin_trap();
    }
    kz::extractCode(reply);
    std::string value;
    for (size_t from = 0; from < reply.size(); from += 1 + reply.size() / 8) kz::jsonStringAfter(reply, "text", value, from);
    const std::string escaped = kz::jsonEscape(reply);
    if (!kz::isWellFormedUtf8(escaped)) __builtin_trap();
    if (!kz::jsonStringAfter("{\"k\":\"" + escaped + "\"}", "k", value)) __builtin_trap();
    if (!kz::isWellFormedUtf8(value)) __builtin_trap();
    return 0;
}
