/*
 * Keeps entities in one contiguous vector while undo blocks and a writer on another thread may
 * still be reading an earlier state of it. An edit first preserves the affected chunks for those
 * readers, then changes the storage and brings the chunk marks up to date. When the entities are
 * dropped whole, leaveLent hands the storage to the remaining blocks instead of copying it.
 * Checkpoints and reader marks advance one shared epoch counter, and keptIn compares chunk marks
 * with it to tell whether a recorded block still matches its chunk.
 */
#include "core/document/model/entity_list.h"

#include <algorithm>
#include <atomic>
#include <stdexcept>

namespace kz {

namespace {

// Rounds up, so 256 entities need one chunk, 257 need two and none need none.
size_t chunksOf(size_t n) { return (n + kUndoChunkSize - 1) / kUndoChunkSize; }

} // namespace

// What a list lent: for each chunk the block it is lent to (or null). The blocks share it with
// the list; when the list drops its entities while some are still lent they stay here, and the
// blocks read them here until the last of them goes.
struct EntityBlock::Loans {
    const EntityList* list = nullptr; // null once the list dropped its entities
    std::vector<EntityBlock*> blocks;
    size_t lent = 0;
    std::vector<Entity> left; // the entities the list dropped with blocks lent

    const Entity* items() const noexcept { return list ? list->items_.data() : left.data(); }
};

EntityBlock::~EntityBlock() {
    if (!loans_) return;
    // The list holds only a raw pointer to the block, so the slot must be emptied here or
    // lendChunk would return a destroyed block.
    loans_->blocks[chunk_] = nullptr;
    --loans_->lent;
}

const Entity* EntityBlock::data() const noexcept {
    return loans_ ? loans_->items() + chunk_ * kUndoChunkSize : own_.data();
}

const Entity& EntityBlock::at(size_t i) const {
    if (i >= count_) throw std::out_of_range("EntityBlock::at");
    return data()[i];
}

bool EntityBlock::lentBy(const EntityList& list, size_t chunk) const noexcept {
    return loans_ && loans_->list == &list && chunk_ == chunk;
}

uint64_t EntityList::newName() noexcept {
    static std::atomic<uint64_t> names{0};
    return ++names;
}

EntityList::EntityList(std::vector<Entity> items) : items_(std::move(items)) { fit(0); }

EntityList::~EntityList() {
    // The share must be served first: leaveLent may move the entities out of items_, and
    // keepShared needs them in place.
    beforeShift(0, 0);
    leaveLent();
}

// The storage moves along, and with it a share still reading it.
EntityList::EntityList(EntityList&& other) noexcept
    : items_(std::move(other.items_)), touched_(std::move(other.touched_)), recorded_(std::move(other.recorded_)),
      epoch_(other.epoch_), checkpointEpoch_(other.checkpointEpoch_), previousEpoch_(other.previousEpoch_),
      name_(other.name_), share_(std::move(other.share_)), loans_(std::move(other.loans_)) {
    if (loans_) loans_->list = this;
    other.untrack();
}

EntityList& EntityList::operator=(const EntityList& other) {
    // Goes through the vector assignment, so the copy gets a new tracking name and no recorded
    // blocks.
    if (this != &other) *this = std::vector<Entity>(other.items_);
    return *this;
}

EntityList& EntityList::operator=(EntityList&& other) noexcept {
    if (this == &other) return *this;
    beforeShift(0, 0);
    leaveLent();
    items_ = std::move(other.items_);
    touched_ = std::move(other.touched_);
    recorded_ = std::move(other.recorded_);
    epoch_ = other.epoch_;
    checkpointEpoch_ = other.checkpointEpoch_;
    previousEpoch_ = other.previousEpoch_;
    name_ = other.name_;
    share_ = std::move(other.share_);
    loans_ = std::move(other.loans_);
    if (loans_) loans_->list = this;
    other.untrack();
    return *this;
}

EntityList& EntityList::operator=(std::vector<Entity> items) {
    beforeShift(0, 0);
    leaveLent();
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
    // Throws before reach can mark or copy anything.
    items_.at(i); // the range check
    return reach(i);
}

void EntityList::pop_back() {
    const size_t last = items_.size() - 1;
    keepLentFrom(last);
    beforeShift(last, last);
    mark(last);
    items_.pop_back();
    fit(last);
}

EntityList::iterator EntityList::insert(const_iterator pos, size_t count, const Entity& e) {
    const size_t at = offset(pos);
    // Copying lent chunks may throw, so it comes first, while the list is still unchanged. The
    // chunks are marked before the insertion too, so they count as touched even if it throws
    // partway.
    keepLentFrom(at);
    beforeShift(at, items_.size() + count);
    mark(at);
    items_.insert(pos, count, e);
    fit(at);
    return iterator(this, at);
}

EntityList::iterator EntityList::erase(const_iterator first, const_iterator last) {
    const size_t at = offset(first);
    // An empty range moves nothing, so it costs no copies and no marks.
    if (first == last) return iterator(this, at);
    keepLentFrom(at);
    beforeShift(at, 0);
    mark(at);
    items_.erase(first, last);
    fit(at);
    return iterator(this, at);
}

void EntityList::clear() noexcept {
    beforeShift(0, 0);
    leaveLent();
    items_.clear();
    // The recorded blocks may stay: chunks added later are marked with the current epoch, which
    // keptIn rejects.
    touched_.clear();
}

void EntityList::resize(size_t n) {
    // Growth affects chunks from the old end on, shrinking from the new end on. Going from 300 to
    // 600 entities marks from chunk 1, where position 300 lies.
    const size_t from = std::min(n, items_.size());
    keepLentFrom(from);
    beforeShift(from, n);
    mark(from);
    items_.resize(n);
    fit(from);
}

void EntityList::resize(size_t n, const Entity& e) {
    const size_t from = std::min(n, items_.size());
    keepLentFrom(from);
    beforeShift(from, n);
    mark(from);
    items_.resize(n, e);
    fit(from);
}

bool EntityList::keptIn(size_t chunk, const std::shared_ptr<const EntityBlock>& block) const {
    if (chunk >= touched_.size() || chunk >= recorded_.size() || !block) return false;
    // If the last two checkpoints began epochs 5 and 6, a chunk marked 5 or 6 is refused and one
    // marked 4 may be kept.
    if (touched_[chunk] >= previousEpoch_) return false;
    // Owner equality: a block freed since and another made at its address never matches, since
    // the weak pointer keeps the old control block alive.
    const std::weak_ptr<const EntityBlock>& kept = recorded_[chunk];
    if (kept.owner_before(block) || block.owner_before(kept)) return false;
    const size_t first = chunk * kUndoChunkSize;
    // The last chunk may be partly filled, so its expected size is what remains: 44 for chunk 1 of
    // 300 entities.
    return block->size() == std::min(kUndoChunkSize, items_.size() - first);
}

void EntityList::recordCheckpoint(std::vector<std::weak_ptr<const EntityBlock>> blocks) noexcept {
    recorded_ = std::move(blocks);
    previousEpoch_ = checkpointEpoch_;
    checkpointEpoch_ = ++epoch_;
}

void EntityList::recordAgain() noexcept {
    // With both epochs moved on and recorded_ left alone, marks older than the previous
    // checkpoint's epoch now pass keptIn.
    previousEpoch_ = checkpointEpoch_;
    checkpointEpoch_ = ++epoch_;
}

std::shared_ptr<const EntityBlock> EntityList::lendChunk(size_t chunk) {
    const size_t first = chunk * kUndoChunkSize;
    if (first >= items_.size()) throw std::out_of_range("EntityList::lendChunk");
    const size_t count = std::min(kUndoChunkSize, items_.size() - first);
    if (loans_ && chunk < loans_->blocks.size() && loans_->blocks[chunk]) {
        EntityBlock* held = loans_->blocks[chunk];
        if (held->count_ == count) return held->shared_from_this();
        keepLent(chunk, chunk + 1); // lent before the chunk grew at its end: it keeps what it stood for
    }
    auto block = std::make_shared<EntityBlock>();
    // Tested only now, since keepLent above drops loans_ when it settles the last loan.
    if (!loans_) {
        loans_ = std::make_shared<EntityBlock::Loans>();
        loans_->list = this;
    }
    if (loans_->blocks.size() <= chunk) loans_->blocks.resize(chunksOf(items_.size()), nullptr);
    // The block joins the loans only after the resize, which may throw; until then its destructor
    // has nothing to undo.
    block->count_ = count;
    block->loans_ = loans_;
    block->chunk_ = chunk;
    loans_->blocks[chunk] = block.get();
    ++loans_->lent;
    return block;
}

void EntityList::keepLent(size_t first, size_t last) {
    EntityBlock::Loans& loans = *loans_;
    last = std::min(last, loans.blocks.size());
    for (size_t c = first; c < last && loans.lent > 0; ++c) {
        EntityBlock* block = loans.blocks[c];
        if (!block) continue;
        // Copies the block's own count, not the chunk's present size, so entities appended since
        // the loan stay out.
        const Entity* from = items_.data() + c * kUndoChunkSize;
        block->own_.assign(from, from + block->count_); // may throw: then the block stays lent
        block->loans_.reset();
        loans.blocks[c] = nullptr;
        --loans.lent;
    }
    if (loans.lent == 0) loans_.reset();
}

void EntityList::leaveLent() noexcept {
    if (!loans_) return;
    if (loans_->lent > 0) {
        // Moving the vector keeps its buffer, so pointers the blocks gave out stay valid; data()
        // then reads from left.
        loans_->left = std::move(items_);
        loans_->list = nullptr;
    }
    loans_.reset();
}

void EntityList::chunksReachedSince(uint64_t mark, std::vector<size_t>& out) const {
    for (size_t c = 0; c < touched_.size(); ++c)
        if (touched_[c] >= mark) out.push_back(c);
}

void EntityList::mark(size_t from) noexcept {
    for (size_t c = from / kUndoChunkSize; c < touched_.size(); ++c) touched_[c] = epoch_;
}

void EntityList::fit(size_t from) {
    // New chunks start with the current epoch, so they count as touched.
    touched_.resize(chunksOf(items_.size()), epoch_);
    mark(from);
}

std::shared_ptr<EntityShare> EntityList::shareWithWriter() {
    // Position 0 makes an earlier share whole before share_ can be replaced, as the list guards
    // only one.
    beforeShift(0, 0);
    auto share = std::make_shared<EntityShare>(items_.data(), items_.size());
    if (!share->settled()) share_ = share;
    return share;
}

void EntityList::keepShared(size_t from, size_t to) noexcept {
    const size_t n = share_->size();
    // Entities past n were added after the share was made and do not concern it. Capping at n also
    // stops the rounding up from overflowing when to is SIZE_MAX.
    if (from < n) share_->keep(from / kEntityShareChunk, (std::min(to, n) + kEntityShareChunk - 1) / kEntityShareChunk);
    if (share_->settled()) share_.reset();
}

void EntityList::untrack() noexcept {
    items_.clear();
    touched_.clear();
    recorded_.clear();
    // With all epochs equal, keptIn refuses every chunk until new checkpoints have passed.
    epoch_ = checkpointEpoch_ = previousEpoch_ = 0;
    name_ = newName();
}

} // namespace kz
