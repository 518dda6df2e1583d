// Requests to a provider stand-in on 127.0.0.1: the worker posts, the timer's poll takes the reply.
#ifndef _WIN32
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "core/document/editor/editor.h"
#include "core/host/process_state.h"
#include "core/scripting/assistant/assistant_state.h"
#include "tests/scripting/assistant/loopback_host.h"

namespace kztest {
namespace {

// Fixture that gives each test a fresh editor wired to a loopback host. Whatever the host records
// in refused during a test fails that test at the end.
class AiLoopback : public ::testing::Test {
protected:
    void SetUp() override {
        kz::resetProcessState();
        ed = std::make_unique<kz::Editor>();
        ed->host = &host;
    }
    void TearDown() override {
        // The editor goes first because destroying it waits for a running worker, which uses the
        // host; refused is read after that. The streamed front() is evaluated only when the check
        // fails, so an empty list never reaches it.
        ed.reset();
        EXPECT_TRUE(host.refused.empty()) << host.refused.front();
        kz::resetProcessState();
    }
    // Starts the request against the server and polls as the timer does, with a deadline.
    void ask(LoopbackHttpServer& server, int provider, const std::string& key = "chave") {
        // These fields must be set before aiStart(), which builds the request from them. A fatal
        // assertion in this helper leaves only ask(), so the caller's own checks still run.
        ed->aiProvider = provider;
        ed->aiKey = key;
        ed->aiUrl = server.url("/v1/x");
        ed->assistant->request = "desenhe uma linha";
        ed->aiStart();
        ASSERT_TRUE(ed->assistant->busy) << ed->assistant->status;
        EXPECT_EQ(ed->assistant->status, "Aguardando a resposta da IA...");
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        // aiPoll() returns false while the reply is pending and true once it has been taken, after
        // which busy is clear.
        while (!ed->aiPoll()) {
            ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "no reply taken";
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        EXPECT_FALSE(ed->assistant->busy);
    }
    // Declared before ed so that it is destroyed after it, even without the reset in TearDown.
    LoopbackHost host;
    std::unique_ptr<kz::Editor> ed;
};

// One editor serves all the cases in order, so the empty code expected for the 401 case also shows
// that the text of the case before it was cleared. An error message in the body wins over the HTTP
// status; with an empty body, 500 is reported as "HTTP 500".
TEST_F(AiLoopback, RepliesAndErrors) {
    const struct {
        int provider;
        int status;
        const char* body;
        const char* code;
        const char* statusLine;
    } cases[] = {
        {0, 200, R"J({"content":[{"type":"text","text":"```lisp\n(princ \"ola\")\n```"}]})J", "(princ \"ola\")",
         "Codigo gerado. Leia antes de executar; depois clique em Executar ou Salvar."},
        {1, 200, R"J({"choices":[{"message":{"content":null}},{"message":{"content":"\ud83d\ude00 ok"}}]})J",
         "\xF0\x9F\x98\x80 ok", "Codigo gerado. Leia antes de executar; depois clique em Executar ou Salvar."},
        {1, 401, R"J({"error":{"message":"Incorrect API key provided","type":"invalid_request_error"}})J", "",
         "Erro: Incorrect API key provided"},
        {2, 404, R"J({"error":{"message":"model not found"}})J", "",
         "Erro: model not found  (o Ollama esta aberto? https://ollama.com)"},
        {0, 500, "", "", "Erro: HTTP 500"},
        {1, 200, R"J({"nada":1})J", "", "Erro: resposta nao reconhecida: {\"nada\":1}"},
    };
    for (const auto& c : cases) {
        // The handler holds c by reference, which works because the server is destroyed within the
        // same iteration.
        LoopbackHttpServer server([&](const std::string&) { return httpAnswer(c.status, c.body); });
        ask(server, c.provider);
        EXPECT_EQ(ed->assistant->code, c.code) << c.body;
        EXPECT_EQ(ed->assistant->status, c.statusLine) << c.body;
    }
}

TEST_F(AiLoopback, TheRequestCarriesWhatTheProviderNeeds) {
    LoopbackHttpServer server([](const std::string&) {
        return httpAnswer(200, R"J({"content":[{"type":"text","text":"x"}]})J");
    });
    ask(server, 0, "k-9");
    // Fatal, since the next line indexes the first request.
    ASSERT_EQ(server.requests().size(), 1u);
    const std::string r = server.requests()[0];
    // rfind with position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(r.rfind("POST /v1/x HTTP/1.1\r\n", 0), 0u);
    EXPECT_NE(r.find("x-api-key: k-9\r\n"), std::string::npos);
    EXPECT_NE(r.find("anthropic-version: 2023-06-01\r\n"), std::string::npos);
    EXPECT_NE(r.find("\"content\":\"desenhe uma linha\"}]}"), std::string::npos);
}

// An unclosed JSON string is accepted by the parser, so a reply taken too early could still yield
// code. Comparing both setq lines shows that the whole body was awaited.
TEST_F(AiLoopback, ASlowTrickleStillArrivesWhole) {
    LoopbackHttpServer server(
        [](const std::string&) {
            return httpAnswer(200, R"J({"choices":[{"message":{"content":"```\n(setq a 1)\n(setq b 2)\n```"}}]})J");
        },
        7);
    ask(server, 1);
    EXPECT_EQ(ed->assistant->code, "(setq a 1)\n(setq b 2)");
}

TEST_F(AiLoopback, StartRefusals) {
    ed->aiProvider = 0;
    ed->aiKey.clear();
    ed->aiStart();
    EXPECT_EQ(ed->assistant->status,
              "Falta a chave da API: clique em Configurar IA (ou use o Ollama local, que e gratuito).");
    ed->aiKey = "segredo";
    ed->aiProvider = 1;
    ed->aiUrl = "http://exemplo.invalid/v1/chat/completions";
    ed->aiStart();
    EXPECT_FALSE(ed->assistant->busy) << "a key never goes over plain HTTP to another machine";
    EXPECT_EQ(host.posts.load(), 0);
    // The key and the plain HTTP address are still set here, so the expected status also shows
    // that a missing host is reported ahead of a refused address.
    ed->host = nullptr;
    ed->aiStart();
    EXPECT_EQ(ed->assistant->status, "Sem acesso a rede nesta plataforma.");
}

TEST_F(AiLoopback, ASecondStartWaitsForTheFirst) {
    LoopbackHttpServer server([](const std::string&) {
        return httpAnswer(200, R"J({"content":[{"type":"text","text":"um"}]})J");
    });
    ed->aiKey = "k";
    ed->aiUrl = server.url("/v1/messages");
    ed->assistant->request = "a";
    ed->aiStart();
    // No poll has run yet, so the first request still counts as running even if its answer is
    // already in. This call must send nothing, which the count of 1 below confirms.
    ed->aiStart();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!ed->aiPoll()) {
        ASSERT_LT(std::chrono::steady_clock::now(), deadline);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(server.requests().size(), 1u);
    // An editor closed with a request pending waits for its worker: the host outlives it.
    ed->aiStart();
    // Done while the server is still in scope, so the pending request can be answered. The reset
    // in TearDown then acts on an empty pointer and does nothing.
    ed.reset();
}

} // namespace
} // namespace kztest
#endif
