/*
 * Hands a drawing to a background thread that writes its recovery copy, and keeps the outcome for
 * the owner to collect. copyForWriter builds the WriterCopy, start moves it into a thread, and run
 * completes it there before writing. busy_ admits one write at a time, while mutex_ guards the
 * outcome that run leaves for takeFinished.
 */
#include "core/io/recovery/recovery_writer.h"

#include <chrono>
#include <new>
#include <system_error>

#include "core/io/recovery/recovery_files.h"
#include "core/document/model/document.h"

namespace kz {

WriterCopy& WriterCopy::operator=(WriterCopy&& other) noexcept {
    if (this != &other) {
        // Replacing the pointer alone would drop the old share without telling the live list
        // through letGo.
        if (entities_) entities_->letGo();
        drawing_ = std::move(other.drawing_);
        entities_ = std::move(other.entities_);
    }
    return *this;
}

WriterCopy::~WriterCopy() {
    if (entities_) entities_->letGo();
}

std::shared_ptr<const Document> WriterCopy::complete(std::string& reason) {
    // An empty or already completed copy gives null with reason untouched.
    if (!drawing_) return nullptr;
    if (entities_) {
        std::vector<Entity> items;
        bool whole = false;
        try {
            whole = entities_->take(items);
        } catch (const std::bad_alloc&) {
            whole = false;
        }
        // Once taken, the share is dropped here so that the destructor does not call letGo on it.
        entities_.reset();
        if (!whole) {
            reason = "memoria insuficiente";
            drawing_.reset();
            return nullptr;
        }
        drawing_->entities = std::move(items);
    }
    return std::move(drawing_);
}

WriterCopy copyForWriter(Document& doc) {
    EntityList entities = std::move(doc.entities);
    // Puts the entities back on return and on a throw alike; they are moved out so that copying
    // doc below skips them.
    struct PutBack {
        Document& d;
        EntityList& list;
        ~PutBack() { d.entities = std::move(list); }
    } putBack{doc, entities};
    auto rest = std::make_shared<Document>(doc);
    return WriterCopy(std::move(rest), entities.shareWithWriter());
}

RecoveryWriter::~RecoveryWriter() {
    // Needed even after the write has ended, since destroying a joinable std::thread terminates
    // the program.
    if (worker_.joinable()) worker_.join();
}

bool RecoveryWriter::start(WriterCopy copy, std::string name, std::string folder) {
    // The exchange tests and claims the flag in one step; run clears it, or the catch below when
    // no thread starts.
    if (busy_.exchange(true, std::memory_order_acq_rel)) return false;
    if (worker_.joinable()) worker_.join(); // the last write has ended: only its thread is left
    try {
        worker_ = std::thread(&RecoveryWriter::run, this, std::move(copy), std::move(name), std::move(folder));
    } catch (const std::system_error&) {
        busy_.store(false, std::memory_order_release);
        return false;
    }
    return true;
}

void RecoveryWriter::run(WriterCopy copy, std::string name, std::string folder) {
    bool ok = false;
    std::string error;
    std::shared_ptr<const Document> drawing;
    try {
        if (beforeWrite) beforeWrite();
        std::string reason;
        drawing = copy.complete(reason);
        if (drawing) ok = writeRecoveryFiles(*drawing, name, folder, error);
        else error = "nao foi possivel gravar " + name + " (" + reason + ")";
    } catch (const std::exception& e) {
        ok = false;
        error = e.what();
    } catch (...) {
        ok = false;
        error = "nao foi possivel gravar " + name;
    }
    // Released here, on the worker, so the interface thread never pays for it.
    drawing.reset();
    copy = WriterCopy();
    {
        std::lock_guard<std::mutex> lock(mutex_);
        finished_ = true;
        finishedOk_ = ok;
        finishedError_ = error;
        // Cleared under the mutex, so waitIdle cannot miss the notification between its check and
        // its sleep.
        busy_.store(false, std::memory_order_release);
    }
    idle_.notify_all();
}

bool RecoveryWriter::waitIdle(double maxMs) {
    std::unique_lock<std::mutex> lock(mutex_);
    return idle_.wait_for(lock, std::chrono::duration<double, std::milli>(maxMs), [this] { return !busy(); });
}

// Holds one outcome: a second call gives false until another write ends, and an untaken outcome is
// overwritten by the next.
bool RecoveryWriter::takeFinished(bool& ok, std::string& error) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!finished_) return false;
    finished_ = false;
    ok = finishedOk_;
    error = finishedError_;
    return true;
}

} // namespace kz
