#pragma once
// A host whose HTTP answers a test scripts: tiles (PNG of a given size and colour), statuses,
// failures, session and metadata JSON, and answers held back until the test lets them go. It
// counts every request; any thread may call it.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "core/exchange/png/png_writer.h"
#include "core/host/host.h"

namespace kztest {

struct TileAnswer {
    bool ok = true;
    int status = 200;
    std::string body;
    std::string error;
};

inline std::string pngTile(int size, uint32_t colour) {
    std::vector<uint32_t> px(size_t(size) * size, colour);
    // A mark in the top-left corner tells rows and columns apart.
    px[0] = 0xFF000000u;
    const std::vector<uint8_t> png = kz::encodePng(px.data(), size, size, true);
    return std::string(png.begin(), png.end());
}

class ScriptedTileHost : public kz::Host {
public:
    std::function<TileAnswer(const std::string& url)> onGet = [](const std::string&) {
        return TileAnswer{true, 200, pngTile(256, 0xFF3366CCu), {}};
    };
    std::function<TileAnswer(const std::string& url, const std::string& body)> onPost =
        [](const std::string&, const std::string&) { return TileAnswer{true, 200, R"({"session":"S1"})", {}}; };
    bool maps = true;

    bool canDownloadMaps() override { return maps; }
    bool httpGet(const std::string& url, const std::vector<std::string>&, std::string& response, std::string& error,
                 int& status) override {
        enter(url);
        const TileAnswer a = onGet(url);
        leave();
        status = a.status;
        if (!a.ok) {
            error = a.error.empty() ? "HTTP " + std::to_string(a.status) : a.error;
            return false;
        }
        response += a.body;
        return true;
    }
    bool httpPost(const std::string& url, const std::vector<std::string>& headers, const std::string& body,
                  std::string& response, std::string& error) override {
        {
            std::lock_guard<std::mutex> lock(m_);
            posts.push_back(url);
            postHeaders = headers;
            postBodies.push_back(body);
        }
        const TileAnswer a = onPost(url, body);
        if (!a.ok) {
            error = a.error.empty() ? "HTTP " + std::to_string(a.status) : a.error;
            response += a.body;
            return false;
        }
        response += a.body;
        return true;
    }

    // Holds every GET until release() (or the deadline of the waiting side).
    void hold() {
        std::lock_guard<std::mutex> lock(m_);
        held_ = true;
    }
    void release() {
        {
            std::lock_guard<std::mutex> lock(m_);
            held_ = false;
        }
        cv_.notify_all();
    }
    // Waits until `n` GETs are inside the host; false at the deadline.
    bool waitInside(int n, std::chrono::milliseconds deadline = std::chrono::seconds(10)) {
        std::unique_lock<std::mutex> lock(m_);
        return cv_.wait_for(lock, deadline, [&] { return inside_ >= n; });
    }
    bool waitGets(size_t n, std::chrono::milliseconds deadline = std::chrono::seconds(10)) {
        std::unique_lock<std::mutex> lock(m_);
        return cv_.wait_for(lock, deadline, [&] { return gets.size() >= n; });
    }
    std::vector<std::string> getsCopy() {
        std::lock_guard<std::mutex> lock(m_);
        return gets;
    }
    size_t getCount() {
        std::lock_guard<std::mutex> lock(m_);
        return gets.size();
    }
    size_t postCount() {
        std::lock_guard<std::mutex> lock(m_);
        return posts.size();
    }

    std::vector<std::string> gets, posts, postBodies;
    std::vector<std::string> postHeaders;

private:
    void enter(const std::string& url) {
        std::unique_lock<std::mutex> lock(m_);
        gets.push_back(url);
        ++inside_;
        cv_.notify_all();
        cv_.wait_for(lock, std::chrono::seconds(20), [&] { return !held_; });
    }
    void leave() {
        std::lock_guard<std::mutex> lock(m_);
        --inside_;
        cv_.notify_all();
    }

    std::mutex m_;
    std::condition_variable cv_;
    bool held_ = false;
    int inside_ = 0;
};

} // namespace kztest
