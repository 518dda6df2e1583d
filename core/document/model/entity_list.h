#pragma once
#include <compare>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <utility>
#include <vector>

#include "core/document/model/entity.h"
#include "core/document/model/entity_share.h"

namespace kz {

// Entities per shared chunk of an undo snapshot.
inline constexpr size_t kUndoChunkSize = 256;

class EntityList;

// The entities of one chunk of an entity list as an undo snapshot holds them: a copy of its own,
// or, lent by the list (EntityList::lendChunk), the list's own entities, which the list copies
// here just before it changes any of them (and leaves here whole when it drops them). Either way
// it reads as the entities the chunk held when it was made. A drawing just opened lends every
// chunk to its undo baseline: the open copies nothing, and an edit copies the chunks it writes.
// Made, read and let go on the list's thread; a lent block may be read on other threads while
// that thread waits for them.
class EntityBlock : public std::enable_shared_from_this<EntityBlock> {
public:
    EntityBlock() = default;
    explicit EntityBlock(std::vector<Entity> items) noexcept : own_(std::move(items)), count_(own_.size()) {}
    ~EntityBlock();
    EntityBlock(const EntityBlock&) = delete;
    EntityBlock& operator=(const EntityBlock&) = delete;

    size_t size() const noexcept { return count_; }
    bool empty() const noexcept { return count_ == 0; }
    // Valid while the list does not change (a lent block reads where the list holds the chunk).
    const Entity* data() const noexcept;
    const Entity* begin() const noexcept { return data(); }
    const Entity* end() const noexcept { return data() + count_; }
    const Entity& operator[](size_t i) const noexcept { return data()[i]; }
    const Entity& at(size_t i) const;
    // Still lent by that list for that chunk: the block then holds what the chunk holds now.
    bool lentBy(const EntityList& list, size_t chunk) const noexcept;

private:
    friend class EntityList;
    struct Loans;
    std::vector<Entity> own_;
    size_t count_ = 0;
    std::shared_ptr<Loans> loans_; // while lent
    size_t chunk_ = 0;
};

// The model entities of a document: a contiguous list with the interface of std::vector<Entity>
// that also notes, per chunk of kUndoChunkSize positions, the undo checkpoint during which the
// chunk was last reachable for writing. A checkpoint of a large drawing can then take the chunks
// nobody could have changed from the previous snapshot without comparing them entity by entity.
// Every non-const way to reach an entity marks its chunk; inserting or erasing before the end
// marks every later chunk, since the entities behind shift. Const access marks nothing, so
// read-only code should reach the list through a const reference (or items()); a loop over a
// non-const list marks every chunk and costs the next checkpoint a full comparison.
// A reference taken for writing may be held across one checkpoint and written after it (the
// next checkpoint still compares its chunk), never across two, nor across a loan of its chunk.
// The same ways in keep a share with a writer on another thread (shareWithWriter) whole: before
// an entity of a shared chunk changes or moves, that chunk is copied for the writer. So a
// reference taken for writing must not be held across a share: a write through it afterwards
// would reach the writer's copy too. (Shares are made between commands, by the autosave tick.)
class EntityList {
public:
    using value_type = Entity;
    using size_type = size_t;
    using difference_type = std::ptrdiff_t;
    using reference = Entity&;
    using const_reference = const Entity&;
    using const_iterator = std::vector<Entity>::const_iterator;

    // Marks the chunk of every entity it reaches.
    class iterator {
    public:
        using iterator_category = std::random_access_iterator_tag;
        using iterator_concept = std::random_access_iterator_tag;
        using value_type = Entity;
        using difference_type = std::ptrdiff_t;
        using pointer = Entity*;
        using reference = Entity&;

        iterator() = default;
        Entity& operator*() const { return list_->reach(pos_); }
        Entity* operator->() const { return &list_->reach(pos_); }
        Entity& operator[](difference_type k) const { return list_->reach(size_t(difference_type(pos_) + k)); }
        iterator& operator++() {
            ++pos_;
            return *this;
        }
        iterator operator++(int) {
            iterator t = *this;
            ++pos_;
            return t;
        }
        iterator& operator--() {
            --pos_;
            return *this;
        }
        iterator operator--(int) {
            iterator t = *this;
            --pos_;
            return t;
        }
        iterator& operator+=(difference_type k) {
            pos_ = size_t(difference_type(pos_) + k);
            return *this;
        }
        iterator& operator-=(difference_type k) {
            pos_ = size_t(difference_type(pos_) - k);
            return *this;
        }
        friend iterator operator+(iterator a, difference_type k) { return a += k; }
        friend iterator operator+(difference_type k, iterator a) { return a += k; }
        friend iterator operator-(iterator a, difference_type k) { return a -= k; }
        friend difference_type operator-(const iterator& a, const iterator& b) {
            return difference_type(a.pos_) - difference_type(b.pos_);
        }
        friend bool operator==(const iterator& a, const iterator& b) { return a.pos_ == b.pos_; }
        friend auto operator<=>(const iterator& a, const iterator& b) { return a.pos_ <=> b.pos_; }
        operator const_iterator() const { return list_->items_.cbegin() + difference_type(pos_); }
        friend bool operator==(const iterator& a, const const_iterator& b) { return const_iterator(a) == b; }

    private:
        friend class EntityList;
        iterator(EntityList* list, size_t pos) : list_(list), pos_(pos) {}
        EntityList* list_ = nullptr;
        size_t pos_ = 0;
    };

    EntityList() = default;
    ~EntityList();
    EntityList(std::vector<Entity> items);
    EntityList(std::initializer_list<Entity> items) : EntityList(std::vector<Entity>(items)) {}
    // A copy remembers no snapshot: its first checkpoints compare every chunk.
    EntityList(const EntityList& other) : EntityList(other.items_) {}
    // The tracking moves along; the source is left empty and untracked.
    EntityList(EntityList&& other) noexcept;
    EntityList& operator=(const EntityList& other);
    EntityList& operator=(EntityList&& other) noexcept;
    EntityList& operator=(std::vector<Entity> items);
    EntityList& operator=(std::initializer_list<Entity> items) { return *this = std::vector<Entity>(items); }

    // Read-only access, for code that takes a const std::vector<Entity>&.
    const std::vector<Entity>& items() const noexcept { return items_; }
    operator const std::vector<Entity>&() const noexcept { return items_; }

    size_t size() const noexcept { return items_.size(); }
    bool empty() const noexcept { return items_.empty(); }
    size_t capacity() const noexcept { return items_.capacity(); }
    size_t max_size() const noexcept { return items_.max_size(); }
    // Room for n entities and their chunk marks: appending up to n allocates nothing.
    void reserve(size_t n);
    const Entity* data() const noexcept { return items_.data(); }

    const Entity& operator[](size_t i) const { return items_[i]; }
    Entity& operator[](size_t i) { return reach(i); }
    const Entity& at(size_t i) const { return items_.at(i); }
    Entity& at(size_t i);
    const Entity& front() const { return items_.front(); }
    Entity& front() { return reach(0); }
    const Entity& back() const { return items_.back(); }
    Entity& back() { return reach(items_.size() - 1); }

    const_iterator begin() const noexcept { return items_.cbegin(); }
    const_iterator end() const noexcept { return items_.cend(); }
    const_iterator cbegin() const noexcept { return items_.cbegin(); }
    const_iterator cend() const noexcept { return items_.cend(); }
    iterator begin() noexcept { return iterator(this, 0); }
    iterator end() noexcept { return iterator(this, items_.size()); }

    void push_back(const Entity& e) { emplace_back(e); }
    void push_back(Entity&& e) { emplace_back(std::move(e)); }
    template <class... Args> Entity& emplace_back(Args&&... args) {
        const size_t at = items_.size();
        keepLentFrom(at);
        beforeShift(at, at + 1);
        items_.emplace_back(std::forward<Args>(args)...);
        fit(at);
        return items_.back();
    }
    void pop_back();
    template <class... Args> iterator emplace(const_iterator pos, Args&&... args) {
        const size_t at = offset(pos);
        keepLentFrom(at);
        beforeShift(at, items_.size() + 1);
        mark(at);
        items_.emplace(pos, std::forward<Args>(args)...);
        fit(at);
        return iterator(this, at);
    }
    iterator insert(const_iterator pos, const Entity& e) { return emplace(pos, e); }
    iterator insert(const_iterator pos, Entity&& e) { return emplace(pos, std::move(e)); }
    iterator insert(const_iterator pos, size_t count, const Entity& e);
    template <std::input_iterator It> iterator insert(const_iterator pos, It first, It last) {
        const size_t at = offset(pos);
        keepLentFrom(at);
        if constexpr (std::forward_iterator<It>) beforeShift(at, items_.size() + size_t(std::distance(first, last)));
        else beforeShift(0, SIZE_MAX);
        mark(at);
        items_.insert(pos, first, last);
        fit(at);
        return iterator(this, at);
    }
    iterator erase(const_iterator pos) { return erase(pos, pos + 1); }
    iterator erase(const_iterator first, const_iterator last);
    void clear() noexcept;
    void resize(size_t n);
    void resize(size_t n, const Entity& e);

    // ---- undo checkpoints ----
    // True when chunk `chunk` has not been reachable for writing since the checkpoint before the
    // last one and the last checkpoint recorded it in `block`: then the block holds exactly the
    // entities of the chunk. The one checkpoint of slack keeps a reference taken before a
    // checkpoint and written after it visible to the next one.
    bool keptIn(size_t chunk, const std::shared_ptr<const EntityBlock>& block) const;
    // Records the block a new snapshot holds for each chunk (an empty pointer where the chunk
    // must be compared next time) and begins the next checkpoint.
    void recordCheckpoint(std::vector<std::weak_ptr<const EntityBlock>> blocks) noexcept;
    // A block that stands for chunk `chunk` as it now is without a copy: the one the chunk is
    // lent to already, else a new one. Until the chunk is reached for writing, shifted or
    // dropped, the block reads the list's own entities; then the list copies them into it (or
    // leaves them there). Only where nothing holds a reference taken for writing into the chunk
    // (a drawing just put in place): a write through one would reach the block too.
    std::shared_ptr<const EntityBlock> lendChunk(size_t chunk);
    // Begins another checkpoint over the blocks the last one recorded. Only where nothing can
    // hold a reference taken for writing before it (a drawing just put in place): the next
    // checkpoint then shares at once every chunk not reached for writing since the last.
    void recordAgain() noexcept;

    // ---- readers that keep something per entity (the spatial index) ----
    // The same chunk marks serve a reader that keeps something derived from each entity: it takes
    // a mark when it brings itself up to date and later asks which chunks were reachable for
    // writing since. Like a checkpoint, a reader should look from the mark before its last one:
    // a reference taken for writing just before a mark and written after it is then still seen.
    // A new mark; chunks reachable for writing from now on are reported for it.
    uint64_t readerMark() noexcept { return ++epoch_; }
    // Appends to `out` the chunks reachable for writing since `mark`, in ascending order.
    void chunksReachedSince(uint64_t mark, std::vector<size_t>& out) const;
    // Names the chunk marks: another list's marks (moved in, copied, or a list given whole) carry
    // another name, and then a mark of this one says nothing about them.
    uint64_t trackingName() const noexcept { return name_; }

    // ---- a writer on another thread ----
    // The entities as they stand, for a writer to take on its own thread (EntityShare). The list
    // goes on as ever; what it changes while the writer runs is copied for the writer first.
    // A share still running from before is made whole on this thread first.
    std::shared_ptr<EntityShare> shareWithWriter();

private:
    friend class EntityBlock;
    Entity& reach(size_t i) {
        if (share_) keepShared(i, i + 1);
        const size_t chunk = i / kUndoChunkSize;
        if (loans_) keepLent(chunk, chunk + 1);
        if (chunk < touched_.size()) touched_[chunk] = epoch_;
        return items_[i];
    }
    size_t offset(const_iterator pos) const { return size_t(pos - items_.cbegin()); }
    // Marks every present chunk from the one holding position `from` on.
    void mark(size_t from) noexcept;
    // Gives the chunk marks the length of the list (new chunks marked), then marks from `from`.
    void fit(size_t from);
    void untrack() noexcept;
    // Before the entities from position `from` on change or move; all of them when holding
    // `size` entities may move the storage.
    void beforeShift(size_t from, size_t size) noexcept {
        if (share_) keepShared(size > items_.capacity() ? 0 : from, SIZE_MAX);
    }
    // Copies for the writer the shared chunks that hold positions [from, to), and lets go of
    // a share that needs nothing more.
    void keepShared(size_t from, size_t to) noexcept;
    // Copies into their blocks the lent chunks among [first, last) before they change; may throw
    // std::bad_alloc, with the chunks not yet copied still lent and the list as it was.
    void keepLent(size_t first, size_t last);
    // keepLent of every chunk from the one holding position `from` on.
    void keepLentFrom(size_t from) {
        if (loans_) keepLent(from / kUndoChunkSize, SIZE_MAX);
    }
    // Before the entities are dropped whole: the blocks still lent keep them where they are.
    void leaveLent() noexcept;

    std::vector<Entity> items_;
    std::vector<uint64_t> touched_;                          // per chunk: epoch of the last write access
    std::vector<std::weak_ptr<const EntityBlock>> recorded_; // per chunk: block of the last checkpoint
    // Epochs advance at every checkpoint and every reader's mark; the last two checkpoints began
    // the epochs checkpointEpoch_ and previousEpoch_.
    uint64_t epoch_ = 0, checkpointEpoch_ = 0, previousEpoch_ = 0;
    uint64_t name_ = newName();
    static uint64_t newName() noexcept;
    std::shared_ptr<EntityShare> share_;        // a writer still reading the entities
    std::shared_ptr<EntityBlock::Loans> loans_; // the blocks the chunks are lent to
};

} // namespace kz
