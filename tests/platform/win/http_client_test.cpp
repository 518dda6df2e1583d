#include "platform/win/http_client.h"
#include "loopback_server.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace kz::test {
namespace {

std::string answer(const std::string& statusLine, const std::string& body, const std::string& extra = "") {
    return "HTTP/1.1 " + statusLine + "\r\nContent-Length: " + std::to_string(body.size()) +
        "\r\nConnection: close\r\n" + extra + "\r\n" + body;
}

// A per-call session whose waits suit a test: answers come at once, so the waits only matter
// on a loaded machine.
constexpr HttpTimeouts kQuick{10000, 10000, 10000, 10000, 60000};

bool get(const std::string& url, std::string& response, std::string& error, int& status,
         const std::vector<std::string>& headers = {}) {
    return httpRequest("GET", url, headers, "", response, error, &status, false, &kQuick);
}

TEST(HttpClient, GetReturnsStatusAndBodyAndAsksForPathAndQuery) {
    LoopbackServer server([](SOCKET c, const std::string&) { LoopbackServer::sendAll(c, answer("200 OK", "corpo")); });
    ASSERT_NE(server.port(), 0);
    struct Case {
        std::string path;
        std::string requestLine;
    };
    const Case cases[] = {{"", "GET / HTTP/1.1"}, {"/tiles?x=1&y=2", "GET /tiles?x=1&y=2 HTTP/1.1"}};
    for (const Case& c : cases) {
        std::string response = "antes:", error = "intacto";
        int status = -1;
        // The shared session serves GET requests of the host.
        EXPECT_TRUE(httpRequest("GET", server.url(c.path), {"X-Teste: 1"}, "", response, error, &status, true));
        EXPECT_EQ(status, 200);
        EXPECT_EQ(response, "antes:corpo") << "the body is appended";
        EXPECT_EQ(error, "intacto") << "error is untouched on success";
    }
    const std::vector<std::string> seen = server.requests();
    ASSERT_EQ(seen.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(seen[i].rfind(cases[i].requestLine + "\r\n", 0), 0u) << seen[i];
        EXPECT_NE(seen[i].find("User-Agent: Gardelmoran3D/0.28.0\r\n"), std::string::npos) << seen[i];
        EXPECT_NE(seen[i].find("X-Teste: 1\r\n"), std::string::npos) << seen[i];
    }
}

TEST(HttpClient, NonSuccessStatusKeepsTheServiceBody) {
    LoopbackServer server([](SOCKET c, const std::string& request) {
        if (request.rfind("GET /vazio", 0) == 0) LoopbackServer::sendAll(c, answer("204 No Content", ""));
        else LoopbackServer::sendAll(c, answer("404 Not Found", "{\"erro\":\"sem tile\"}"));
    });
    std::string response, error;
    int status = 0;
    EXPECT_FALSE(get(server.url("/falta"), response, error, status));
    EXPECT_EQ(status, 404);
    EXPECT_EQ(error, "HTTP 404");
    EXPECT_EQ(response, "{\"erro\":\"sem tile\"}");

    response.clear();
    error.clear();
    EXPECT_TRUE(get(server.url("/vazio"), response, error, status));
    EXPECT_EQ(status, 204);
    EXPECT_EQ(response, "");
}

TEST(HttpClient, CutOffBodyIsAFailureAndAddsNothing) {
    LoopbackServer server([](SOCKET c, const std::string&) {
        LoopbackServer::sendAll(
            c, "HTTP/1.1 200 OK\r\nContent-Length: 1000\r\nConnection: close\r\n\r\n" + std::string(500, 'x'));
    });
    std::string response = "antes", error;
    int status = 0;
    EXPECT_FALSE(get(server.url("/corte"), response, error, status));
    EXPECT_EQ(status, 200);
    EXPECT_EQ(error.rfind("resposta incompleta de 127.0.0.1", 0), 0u) << error;
    EXPECT_EQ(response, "antes");
}

TEST(HttpClient, BodyPastTheLimitIsAFailureNotACutSuccess) {
    LoopbackServer server([](SOCKET c, const std::string& request) {
        const size_t n = request.rfind("GET /justo", 0) == 0 ? kHttpResponseLimit : kHttpResponseLimit + 1;
        LoopbackServer::sendAll(c, answer("200 OK", std::string(n, 'm')));
    });
    std::string response, error;
    int status = 0;
    EXPECT_TRUE(get(server.url("/justo"), response, error, status)) << error;
    EXPECT_EQ(response.size(), kHttpResponseLimit);

    response.clear();
    EXPECT_FALSE(get(server.url("/demais"), response, error, status));
    EXPECT_EQ(status, 200);
    EXPECT_EQ(error, "resposta de 127.0.0.1 maior que o limite de 8000000 bytes");
    EXPECT_TRUE(response.empty());
}

TEST(HttpClient, SilentServerTimesOut) {
    LoopbackServer server([](SOCKET c, const std::string&) { LoopbackServer::waitForClose(c, 5000); });
    const HttpTimeouts brief{1000, 1000, 1000, 300, 60000};
    std::string response, error;
    int status = -1;
    EXPECT_FALSE(httpRequest("GET", server.url("/lento"), {}, "", response, error, &status, false, &brief));
    EXPECT_EQ(status, 0);
    // ERROR_WINHTTP_TIMEOUT on Windows; Wine passes the socket's WSAETIMEDOUT through.
    EXPECT_TRUE(error == "sem conexao com 127.0.0.1 (erro 12002)" || error == "sem conexao com 127.0.0.1 (erro 10060)")
        << error;
}

TEST(HttpClient, RefusedConnectionReportsTheSystemError) {
    int port = 0;
    {
        LoopbackServer closed(nullptr);
        port = closed.port();
    }
    std::string response, error;
    int status = -1;
    EXPECT_FALSE(get("http://127.0.0.1:" + std::to_string(port) + "/", response, error, status));
    EXPECT_EQ(status, 0);
    EXPECT_EQ(error.rfind("sem conexao com 127.0.0.1 (erro ", 0), 0u) << error;
}

TEST(HttpClient, PostSendsTheBodyWithoutHeaders) {
    LoopbackServer server([](SOCKET c, const std::string&) { LoopbackServer::sendAll(c, answer("200 OK", "ok")); });
    std::string response, error;
    EXPECT_TRUE(
        httpRequest("POST", server.url("/v1/messages"), {}, "{\"a\":1}", response, error, nullptr, false, &kQuick));
    EXPECT_EQ(response, "ok");
    const std::vector<std::string> seen = server.requests();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].rfind("POST /v1/messages HTTP/1.1\r\n", 0), 0u);
    EXPECT_NE(seen[0].find("Content-Length: 7\r\n"), std::string::npos);
    EXPECT_EQ(seen[0].substr(seen[0].size() - 7), "{\"a\":1}");
}

TEST(HttpClient, BadUrlsAndKeysOverPlainHttpNeverReachTheNetwork) {
    const std::string kRefused = "chave de acesso nao e enviada sem criptografia: use https ";
    struct Case {
        std::string url;
        std::vector<std::string> headers;
        std::string error;
    };
    const Case cases[] = {
        {"127.0.0.1/sem-esquema", {}, "endereco invalido"},
        {"ftp://127.0.0.1/x", {}, "endereco invalido"},
        {"", {}, "endereco invalido"},
        {"http://tiles.example.invalid/a?key=segredo", {}, kRefused + "(tiles.example.invalid)"},
        {"http://192.0.2.7/v1/chat", {"Authorization: Bearer segredo"}, kRefused + "(192.0.2.7)"},
        {"http://192.0.2.7/v1", {"x-api-key: segredo"}, kRefused + "(192.0.2.7)"},
        {"https://192.0.2.7/v1", {"X-Teste: 1\r\nHost: outro"}, "cabecalho invalido na requisicao a 192.0.2.7"},
    };
    for (const Case& c : cases) {
        std::string response, error;
        int status = -1;
        EXPECT_FALSE(get(c.url, response, error, status, c.headers)) << c.url;
        EXPECT_EQ(error, c.error) << c.url;
        EXPECT_EQ(status, 0) << c.url;
    }
}

TEST(HttpClient, KeyGoesInTheClearOnlyToThisMachine) {
    LoopbackServer server([](SOCKET c, const std::string&) { LoopbackServer::sendAll(c, answer("200 OK", "ok")); });
    std::string response, error;
    int status = 0;
    EXPECT_TRUE(get(server.url("/api/chat?key=local"), response, error, status, {"x-api-key: local"})) << error;
    ASSERT_EQ(server.requests().size(), 1u);
    EXPECT_NE(server.requests()[0].find("x-api-key: local"), std::string::npos);
}

TEST(HttpClient, KeyedRequestsNeverFollowARedirect) {
    LoopbackServer target([](SOCKET c, const std::string&) { LoopbackServer::sendAll(c, answer("200 OK", "outro")); });
    const std::string elsewhere = target.url("/destino");
    LoopbackServer server([&](SOCKET c, const std::string&) {
        LoopbackServer::sendAll(c, answer("302 Found", "", "Location: " + elsewhere + "\r\n"));
    });
    struct Case {
        std::string path;
        std::vector<std::string> headers;
    };
    const Case cases[] = {
        {"/v1/chat", {"x-api-key: segredo"}},
        {"/v1/chat", {"Authorization: Bearer segredo"}},
        {"/tiles?key=segredo", {}},
    };
    for (const Case& c : cases) {
        std::string response = "antes", error;
        int status = 0;
        EXPECT_FALSE(get(server.url(c.path), response, error, status, c.headers)) << c.path;
        EXPECT_EQ(status, 302) << c.path;
        EXPECT_EQ(error,
                  "redirecionamento recusado: a chave de acesso nao segue para outro endereco (HTTP 302 de "
                  "127.0.0.1)")
            << c.path;
        EXPECT_EQ(response, "antes") << c.path;
    }
    EXPECT_TRUE(target.requests().empty()) << "the key reached the redirected address";

    // Without a key a redirect is followed as before (tile servers move their tiles).
    std::string response, error;
    int status = 0;
    EXPECT_TRUE(get(server.url("/tiles?x=1"), response, error, status)) << error;
    EXPECT_EQ(response, "outro");
    EXPECT_EQ(target.requests().size(), 1u);
}

// A server that answers a byte at a time, never slow enough for one operation's limit, until the
// test is done with it (or a minute has passed).
void trickle(SOCKET client, const std::string& head, const std::atomic<bool>& done) {
    LoopbackServer::sendAll(client, head);
    const auto end = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (!done && std::chrono::steady_clock::now() < end) {
        LoopbackServer::sendAll(client, "y");
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

TEST(HttpClient, TricklingServerMeetsTheDeadlineOfTheWholeRequest) {
    struct Case {
        std::string head;
        int status; // 0 while the head is still coming
    };
    const Case cases[] = {
        {"HTTP/1.1 200 OK\r\nContent-Length: 100000\r\nConnection: close\r\n\r\n", 200}, // the body trickles
        {"HTTP/1.1 200 OK\r\nX-Lento: ", 0},                                             // the head trickles
    };
    for (const Case& c : cases) {
        std::atomic<bool> done{false};
        LoopbackServer server([&](SOCKET client, const std::string&) { trickle(client, c.head, done); });
        // Every operation may wait 10 s, far more than the server ever pauses; the whole 2 s.
        const HttpTimeouts limits{10000, 10000, 10000, 10000, 2000};
        std::string response = "antes", error;
        int status = -1;
        EXPECT_FALSE(httpRequest("GET", server.url("/lento"), {}, "", response, error, &status, false, &limits));
        done = true;
        EXPECT_EQ(error, "tempo esgotado na requisicao a 127.0.0.1") << c.status;
        EXPECT_EQ(status, c.status);
        EXPECT_EQ(response, "antes");
    }
}

TEST(HttpPolicy, ServiceKeysAndLoopbackHosts) {
    EXPECT_TRUE(carriesServiceKey({"Authorization: Bearer x"}, "http://h/"));
    EXPECT_TRUE(carriesServiceKey({"Ocp-Apim-Subscription-Key: x"}, "http://h/"));
    EXPECT_TRUE(carriesServiceKey({"X-Goog-Api-Key: x"}, "http://h/"));
    EXPECT_TRUE(carriesServiceKey({}, "http://h/t?z=1&subscription-key=x"));
    EXPECT_TRUE(carriesServiceKey({}, "http://h/t?KEY=x"));
    EXPECT_FALSE(
        carriesServiceKey({"Content-Type: application/json", "anthropic-version: 1"}, "http://h/t?x=1&monkey=2"));
    EXPECT_FALSE(carriesServiceKey({}, "http://h/t#key=x"));
    for (const char* host : {"localhost", "LOCALHOST", "127.0.0.1", "127.1.2.3", "::1", "[::1]"})
        EXPECT_TRUE(isLoopbackHost(host)) << host;
    for (const char* host : {"127.0.0.1.example.com", "128.0.0.1", "localhost.example", "127.0.0", "1270.0.0.1", ""})
        EXPECT_FALSE(isLoopbackHost(host)) << host;
}

} // namespace
} // namespace kz::test
