#pragma once
#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "core/document/model/document.h"
#include "core/document/model/entity_share.h"

namespace kz {

// A drawing on its way to the writer. The interface thread copies all of it but the model
// entities, which are most of it, and shares those with the live list (EntityShare), so that
// its part does not grow with the entities; complete, on the writer's thread, puts them in.
// Move-only; one dropped before it completes lets the live list go.
class WriterCopy {
public:
    WriterCopy() = default;
    WriterCopy(std::shared_ptr<Document> rest, std::shared_ptr<EntityShare> entities)
        : drawing_(std::move(rest)), entities_(std::move(entities)) {}
    WriterCopy(WriterCopy&&) noexcept = default;
    WriterCopy& operator=(WriterCopy&& other) noexcept;
    ~WriterCopy();

    // Once, on the writer's thread: the whole drawing as it stood when the copy was made. Null,
    // with "memoria insuficiente" in reason, when its entities could not all be kept.
    std::shared_ptr<const Document> complete(std::string& reason);

private:
    std::shared_ptr<Document> drawing_;
    std::shared_ptr<EntityShare> entities_;
};

// The copy of the drawing handed to the writer, made on the interface thread in a time that
// does not grow with the entities. The drawing is left as it was, also when the copy fails.
WriterCopy copyForWriter(Document& doc);

// The background writer of autosave copies: one thread at a time writes a copy of a document
// that the caller made beforehand, so the caller keeps editing its own. The copy goes to a
// temporary and is renamed, so an interrupted write leaves the previous copy whole. Owned and
// driven by one thread (the interface thread); the worker touches only its own copy.
class RecoveryWriter {
public:
    RecoveryWriter() = default;
    ~RecoveryWriter(); // waits for a running write: the copy is finished, never cut off
    RecoveryWriter(const RecoveryWriter&) = delete;
    RecoveryWriter& operator=(const RecoveryWriter&) = delete;

    bool busy() const { return busy_.load(std::memory_order_acquire); }
    // Starts writing; false, nothing started, while a write runs or when no thread can be made.
    bool start(WriterCopy copy, std::string name, std::string folder);
    // Waits until no write runs, at most maxMs; true when idle.
    bool waitIdle(double maxMs);
    // The outcome of the last finished write not yet taken: true when there was one, with ok
    // and the writer's error.
    bool takeFinished(bool& ok, std::string& error);

    // For tests: runs on the worker before it completes the copy and writes it, so that a test
    // can hold it there.
    std::function<void()> beforeWrite;

private:
    void run(WriterCopy copy, std::string name, std::string folder);

    std::atomic<bool> busy_{false};
    std::thread worker_;
    std::mutex mutex_;
    std::condition_variable idle_;
    bool finished_ = false, finishedOk_ = false;
    std::string finishedError_;
};

} // namespace kz
