#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "core/document/model/block_def.h"

// How the blocks of a table insert each other, and so what a file's blocks can make the program
// do: a block that inserts itself, directly or through others, is expanded without end, and a
// few kilobytes of blocks that insert each other ten times a level expand into millions of
// entities, each time the drawing is measured or drawn. Readers refuse the one and bound the
// other before the drawing takes the file's inserts.
namespace kz {

struct Document;

// A block table as its inserts see it: entity k of block b inserts block
// target[offset[b] + k] (an index into the table), or none (-1).
struct BlockLinks {
    std::vector<size_t> offset{0};
    std::vector<int32_t> target;

    size_t blocks() const { return offset.size() - 1; }
    // Appends the next block, its entities' targets given by `of` (entity index -> target).
    template <class Of> void addBlock(size_t entities, Of&& of) {
        for (size_t k = 0; k < entities; ++k) target.push_back(of(k));
        offset.push_back(target.size());
    }
};

// The links of a document's table: an insert names the first definition of its name.
BlockLinks blockLinks(const std::vector<BlockDef>& blocks);

// One entity of one block of a table.
struct BlockEntity {
    int32_t block = 0;
    int32_t entity = 0;
};

// The blocks from which a target block is reached through their inserts, however deep (each
// block looked at once, so a table of ten levels of ten inserts costs its size, not ten to the
// tenth): a new insert of any of them inside the target would close a cycle. An insert of the
// target's name counts whether or not the table defines it yet.
class BlocksReaching {
public:
    BlocksReaching(const std::vector<BlockDef>& blocks, const std::string& target);
    // Whether block `name` is the target or reaches it.
    bool operator()(const std::string& name) const { return name == target_ || reaching_.count(name) != 0; }

private:
    std::string target_;
    std::unordered_set<std::string> reaching_;
};

// The inserts that close a cycle, by block and entity in table order: an insert of a block that
// is being expanded above it. Without them the table is free of cycles. Found depth first with a
// stack of its own, so a chain of millions of blocks takes no call stack.
std::vector<BlockEntity> cyclicInserts(const BlockLinks& links);

// The entities one explosion of an insert of each block places, its nested inserts included,
// down to kMaxBlockDepth as kz::explodeInsert goes: the work the insert costs each time it is
// measured or drawn. Counts stop at `limit`; a table with cycles counts them to the limit.
class BlockExpansion {
public:
    BlockExpansion(const BlockLinks& links, uint64_t limit) : links_(links), limit_(limit) {}
    // Of an insert of the block at the given nesting depth (a top-level insert is depth 0).
    uint64_t of(int32_t block, int depth = 0);

private:
    const BlockLinks& links_;
    uint64_t limit_;
    std::unordered_map<uint64_t, uint64_t> known_; // block * 8 + depth -> count
};

// The entities all of a drawing's inserts may place at most, the work a file can make every
// drawing or measuring of it cost: bounded by the file's size, and never below what one insert
// may place (kMaxExplodedEntities) twice over.
uint64_t insertExpansionLimit(uint64_t fileBytes);

// What a reader refused of a file's inserts.
struct RefusedInserts {
    size_t cyclic = 0;      // inserts of a block inside itself
    std::string cycleBlock; // the first block found inserting itself
    size_t beyondLimit = 0; // top-level inserts past the expansion limit
    uint64_t limit = 0;
};

// Removes from the blocks every insert that closes a cycle, counted in refused.
void breakBlockCycles(std::vector<BlockDef>& blocks, RefusedInserts& refused);

// Removes the model-space inserts, then those on the sheets' paper, past which all of the
// drawing's inserts would place more than refused.limit entities, counted in refused; those
// before keep their file order. The drawing's blocks must be free of cycles (breakBlockCycles).
void boundInsertExpansion(Document& doc, RefusedInserts& refused);

// What was refused, one text a kind: "N insercao(oes) de bloco recusada(s): o bloco A insere a
// si mesmo (direta ou indiretamente)", "...: os blocos do arquivo se desdobrariam em mais de N
// entidades"; none for nothing.
std::vector<std::string> refusedInsertsTexts(const RefusedInserts& refused);

} // namespace kz
