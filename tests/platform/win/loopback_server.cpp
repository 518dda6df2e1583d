#include "loopback_server.h"

#include <ws2tcpip.h>

#include <chrono>

namespace kz::test {

namespace {

struct WinsockUp {
    WinsockUp() {
        WSADATA data;
        WSAStartup(MAKEWORD(2, 2), &data);
    }
};

void setReceiveTimeout(SOCKET s, int ms) {
    DWORD value = DWORD(ms);
    setsockopt(s, SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<const char*>(&value), sizeof value);
}

// The request head and as much body as its Content-Length announces, within 5 s and 1 MB.
std::string readRequest(SOCKET client) {
    setReceiveTimeout(client, 5000);
    std::string data;
    char buffer[4096];
    size_t headEnd = std::string::npos, need = 0;
    while (data.size() < (1u << 20)) {
        if (headEnd == std::string::npos) {
            headEnd = data.find("\r\n\r\n");
            if (headEnd != std::string::npos) {
                headEnd += 4;
                std::string head = data.substr(0, headEnd);
                for (char& c : head)
                    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
                const size_t at = head.find("\r\ncontent-length:");
                need = at == std::string::npos ? 0 : std::stoul(head.substr(at + 17));
            }
        }
        if (headEnd != std::string::npos && data.size() >= headEnd + need) break;
        const int got = recv(client, buffer, sizeof buffer, 0);
        if (got <= 0) break;
        data.append(buffer, size_t(got));
    }
    return data;
}

} // namespace

LoopbackServer::LoopbackServer(Handler handler) : handler_(std::move(handler)) {
    static WinsockUp winsock;
    listener_ = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    int length = sizeof address;
    if (listener_ == INVALID_SOCKET || bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        listen(listener_, 8) != 0 || getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        return;
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] { run(); });
}

LoopbackServer::~LoopbackServer() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    if (listener_ != INVALID_SOCKET) closesocket(listener_);
}

std::vector<std::string> LoopbackServer::requests() {
    std::lock_guard<std::mutex> lock(mutex_);
    return requests_;
}

void LoopbackServer::run() {
    while (!stop_) {
        fd_set ready;
        FD_ZERO(&ready);
        FD_SET(listener_, &ready);
        timeval wait{0, 50000};
        if (select(0, &ready, nullptr, nullptr, &wait) <= 0) continue;
        SOCKET client = accept(listener_, nullptr, nullptr);
        if (client == INVALID_SOCKET) continue;
        const std::string request = readRequest(client);
        {
            std::lock_guard<std::mutex> lock(mutex_);
            requests_.push_back(request);
        }
        if (handler_) handler_(client, request);
        shutdown(client, SD_SEND);
        closesocket(client);
    }
}

void LoopbackServer::sendAll(SOCKET client, const std::string& bytes) {
    size_t at = 0;
    while (at < bytes.size()) {
        const int n = send(client, bytes.data() + at, int(std::min<size_t>(bytes.size() - at, 1 << 16)), 0);
        if (n <= 0) return;
        at += size_t(n);
    }
}

void LoopbackServer::waitForClose(SOCKET client, int maxMs) {
    setReceiveTimeout(client, 100);
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(maxMs);
    char buffer[512];
    while (std::chrono::steady_clock::now() < end) {
        const int got = recv(client, buffer, sizeof buffer, 0);
        if (got == 0) return;
        if (got < 0 && WSAGetLastError() != WSAETIMEDOUT) return;
    }
}

} // namespace kz::test
