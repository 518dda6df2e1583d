#pragma once
#include <string>

namespace kz {

// How INSERIR and the insert dialog place a block, kept for the whole run and never saved; the
// Editor holds it as Editor::blockInsert.
struct BlockInsertSettings {
    double scaleX = 1;
    double scaleY = 0;   // 0 = same as X
    double rotation = 0; // degrees
    bool explode = false;
    std::string lastBlock; // the block most recently created or chosen
};

} // namespace kz
