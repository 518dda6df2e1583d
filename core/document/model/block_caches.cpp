/*
 * Keeps two process-wide caches: the exploded entities of each distinct insert, and the boxes of
 * each block's own entities. Both are checked against the process's blockStamp, so a new stamp
 * makes old records rebuild on their next use rather than all at once. A stamp of 0 turns caching
 * off: insertEntitiesCached then explodes the insert on each call, and blockEntityBoxes returns
 * null.
 */
#include <algorithm>
#include <charconv>
#include <map>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/document/model/block_insert.h"
#include "core/document/model/extents.h"
#include "core/host/process_state.h"

namespace kz {

namespace {

// The memo rebuilds from scratch above this many held entities, down to the lower count.
constexpr size_t kMemoEvictAbove = 3000000;
constexpr size_t kMemoEvictTo = 1500000;

// Usable only while both stamp and table match the process state. boxes runs parallel to entities,
// one box each.
struct MemoEntry {
    uint64_t stamp = 0;
    const std::vector<BlockDef>* table = nullptr;
    std::vector<Entity> entities;
    std::vector<Box> boxes;
    uint64_t lastUse = 0;
};

struct Memo {
    std::map<std::string, MemoEntry> entries;
    // Sum of entities.size() over the entries; it must follow each rebuild and eviction, since it
    // alone triggers evict().
    size_t total = 0;
    uint64_t useCounter = 0;
};

Memo& memo() { return processCache<Memo>(processState().insertMemo); }

std::unordered_map<const BlockDef*, BlockBoxes>& boxCache() {
    return processCache<std::unordered_map<const BlockDef*, BlockBoxes>>(processState().blockBoxes);
}

// 17 significant digits tell any two different finite doubles apart, so inserts a hair apart do
// not share an entry.
void appendNumber(std::string& key, double v) {
    char buf[40];
    auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 17);
    key.append(buf, r.ptr);
    key.push_back('|');
}

// Block name, then "|x|y|z|sx|sy|rotation|colour|" with 17 significant digits, then the layer.
std::string memoKey(const Entity& ins) {
    std::string place = "|";
    const Vec3& p = ins.vertices[0];
    for (double v : {p.x, p.y, p.z, ins.height, ins.angle1, ins.rotation}) appendNumber(place, v);
    char buf[16];
    auto r = std::to_chars(buf, buf + sizeof buf, ins.color);
    place.append(buf, r.ptr);
    place.push_back('|');
    if (place.size() > 199) place.resize(199);
    return ins.text + place + ins.layer;
}

// Drops the least recently used entries first. Stopping well below the trigger leaves room, so the
// sort does not run again at the next new insert.
void evict(Memo& m) {
    std::vector<std::pair<uint64_t, const std::string*>> order;
    order.reserve(m.entries.size());
    for (const auto& [key, entry] : m.entries) order.emplace_back(entry.lastUse, &key);
    std::sort(order.begin(), order.end(), [](const auto& a, const auto& b) {
        return a.first != b.first ? a.first < b.first : *a.second < *b.second;
    });
    std::vector<std::string> drop;
    size_t total = m.total;
    for (const auto& [use, key] : order) {
        if (total <= kMemoEvictTo) break;
        total -= m.entries.at(*key).entities.size();
        drop.push_back(*key);
    }
    for (const std::string& key : drop) m.entries.erase(key);
    m.total = total;
}

void fillBoxes(const std::vector<Entity>& entities, std::vector<Box>& boxes) {
    boxes.clear();
    boxes.reserve(entities.size());
    for (const Entity& e : entities) boxes.push_back(entityExtents(e));
}

} // namespace

const std::vector<Entity>& insertEntitiesCached(const Entity& insert, const std::vector<Box>** boxes) {
    if (processState().blockStamp == 0 || insert.type != EntInsert || insert.vertices.empty()) {
        // The uncached result lives in per-thread storage: the next uncached call on the same
        // thread overwrites it, so a caller must finish with it or copy it first.
        thread_local std::vector<Entity> entities;
        thread_local std::vector<Box> entityBoxes;
        entities = explodeInsert(insert, 0);
        fillBoxes(entities, entityBoxes);
        if (boxes) *boxes = &entityBoxes;
        return entities;
    }
    Memo& m = memo();
    std::string key = memoKey(insert);
    auto it = m.entries.find(key);
    if (it == m.entries.end() || it->second.stamp != processState().blockStamp ||
        it->second.table != processState().currentBlocks) {
        // Evicts before the entry is looked up, as eviction could otherwise remove the very entry
        // being filled.
        if (m.total > kMemoEvictAbove) evict(m);
        MemoEntry& entry = m.entries[key];
        // A stale entry is still counted with its old size; a new one is empty and subtracts 0.
        m.total -= entry.entities.size();
        entry.entities = explodeInsert(insert, 0);
        fillBoxes(entry.entities, entry.boxes);
        entry.stamp = processState().blockStamp;
        entry.table = processState().currentBlocks;
        m.total += entry.entities.size();
        it = m.entries.find(key);
    }
    it->second.lastUse = ++m.useCounter;
    if (boxes) *boxes = &it->second.boxes;
    // The reference survives other entries being added, but ends with a rebuild or eviction of
    // this entry or a reset.
    return it->second.entities;
}

const BlockBoxes* blockEntityBoxes(const BlockDef& block, int depth) {
    if (processState().blockStamp == 0 || depth > kMaxBlockDepth) return nullptr;
    // Node-based map: the record stays where it is while nested blocks add theirs.
    BlockBoxes& rec = boxCache()[&block];
    // The record is keyed by the block's address, so storage, count and base are compared too:
    // they reveal a replaced entity list or moved base point under an unchanged stamp.
    if (rec.stamp == processState().blockStamp && rec.storage == block.entities.data() &&
        rec.count == block.entities.size() && rec.base.x == block.base.x && rec.base.y == block.base.y)
        return &rec;
    // Built aside: a block that inserts itself reaches this record again one level deeper.
    std::vector<Box> boxes;
    boxes.reserve(block.entities.size());
    Box all;
    for (const Entity& e : block.entities) {
        boxes.push_back(entityExtents(e, depth + 1));
        all.add(boxes.back());
    }
    rec.boxes = std::move(boxes);
    rec.unionBox = all;
    rec.storage = block.entities.data();
    rec.count = block.entities.size();
    rec.base = block.base;
    rec.stamp = processState().blockStamp;
    return &rec;
}

// Ends every reference and pointer handed out from the caches, and leaves caching off until a
// nonzero stamp is set.
void resetBlockCaches() {
    ProcessState& state = processState();
    state.insertMemo.reset();
    state.blockBoxes.reset();
    state.blockStamp = 0;
}

} // namespace kz
