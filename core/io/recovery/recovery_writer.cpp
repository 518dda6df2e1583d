#include "core/io/recovery/recovery_writer.h"

#include <chrono>
#include <system_error>

#include "core/io/recovery/recovery_files.h"
#include "core/document/model/document.h"
#include "core/geometry/base/split_ranges.h"

namespace kz {

std::shared_ptr<const Document> copyForWriter(Document& doc) {
    EntityList entities = std::move(doc.entities);
    struct PutBack {
        Document& d;
        EntityList& list;
        ~PutBack() { d.entities = std::move(list); }
    } putBack{doc, entities};
    auto copy = std::make_shared<Document>(doc);
    const std::vector<Entity>& from = entities.items();
    std::vector<Entity> to(from.size());
    splitRanges(from.size(), 20000, [&](size_t first, size_t last) {
        for (size_t i = first; i < last; ++i) to[i] = from[i];
    });
    copy->entities = std::move(to);
    return copy;
}

RecoveryWriter::~RecoveryWriter() {
    if (worker_.joinable()) worker_.join();
}

bool RecoveryWriter::start(std::shared_ptr<const Document> copy, std::string name, std::string folder) {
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

void RecoveryWriter::run(std::shared_ptr<const Document> copy, std::string name, std::string folder) {
    bool ok = false;
    std::string error;
    try {
        if (beforeWrite) beforeWrite();
        ok = writeRecoveryFiles(*copy, name, folder, error);
    } catch (const std::exception& e) {
        ok = false;
        error = e.what();
    } catch (...) {
        ok = false;
        error = "nao foi possivel gravar " + name;
    }
    copy.reset(); // released here, on the worker, so the interface thread never pays for it
    {
        std::lock_guard<std::mutex> lock(mutex_);
        finished_ = true;
        finishedOk_ = ok;
        finishedError_ = error;
        busy_.store(false, std::memory_order_release);
    }
    idle_.notify_all();
}

bool RecoveryWriter::waitIdle(double maxMs) {
    std::unique_lock<std::mutex> lock(mutex_);
    return idle_.wait_for(lock, std::chrono::duration<double, std::milli>(maxMs), [this] { return !busy(); });
}

bool RecoveryWriter::takeFinished(bool& ok, std::string& error) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!finished_) return false;
    finished_ = false;
    ok = finishedOk_;
    error = finishedError_;
    return true;
}

} // namespace kz
