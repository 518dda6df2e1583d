#pragma once
#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "core/document/model/document.h"

namespace kz {

// The background writer of autosave copies: one thread at a time writes a copy of a document
// that the caller made beforehand, so the caller keeps editing its own. The copy goes to a
// temporary and is renamed, so an interrupted write leaves the previous copy whole. Owned and
// driven by one thread (the interface thread); the worker touches only its own copy.
// The copy of a drawing handed to the writer, made on the interface thread: the entities, which
// are most of it, are copied side by side in ranges, the rest of the drawing as it is. The drawing
// is left as it was, also when the copy fails.
std::shared_ptr<const Document> copyForWriter(Document& doc);

class RecoveryWriter {
public:
    RecoveryWriter() = default;
    ~RecoveryWriter(); // waits for a running write: the copy is finished, never cut off
    RecoveryWriter(const RecoveryWriter&) = delete;
    RecoveryWriter& operator=(const RecoveryWriter&) = delete;

    bool busy() const { return busy_.load(std::memory_order_acquire); }
    // Starts writing; false, nothing started, while a write runs or when no thread can be made.
    bool start(std::shared_ptr<const Document> copy, std::string name, std::string folder);
    // Waits until no write runs, at most maxMs; true when idle.
    bool waitIdle(double maxMs);
    // The outcome of the last finished write not yet taken: true when there was one, with ok
    // and the writer's error.
    bool takeFinished(bool& ok, std::string& error);

    // For tests: runs on the worker before it writes, so that a test can hold it there.
    std::function<void()> beforeWrite;

private:
    void run(std::shared_ptr<const Document> copy, std::string name, std::string folder);

    std::atomic<bool> busy_{false};
    std::thread worker_;
    std::mutex mutex_;
    std::condition_variable idle_;
    bool finished_ = false, finishedOk_ = false;
    std::string finishedError_;
};

} // namespace kz
