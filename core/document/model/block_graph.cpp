/*
 * Treats block definitions as a graph in which an insert links its block to the block it names.
 * The graph answers which blocks lead to a given one, which inserts close a cycle and how many
 * entities an insert would expand to. breakBlockCycles and boundInsertExpansion use those answers
 * to remove inserts, adding to the counts in RefusedInserts that refusedInsertsTexts turns into
 * messages. BlockLinks holds positions in the entity lists, so links built before a removal no
 * longer match; both functions build their own.
 */
#include "core/document/model/block_graph.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "core/document/model/block_insert.h"
#include "core/document/model/document.h"

namespace kz {

BlockLinks blockLinks(const std::vector<BlockDef>& blocks) {
    std::unordered_map<std::string, int32_t> index;
    index.reserve(blocks.size());
    // try_emplace keeps the first block when a name occurs twice, so an insert links to that one.
    for (size_t b = 0; b < blocks.size(); ++b) index.try_emplace(blocks[b].name, int32_t(b));
    BlockLinks links;
    links.offset.reserve(blocks.size() + 1);
    for (const BlockDef& b : blocks)
        links.addBlock(b.entities.size(), [&](size_t k) {
            const Entity& e = b.entities[k];
            // Every entity gets a slot, -1 for anything that leads nowhere, so slot k stays the
            // position of the entity in its block.
            if (e.type != EntInsert) return int32_t(-1);
            const auto it = index.find(e.text);
            return it == index.end() ? int32_t(-1) : it->second;
        });
    return links;
}

// Walks the links backwards from the target. If A inserts B and B inserts C, the target C opens
// with B, and insertedBy[B] then adds A. The target joins the result only when it reaches itself
// through a cycle, and it need not be defined in blocks.
BlocksReaching::BlocksReaching(const std::vector<BlockDef>& blocks, const std::string& target) : target_(target) {
    // The views point into the block names, which outlive this local map.
    std::unordered_map<std::string_view, size_t> index;
    index.reserve(blocks.size());
    for (size_t b = 0; b < blocks.size(); ++b) index.try_emplace(blocks[b].name, b);
    // Who inserts each block, and the blocks that insert the target itself.
    std::vector<std::vector<size_t>> insertedBy(blocks.size());
    std::vector<size_t> open;
    std::vector<uint8_t> seen(blocks.size(), 0);
    for (size_t b = 0; b < blocks.size(); ++b)
        for (const Entity& e : blocks[b].entities) {
            if (e.type != EntInsert) continue;
            if (e.text == target) {
                if (!seen[b]) open.push_back(b);
                seen[b] = 1;
            } else if (const auto it = index.find(e.text); it != index.end()) {
                insertedBy[it->second].push_back(b);
            }
        }
    while (!open.empty()) {
        const size_t b = open.back();
        open.pop_back();
        reaching_.insert(blocks[b].name);
        // insertedBy lists a block once per insert, so repeats are normal; seen keeps each block
        // from being queued twice.
        for (const size_t by : insertedBy[b])
            if (!seen[by]) {
                seen[by] = 1;
                open.push_back(by);
            }
    }
}

// Depth-first search with its own stack, so a long chain of nested blocks cannot exhaust the call
// stack. An insert whose target is still open closes a cycle, and removing all such inserts leaves
// none. If A and B insert each other and A comes first, B's insert of A is reported and A's insert
// of B stays.
std::vector<BlockEntity> cyclicInserts(const BlockLinks& links) {
    enum : uint8_t { kUnseen, kOpen, kDone };
    const size_t n = links.blocks();
    std::vector<uint8_t> state(n, kUnseen);
    std::vector<BlockEntity> cyclic;
    std::vector<std::pair<int32_t, size_t>> stack; // block, next entity to look at
    for (size_t start = 0; start < n; ++start) {
        if (state[start] != kUnseen) continue;
        state[start] = kOpen;
        stack.push_back({int32_t(start), 0});
        while (!stack.empty()) {
            auto& [block, next] = stack.back();
            const size_t end = links.offset[size_t(block) + 1] - links.offset[size_t(block)];
            if (next == end) {
                state[size_t(block)] = kDone;
                stack.pop_back();
                continue;
            }
            // Advanced inside the stack entry, so the block resumes after this entity once the
            // nested block is done.
            const size_t k = next++;
            const int32_t t = links.target[links.offset[size_t(block)] + k];
            if (t < 0) continue;
            if (state[size_t(t)] == kOpen) cyclic.push_back({block, int32_t(k)});
            else if (state[size_t(t)] == kUnseen) {
                state[size_t(t)] = kOpen;
                stack.push_back({t, 0}); // block and next are not used after this
            }
        }
    }
    // breakBlockCycles relies on this order to erase from the back of each block.
    std::sort(cyclic.begin(), cyclic.end(), [](const BlockEntity& a, const BlockEntity& b) {
        return a.block != b.block ? a.block < b.block : a.entity < b.entity;
    });
    return cyclic;
}

// Counts the entities placed by one insert of the block, nested inserts themselves included,
// capped at limit_. A block of 3 lines and an insert of a block of 5 lines gives 3 + 1 + 5 = 9. An
// unknown block or one below the deepest level gives 0.
uint64_t BlockExpansion::of(int32_t block, int depth) {
    if (block < 0 || size_t(block) >= links_.blocks() || depth > kMaxBlockDepth) return 0;
    // Depth is part of the key because the same block places fewer entities near the deepest
    // level. The factor 8 keeps depths 0 to 7 apart (block 3 at depth 2 is 26), so kMaxBlockDepth
    // must stay below 8.
    const uint64_t key = uint64_t(block) * 8 + uint64_t(depth);
    if (const auto it = known_.find(key); it != known_.end()) return it->second;
    known_[key] = limit_; // a cycle met while this is counted counts to the limit
    uint64_t placed = 0;
    for (size_t i = links_.offset[size_t(block)]; i < links_.offset[size_t(block) + 1] && placed < limit_; ++i) {
        const int32_t t = links_.target[i];
        // A nested insert below the deepest level is never placed (kz::explodeInsert).
        if (t >= 0 && depth + 1 > kMaxBlockDepth) continue;
        placed += 1 + (t >= 0 ? of(t, depth + 1) : 0);
    }
    placed = std::min(placed, limit_);
    known_[key] = placed;
    return placed;
}

uint64_t insertExpansionLimit(uint64_t fileBytes) {
    // A drawing of many small inserts places a few entities per byte of its file; the limit
    // lets each byte place 64.
    constexpr uint64_t kPerByte = 64;
    const uint64_t floor = 2 * uint64_t(kMaxExplodedEntities);
    // The division tests for overflow beforehand, so a huge size saturates instead of wrapping to
    // a small limit.
    return std::max(floor, fileBytes > UINT64_MAX / kPerByte ? UINT64_MAX : fileBytes * kPerByte);
}

void breakBlockCycles(std::vector<BlockDef>& blocks, RefusedInserts& refused) {
    const std::vector<BlockEntity> cyclic = cyclicInserts(blockLinks(blocks));
    if (cyclic.empty()) return;
    // Keeps the first name found, also across several calls, while the count adds up.
    if (refused.cycleBlock.empty()) refused.cycleBlock = blocks[size_t(cyclic.front().block)].name;
    refused.cyclic += cyclic.size();
    // Backwards within each block, so the places still to remove stay where they are.
    for (size_t i = cyclic.size(); i-- > 0;) {
        std::vector<Entity>& list = blocks[size_t(cyclic[i].block)].entities;
        list.erase(list.begin() + cyclic[i].entity);
    }
}

void boundInsertExpansion(Document& doc, RefusedInserts& refused) {
    const BlockLinks links = blockLinks(doc.blocks);
    std::unordered_map<std::string, int32_t> index;
    for (size_t b = 0; b < doc.blocks.size(); ++b) index.try_emplace(doc.blocks[b].name, int32_t(b));
    BlockExpansion expansion(links, refused.limit);
    uint64_t total = 0;
    // Whether the insert still fits the bound, counted toward it when it does.
    const auto fits = [&](const Entity& e) {
        if (e.type != EntInsert) return true;
        const auto it = index.find(e.text);
        const uint64_t cost = 1 + (it == index.end() ? 0 : expansion.of(it->second));
        if (total + cost > refused.limit) return false;
        total += cost;
        return true;
    };
    // Ids are collected first, as erasing during the walk would change the list being walked.
    std::vector<int32_t> drop;
    for (const Entity& e : doc.entities)
        if (!fits(e)) drop.push_back(e.id);
    refused.beyondLimit += drop.size();
    std::sort(drop.begin(), drop.end());
    if (!drop.empty()) doc.eraseObjects(drop);
    // The sheets' paper is drawn as the model is: its inserts count toward the same bound.
    for (Sheet& sheet : doc.sheets) {
        std::vector<Entity>& paper = sheet.paperEntities;
        // Stable, so the kept paper entities stay in drawing order. fits holds total by reference,
        // so the count carries on from the model through each sheet.
        const auto kept = std::stable_partition(paper.begin(), paper.end(), fits);
        refused.beyondLimit += size_t(paper.end() - kept);
        paper.erase(kept, paper.end());
    }
}

// One message for each kind of refusal that occurred; an empty list means nothing was refused.
std::vector<std::string> refusedInsertsTexts(const RefusedInserts& refused) {
    std::vector<std::string> texts;
    if (refused.cyclic > 0)
        texts.push_back(std::to_string(refused.cyclic) + " insercao(oes) de bloco recusada(s): o bloco " +
                        refused.cycleBlock + " insere a si mesmo (direta ou indiretamente)");
    if (refused.beyondLimit > 0)
        texts.push_back(std::to_string(refused.beyondLimit) +
                        " insercao(oes) de bloco recusada(s): os blocos do arquivo se desdobrariam em mais de " +
                        std::to_string(refused.limit) + " entidades");
    return texts;
}

} // namespace kz
