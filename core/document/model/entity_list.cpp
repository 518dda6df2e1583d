#include "core/document/model/entity_list.h"

#include <algorithm>
#include <atomic>

namespace kz {

namespace {

size_t chunksOf(size_t n) { return (n + kUndoChunkSize - 1) / kUndoChunkSize; }

} // namespace

uint64_t EntityList::newName() noexcept {
    static std::atomic<uint64_t> names{0};
    return ++names;
}

EntityList::EntityList(std::vector<Entity> items) : items_(std::move(items)) { fit(0); }

EntityList::~EntityList() { beforeShift(0, 0); }

// The storage moves along, and with it a share still reading it.
EntityList::EntityList(EntityList&& other) noexcept
    : items_(std::move(other.items_)), touched_(std::move(other.touched_)), recorded_(std::move(other.recorded_)),
      epoch_(other.epoch_), checkpointEpoch_(other.checkpointEpoch_), previousEpoch_(other.previousEpoch_),
      name_(other.name_), share_(std::move(other.share_)) {
    other.untrack();
}

EntityList& EntityList::operator=(const EntityList& other) {
    if (this != &other) *this = std::vector<Entity>(other.items_);
    return *this;
}

EntityList& EntityList::operator=(EntityList&& other) noexcept {
    if (this == &other) return *this;
    beforeShift(0, 0);
    items_ = std::move(other.items_);
    touched_ = std::move(other.touched_);
    recorded_ = std::move(other.recorded_);
    epoch_ = other.epoch_;
    checkpointEpoch_ = other.checkpointEpoch_;
    previousEpoch_ = other.previousEpoch_;
    name_ = other.name_;
    share_ = std::move(other.share_);
    other.untrack();
    return *this;
}

EntityList& EntityList::operator=(std::vector<Entity> items) {
    beforeShift(0, 0);
    items_ = std::move(items);
    // Everything may differ from what the recorded blocks hold.
    recorded_.clear();
    touched_.clear();
    name_ = newName();
    fit(0);
    return *this;
}

void EntityList::reserve(size_t n) {
    beforeShift(items_.size(), n);
    items_.reserve(n);
    touched_.reserve(chunksOf(n));
}

Entity& EntityList::at(size_t i) {
    items_.at(i); // the range check
    return reach(i);
}

void EntityList::pop_back() {
    const size_t last = items_.size() - 1;
    beforeShift(last, last);
    mark(last);
    items_.pop_back();
    fit(last);
}

EntityList::iterator EntityList::insert(const_iterator pos, size_t count, const Entity& e) {
    const size_t at = offset(pos);
    beforeShift(at, items_.size() + count);
    mark(at);
    items_.insert(pos, count, e);
    fit(at);
    return iterator(this, at);
}

EntityList::iterator EntityList::erase(const_iterator first, const_iterator last) {
    const size_t at = offset(first);
    if (first == last) return iterator(this, at);
    beforeShift(at, 0);
    mark(at);
    items_.erase(first, last);
    fit(at);
    return iterator(this, at);
}

void EntityList::clear() noexcept {
    beforeShift(0, 0);
    items_.clear();
    touched_.clear();
}

void EntityList::resize(size_t n) {
    const size_t from = std::min(n, items_.size());
    beforeShift(from, n);
    mark(from);
    items_.resize(n);
    fit(from);
}

void EntityList::resize(size_t n, const Entity& e) {
    const size_t from = std::min(n, items_.size());
    beforeShift(from, n);
    mark(from);
    items_.resize(n, e);
    fit(from);
}

bool EntityList::keptIn(size_t chunk, const std::shared_ptr<std::vector<Entity>>& block) const {
    if (chunk >= touched_.size() || chunk >= recorded_.size() || !block) return false;
    if (touched_[chunk] >= previousEpoch_) return false;
    // Owner equality: a block freed since and another made at its address never matches, since
    // the weak pointer keeps the old control block alive.
    const std::weak_ptr<std::vector<Entity>>& kept = recorded_[chunk];
    if (kept.owner_before(block) || block.owner_before(kept)) return false;
    const size_t first = chunk * kUndoChunkSize;
    return block->size() == std::min(kUndoChunkSize, items_.size() - first);
}

void EntityList::recordCheckpoint(std::vector<std::weak_ptr<std::vector<Entity>>> blocks) noexcept {
    recorded_ = std::move(blocks);
    previousEpoch_ = checkpointEpoch_;
    checkpointEpoch_ = ++epoch_;
}

void EntityList::recordAgain() noexcept {
    previousEpoch_ = checkpointEpoch_;
    checkpointEpoch_ = ++epoch_;
}

void EntityList::chunksReachedSince(uint64_t mark, std::vector<size_t>& out) const {
    for (size_t c = 0; c < touched_.size(); ++c)
        if (touched_[c] >= mark) out.push_back(c);
}

void EntityList::mark(size_t from) noexcept {
    for (size_t c = from / kUndoChunkSize; c < touched_.size(); ++c) touched_[c] = epoch_;
}

void EntityList::fit(size_t from) {
    touched_.resize(chunksOf(items_.size()), epoch_);
    mark(from);
}

std::shared_ptr<EntityShare> EntityList::shareWithWriter() {
    beforeShift(0, 0);
    auto share = std::make_shared<EntityShare>(items_.data(), items_.size());
    if (!share->settled()) share_ = share;
    return share;
}

void EntityList::keepShared(size_t from, size_t to) noexcept {
    const size_t n = share_->size();
    if (from < n) share_->keep(from / kEntityShareChunk, (std::min(to, n) + kEntityShareChunk - 1) / kEntityShareChunk);
    if (share_->settled()) share_.reset();
}

void EntityList::untrack() noexcept {
    items_.clear();
    touched_.clear();
    recorded_.clear();
    epoch_ = checkpointEpoch_ = previousEpoch_ = 0;
    name_ = newName();
}

} // namespace kz
