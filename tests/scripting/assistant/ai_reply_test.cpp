/*
 * Checks the text side of the assistant without any network: turning a provider's reply into code
 * or an error line, escaping and finding strings in JSON, and building a request's address,
 * headers and body. The provider number on the editor selects both the reply shape that is read
 * and the request shape that is written. Tests that build an editor reset the process-wide state
 * before it and again at the end, so nothing leaks into the next test. Outside Windows, the last
 * test hands the generated bodies to real JSON parsers.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "core/document/editor/editor.h"
#include "core/host/process_state.h"
#include "core/scripting/assistant/ai_request.h"
#include "core/scripting/assistant/json_text.h"
#include "support/peer_table.h"
#include "support/temp_folder.h"

namespace kztest {
namespace {

// One reply and its outcome. Providers 1 and 2 share the "choices" shape, while 0 uses "content";
// found decides whether expected is compared with the code or with the error.
struct ReplyCase {
    int provider;
    const char* reply;
    bool found;
    const char* expected; // the code, or the error
};

TEST(AiReply, TablePerProvider) {
    const ReplyCase cases[] = {
        // Anthropic messages: the first "text" string after "content".
        {0, R"J({"id":"m","content":[{"type":"text","text":"```lisp\n(defun c:x () (princ))\n```"}]})J", true,
         "(defun c:x () (princ))"},
        {0, R"J({"content":[{"type":"text","text":"sem bloco\r\nlinha 2"}]})J", true, "sem bloco\nlinha 2"},
        {0, R"J({"content":[{"type":"text","text":"```python\nimport qb\nqb.cmd(\"LINHA\")"}]})J", true,
         "import qb\nqb.cmd(\"LINHA\")"},
        {0, R"J({"type":"error","error":{"type":"authentication_error","message":"invalid x-api-key"}})J", false,
         "invalid x-api-key"},
        {0, R"J({"text":"fora do content"})J", false, "resposta nao reconhecida: {\"text\":\"fora do content\"}"},
        {0, "", false, "resposta nao reconhecida: "},
        // OpenAI-compatible: the first "content" string after "choices"; a null one is passed over.
        {1, R"J({"choices":[{"message":{"role":"assistant","content":null,"refusal":"x"}},{"message":{"content":"ok"}}]})J",
         true, "ok"},
        {1, R"J({"choices" : [ { "message" : { "content" : "a\tb \u00e7 \ud83d\ude00 \ud83d x \ude00 \b\f" } } ]})J",
         true, "a\tb \xC3\xA7 \xF0\x9F\x98\x80 \xEF\xBF\xBD x \xEF\xBF\xBD \b\f"},
        {1, R"J({"error":{"message":"Rate limit","type":"requests","code":"429"}})J", false, "Rate limit"},
        {1, R"J({"error":{"code":5}})J", false, "resposta nao reconhecida: {\"error\":{\"code\":5}}"},
        {1, R"J({"error":{"message":""}})J", false, "resposta nao reconhecida: {\"error\":{\"message\":\"\"}}"},
        {2, R"J({"choices":[{"message":{"content":"```\r\n(princ)\r\n```  \r\n"}}]})J", true, "(princ)"},
        {2, R"J({"choices":[{"message":{"content":"\u00"}}]})J", true, "u00"},
    };
    for (const ReplyCase& c : cases) {
        kz::resetProcessState();
        kz::Editor ed;
        ed.aiProvider = c.provider;
        std::string code, error;
        EXPECT_EQ(kz::parseAiReply(ed, c.reply, code, error), c.found) << c.reply;
        EXPECT_EQ(c.found ? code : error, c.expected) << c.reply;
    }
    kz::resetProcessState();
}

// Text without a fence comes back unchanged, final newline included, and of several blocks only
// the first is used. An unclosed block loses trailing spaces and line ends but keeps its tabs,
// since indentation may matter. A fence with no line break after it is not treated as a block.
TEST(AiReply, ExtractCode) {
    EXPECT_EQ(kz::extractCode("texto puro\n"), "texto puro\n");
    EXPECT_EQ(kz::extractCode("antes ```lisp\n(a)\n```\n```\n(b)\n```"), "(a)");
    EXPECT_EQ(kz::extractCode("```py\n\tcode\t \r\n"), "\tcode\t");
    EXPECT_EQ(kz::extractCode("```sem linha"), "```sem linha");
}

TEST(AiReply, UnrecognisedRepliesStayValidText) {
    kz::resetProcessState();
    kz::Editor ed;
    // The two-byte character fills bytes 200 and 201, so a cut after 200 bytes would split it and
    // leave invalid UTF-8. The quoted part must stop at 199.
    std::string reply(199, 'a');
    reply += "\xC3\xA7 e mais";
    std::string code, error;
    EXPECT_FALSE(kz::parseAiReply(ed, reply, code, error));
    EXPECT_EQ(error, "resposta nao reconhecida: " + std::string(199, 'a')) << "cut before the character";
    kz::resetProcessState();
}

TEST(JsonText, Escape) {
    // JSON requires escapes only for control characters below 0x20, so 0x7f passes through as it
    // is.
    EXPECT_EQ(kz::jsonEscape("a\"b\\c\n\t\r\x01\x1f\x7f"), "a\\\"b\\\\c\\n\\t\\r\\u0001\\u001f\x7f");
    EXPECT_EQ(kz::jsonEscape("\xC3\xA7\xE2\x82\xAC\xF0\x9F\x98\x80"), "\xC3\xA7\xE2\x82\xAC\xF0\x9F\x98\x80");
    // Invalid UTF-8: each stray byte becomes U+FFFD.
    EXPECT_EQ(kz::jsonEscape("a\xE7" "b\xC3"), "a\xEF\xBF\xBD" "b\xEF\xBF\xBD");
    EXPECT_EQ(kz::jsonEscape("\xED\xA0\x80"), "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD") << "an encoded surrogate";
    EXPECT_EQ(kz::jsonEscape("\xC0\xAF"), "\xEF\xBF\xBD\xEF\xBF\xBD") << "an overlong form";
    EXPECT_EQ(kz::jsonNumber(1.5), "1.5");
    // The sum is stored as slightly more than 0.3, so this pins rounding to fewer digits than a
    // double's full precision.
    EXPECT_EQ(kz::jsonNumber(0.1 + 0.2), "0.3");
    // JSON has no form for NaN or infinity, so both are written as null.
    EXPECT_EQ(kz::jsonNumber(std::nan("")), "null");
    EXPECT_EQ(kz::jsonNumber(-HUGE_VAL), "null");
}

TEST(JsonText, StringAfter) {
    std::string v;
    // The first "a" holds a number and is passed over; the search goes on to the second, despite
    // the space before its colon.
    EXPECT_TRUE(kz::jsonStringAfter(R"J({"a":1,"a" :"x\"y\\z\/w"})J", "a", v));
    EXPECT_EQ(v, "x\"y\\z/w");
    EXPECT_FALSE(kz::jsonStringAfter(R"J({"a":1})J", "a", v));
    // A string cut off by the end of the text still counts as found, and a lone final backslash is
    // dropped, as the next case shows.
    EXPECT_TRUE(kz::jsonStringAfter(R"J({"a":"open)J", "a", v));
    EXPECT_EQ(v, "open");
    EXPECT_TRUE(kz::jsonStringAfter(R"J({"a":"x\)J", "a", v));
    EXPECT_EQ(v, "x");
    // Offset 5 is the quote that opens "1", just past the first key, so the search finds the later
    // "a" and gives "3".
    EXPECT_TRUE(kz::jsonStringAfter(R"J({"a":"1","b":"2","a":"3"})J", "a", v, 5));
    EXPECT_EQ(v, "3");
}

TEST(AiRequest, BodiesHeadersAndKeys) {
    kz::resetProcessState();
    kz::Editor ed;
    ed.aiKey = "k-123";
    std::string url;
    std::vector<std::string> headers;
    const std::string request = "linha \"A\" \\ \n\xC3\xA7\x01";
    // The provider is left at its default here, which gives the Anthropic address and headers.
    std::string body = kz::buildAiRequest(ed, request, false, url, headers);
    EXPECT_EQ(url, "https://api.anthropic.com/v1/messages");
    EXPECT_EQ(headers, (std::vector<std::string>{"Content-Type: application/json", "x-api-key: k-123",
                                                 "anthropic-version: 2023-06-01"}));
    EXPECT_EQ(body.rfind("{\"model\":\"claude-sonnet-5-5\",\"max_tokens\":4096,\"system\":\"Voce escreve", 0), 0u);
    EXPECT_NE(body.find("\"content\":\"linha \\\"A\\\" \\\\ \\n\xC3\xA7\\u0001\"}]}"), std::string::npos);
    EXPECT_NE(body.find("ASSISTENTE (IA AI MACRO): Assistente de IA"), std::string::npos) << "the live catalog";

    ed.aiProvider = 2;
    ed.aiKey.clear();
    body = kz::buildAiRequest(ed, "x", true, url, headers);
    EXPECT_EQ(url, "http://127.0.0.1:11434/v1/chat/completions");
    // The vector still held three headers from the call before, so this also shows that
    // buildAiRequest replaces its contents and does not append.
    EXPECT_EQ(headers, (std::vector<std::string>{"Content-Type: application/json"})) << "no key, no Authorization";
    EXPECT_NE(body.find("{\"role\":\"system\",\"content\":\"Voce escreve"), std::string::npos);
    EXPECT_NE(body.find("Linguagem: Python 3"), std::string::npos);
    EXPECT_EQ(body.find("max_tokens"), std::string::npos);

    // A custom address replaces the whole default; a key goes only over HTTPS or to this machine.
    ed.aiProvider = 1;
    ed.aiKey = "segredo";
    // The scheme is matched without regard to case, and the whole host name is compared:
    // 127.0.0.1.exemplo.invalid only begins like the loopback address, so it gets no key.
    for (const auto& [address, carries] : std::vector<std::pair<std::string, bool>>{
             {"https://exemplo.invalid/v1/chat/completions", true},
             {"http://127.0.0.1:8080/v1/chat/completions", true},
             {"http://localhost/v1", true},
             {"HTTP://[::1]:9/x", true},
             {"http://exemplo.invalid/v1/chat/completions", false},
             {"http://127.0.0.1.exemplo.invalid/", false},
             {"ftp://127.0.0.1/", false}}) {
        ed.aiUrl = address;
        kz::buildAiRequest(ed, "x", false, url, headers);
        EXPECT_EQ(url, address);
        // Two headers are the content type and the key; one means that the key was withheld,
        // although the address is still filled in.
        EXPECT_EQ(headers.size() == 2, carries) << address;
    }
    kz::resetProcessState();
}

#ifndef _WIN32
// The bodies are JSON as python3's json module and jq read it, control bytes, quotes and UTF-8
// included, invalid bytes mended.
TEST(AiRequest, BodiesParseWithPythonAndJq) {
    kz::resetProcessState();
    kz::Editor ed;
    ed.aiKey = "k";
    const TempFolder folder;
    // The lone \xE7 before " fim" is invalid UTF-8 and must reach the parser as U+FFFD.
    const std::string request = std::string("a\"b\\c\n\t\r\x01\x1f\x7f ") + "\xC3\xA7\xF0\x9F\x98\x80 \xE7 fim";
    for (int provider : {0, 1, 2}) {
        ed.aiProvider = provider;
        std::string url;
        std::vector<std::string> headers;
        const std::string body = kz::buildAiRequest(ed, request, provider == 1, url, headers);
        const std::string path = folder / ("body" + std::to_string(provider) + ".json");
        {
            // The inner scope closes the file, so every byte is written before the tools read it.
            std::ofstream out(path, std::ios::binary);
            out << body;
        }
        // The last message holds the request in both body shapes. Printing it through
        // unicode_escape keeps the output plain ASCII, whatever the console encoding.
        const ToolRun py = runTool(std::string(debianPython()) +
                                   " -c 'import json,sys; d=json.load(open(sys.argv[1],encoding=\"utf-8\")); "
                                   "m=d[\"messages\"][-1][\"content\"]; print(m.encode(\"unicode_escape\").decode())' " +
                                   quoted(path));
        ASSERT_EQ(py.status, 0) << py.out;
        EXPECT_EQ(py.out, "a\"b\\\\c\\n\\t\\r\\x01\\x1f\\x7f \\xe7\\U0001f600 \\ufffd fim\n");
        // jq is optional, unlike Python; only its exit status is checked, not the model it prints.
        if (haveTool("jq")) {
            const ToolRun jq = runTool("jq -r .model " + quoted(path));
            EXPECT_EQ(jq.status, 0) << jq.out;
        }
    }
    kz::resetProcessState();
}
#endif

} // namespace
} // namespace kztest
