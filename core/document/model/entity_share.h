#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/document/model/entity.h"

namespace kz {

// Entities per chunk of a share: one chunk is what the list's thread copies before its first
// change of an entity there while a writer still reads the list.
inline constexpr size_t kEntityShareChunk = 256;

// The model entities of a drawing as they stood at one moment, handed to a writer on another
// thread without being copied then and there. The list keeps its entities in place; each chunk
// is copied once, by the writer as it goes or by the list's own thread just before the chunk
// first changes (EntityList calls keep), whichever comes first, so that the list's thread pays
// for the chunks it changes while the writer runs and for nothing else.
// Each chunk is claimed by one side through an atomic state; the side that finds it claimed by
// the other waits for that one chunk.
class EntityShare {
public:
    // The entities items[0..count): their storage, and the entities of every chunk not yet kept,
    // stay as they are until settled() (EntityList sees to it).
    EntityShare(const Entity* items, size_t count);
    EntityShare(const EntityShare&) = delete;
    EntityShare& operator=(const EntityShare&) = delete;

    size_t size() const noexcept { return count_; }
    size_t chunks() const noexcept { return chunks_; }

    // The list's thread, before entities of chunks [first, last) change or move: copies each of
    // them that nobody copied yet. Never throws: a chunk that cannot be copied (no memory) is
    // lost to the writer, whose take then fails.
    void keep(size_t first, size_t last) noexcept;
    // The list may change anything: every chunk is copied or lost, or the writer has let go.
    bool settled() const noexcept;

    // The writer's thread, once: the entities as they stood. False when a chunk was lost; it
    // may throw std::bad_alloc. The share is let go either way.
    bool take(std::vector<Entity>& out);
    // The writer's thread: it reads the list no more.
    void letGo() noexcept;

private:
    enum State : uint8_t { kPending, kCopying, kByWriter, kByList, kLost };
    // Claims a pending chunk for the caller, or waits while the other side copies it; the
    // state the chunk ends in, kCopying when the caller now holds it.
    uint8_t claim(size_t chunk) noexcept;
    void finish(size_t chunk, State state) noexcept;

    const Entity* items_;
    size_t count_, chunks_;
    std::unique_ptr<std::atomic<uint8_t>[]> state_;
    std::unique_ptr<std::vector<Entity>[]> keptByList_; // the chunks the list's thread copied
    std::atomic<size_t> open_;                          // chunks neither copied nor lost
    std::atomic<bool> gone_{false};                     // the writer reads the list no more
};

} // namespace kz
