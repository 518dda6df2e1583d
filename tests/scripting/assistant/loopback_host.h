/*
 * Puts both ends of an HTTP exchange in the test process: a server thread that records each
 * request and sends back the handler's answer, and a host whose POST connects to it. A test starts
 * the server, hands url() to the code under test, and reads requests() afterwards. Each exchange
 * takes one connection, and the client treats the close, not Content-Length, as the end of the
 * answer. Running programs is independent of the sockets: the child's two output streams are
 * merged through one pipe, under a deadline.
 */
#pragma once
#ifndef _WIN32
// A host for the assistant and bridge tests: HTTP POST to a small server of the test's own on
// 127.0.0.1 (any other address is refused, so no test can reach the network) and programs run
// with their arguments as given, "python" being Debian's python3.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "core/host/host.h"

namespace kztest {

// Answers each connection with what the handler returns for the request (head and body), sent in
// pieces of `trickle` bytes with a pause between them when asked (a slow server).
class LoopbackHttpServer {
public:
    using Handler = std::function<std::string(const std::string& request)>;
    explicit LoopbackHttpServer(Handler handler, size_t trickle = 0) : handler_(std::move(handler)), trickle_(trickle) {
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Port 0 has the system pick a free port, so tests running side by side don't collide;
        // getsockname below reads the chosen number back.
        a.sin_port = 0;
        ::bind(listener_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ::listen(listener_, 8);
        socklen_t len = sizeof a;
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&a), &len);
        port_ = ntohs(a.sin_port);
        // Started last, once the port is known. The socket already listens, so a client that
        // connects before the thread reaches accept waits in the queue.
        thread_ = std::thread([this] { run(); });
    }
    ~LoopbackHttpServer() {
        // Set before the join, or run() would never leave its loop. The listener is closed only
        // after the join, so the thread never polls a closed descriptor.
        stop_ = true;
        thread_.join();
        ::close(listener_);
    }
    std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
    std::vector<std::string> requests() {
        std::lock_guard<std::mutex> lock(mutex_);
        return requests_;
    }

private:
    void run() {
        while (!stop_) {
            pollfd p{listener_, POLLIN, 0};
            // The short timeout bounds how long an idle server takes to notice stop_.
            if (::poll(&p, 1, 50) <= 0) continue;
            const int client = ::accept(listener_, nullptr, nullptr);
            if (client < 0) continue;
            std::string request = readRequest(client);
            {
                // Recorded before the answer goes out, so a client that has its answer finds its
                // request in requests(). The lock is released before the handler runs, which may
                // therefore call requests() itself.
                std::lock_guard<std::mutex> lock(mutex_);
                requests_.push_back(request);
            }
            const std::string answer = handler_(request);
            for (size_t at = 0; at < answer.size();) {
                // With trickle_ 4, a 10-byte answer goes out as 4, 4 and 2 bytes; with 0 it goes
                // in one piece.
                const size_t n = trickle_ ? std::min(trickle_, answer.size() - at) : answer.size() - at;
                // MSG_NOSIGNAL turns a client that hung up into an error here; otherwise SIGPIPE
                // could end the test process.
                if (::send(client, answer.data() + at, n, MSG_NOSIGNAL) <= 0) break;
                at += n;
                if (trickle_) std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
            ::close(client);
        }
    }
    static std::string readRequest(int client) {
        std::string data;
        char buffer[4096];
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        // The full size of the request, npos until the blank line ending the head has arrived. If
        // the deadline passes or the client closes first, the partial data is returned.
        size_t want = std::string::npos;
        while (std::chrono::steady_clock::now() < deadline) {
            pollfd p{client, POLLIN, 0};
            if (::poll(&p, 1, 100) <= 0) continue;
            const ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
            if (n <= 0) break;
            data.append(buffer, size_t(n));
            const size_t head = data.find("\r\n\r\n");
            if (head != std::string::npos && want == std::string::npos) {
                const size_t cl = data.find("Content-Length: ");
                // A head ending at offset 60 with a length of 5 gives 60 + 4 + 5 = 69 bytes. A
                // match past the head belongs to the body and is ignored; no header means no body.
                want = head + 4 + (cl != std::string::npos && cl < head ? std::stoul(data.substr(cl + 16)) : 0);
            }
            if (want != std::string::npos && data.size() >= want) break;
        }
        return data;
    }

    Handler handler_;
    size_t trickle_;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::mutex mutex_;
    std::vector<std::string> requests_;
    std::thread thread_;
};

inline std::string httpAnswer(int status, const std::string& body) {
    return "HTTP/1.1 " + std::to_string(status) + " X\r\nContent-Type: application/json\r\nContent-Length: " +
           std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
}

struct LoopbackHost : kz::Host {
    std::string folder;         // the bridge's work folder
    // Stands in for the name "python" in runProgram; pointing it at a missing file simulates a
    // machine without Python.
    std::string pythonPath = "/usr/bin/python3";
    std::atomic<int> posts{0};
    std::vector<std::string> refused; // addresses the tests must never reach

    bool httpPost(const std::string& url, const std::vector<std::string>& headerLines, const std::string& body,
                  std::string& response, std::string& error) override {
        // Counted before the address check, so refused posts are included.
        ++posts;
        const std::string prefix = "http://127.0.0.1:";
        if (url.rfind(prefix, 0) != 0) {
            refused.push_back(url);
            error = "endereco fora do teste";
            return false;
        }
        const size_t slash = url.find('/', prefix.size());
        const int port = std::stoi(url.substr(prefix.size(), slash - prefix.size()));
        const std::string path = slash == std::string::npos ? "/" : url.substr(slash);
        const int s = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = htons(uint16_t(port));
        if (::connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
            ::close(s);
            error = "falha de conexao";
            return false;
        }
        std::string request = "POST " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\n";
        for (const std::string& h : headerLines) request += h + "\r\n";
        request += "Content-Length: " + std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
        ::send(s, request.data(), request.size(), MSG_NOSIGNAL);
        std::string data;
        char buffer[4096];
        for (;;) {
            pollfd p{s, POLLIN, 0};
            // The ten seconds restart with each piece received, so a trickled answer isn't cut off
            // for its total duration.
            if (::poll(&p, 1, 10000) <= 0) break;
            const ssize_t n = ::recv(s, buffer, sizeof buffer, 0);
            if (n <= 0) break;
            data.append(buffer, size_t(n));
        }
        ::close(s);
        const size_t head = data.find("\r\n\r\n");
        if (data.rfind("HTTP/1.", 0) != 0 || head == std::string::npos) {
            error = "resposta HTTP invalida";
            return false;
        }
        // Appended before the status is judged, so the caller also gets the body of an error
        // answer.
        response += data.substr(head + 4);
        // "HTTP/1.1 " is 9 characters, so the status digits start at offset 9.
        const int status = std::atoi(data.c_str() + 9);
        if (status < 200 || status > 299) {
            error = "HTTP " + std::to_string(status);
            return false;
        }
        return true;
    }

    std::string workFolder() override { return folder; }

    bool runProgram(const std::string& program, const std::vector<std::string>& arguments, const std::string& work,
                    std::string& output, int timeoutMs, kz::ProgramEnd* end = nullptr) override {
        kz::ProgramEnd ended;
        if (!end) end = &ended;
        *end = kz::ProgramEnd{};
        const std::string path = program == "python" ? pythonPath : program;
        // Returning here leaves started false, which tells a program that never ran from one that
        // failed.
        if (::access(path.c_str(), X_OK) != 0) return false;
        int pipeFd[2];
        if (::pipe(pipeFd) != 0) return false;
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::dup2(pipeFd[1], 1);
            ::dup2(pipeFd[1], 2);
            ::close(pipeFd[0]);
            // _exit skips the exit handlers and stdio buffers the child inherited from the test
            // process.
            if (::chdir(work.c_str()) != 0) ::_exit(127);
            std::vector<char*> argv{const_cast<char*>(path.c_str())};
            for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            ::execv(path.c_str(), argv.data());
            ::_exit(127);
        }
        ::close(pipeFd[1]);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        char buffer[4096];
        bool timedOut = false;
        for (;;) {
            if (std::chrono::steady_clock::now() > deadline) {
                ::kill(pid, SIGKILL);
                timedOut = true;
                break;
            }
            pollfd p{pipeFd[0], POLLIN, 0};
            // Waking every 100 ms lets the deadline be checked even while the child is silent.
            if (::poll(&p, 1, 100) <= 0) continue;
            const ssize_t n = ::read(pipeFd[0], buffer, sizeof buffer);
            // Zero means every write end is closed, which is why the parent closed its own copy
            // after the fork.
            if (n <= 0) break;
            output.append(buffer, size_t(n));
        }
        ::close(pipeFd[0]);
        int status = 0;
        ::waitpid(pid, &status, 0);
        end->started = true;
        end->timedOut = timedOut;
        // A child ended by a signal, as on timeout, has no exit code and is reported as 1.
        end->exitCode = WIFEXITED(status) ? uint32_t(WEXITSTATUS(status)) : 1u;
        if (timedOut) output += "\n(tempo esgotado)";
        return !timedOut && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
};

} // namespace kztest
#endif
