#pragma once
#include <winsock2.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace kz::test {

// A tiny HTTP server on 127.0.0.1 (never any other address) for the client tests: it listens on
// a free port in its own thread, reads each request (head and Content-Length body) and lets the
// handler write whatever answer the test wants, then closes the connection. Every wait is bounded
// and the destructor stops the thread.
class LoopbackServer {
public:
    using Handler = std::function<void(SOCKET client, const std::string& request)>;

    explicit LoopbackServer(Handler handler);
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    int port() const { return port_; }
    std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
    std::vector<std::string> requests();

    static void sendAll(SOCKET client, const std::string& bytes);
    // Waits (bounded) until the client closes its side, reading and dropping what it sends.
    static void waitForClose(SOCKET client, int maxMs);

private:
    void run();

    Handler handler_;
    SOCKET listener_ = INVALID_SOCKET;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::mutex mutex_;
    std::vector<std::string> requests_;
    std::thread thread_;
};

} // namespace kz::test
