#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/commands/api/command.h"
#include "core/geometry/base/vec.h"

namespace kz {

class Editor;
struct Dialog;
struct Sheet;
struct Document;

// One text of a sheet's frame as the paper-texts form lists it: on the sheet (block -1) or inside
// a block the sheet inserts, where it stands on the paper, and the suffix naming its block.
struct PaperText {
    int32_t block = -1;
    int32_t entity = 0;
    Vec2 at;
    std::string suffix;
};

// The texts of the sheet's frame from the top of the paper down (a text more than 2 mm higher
// first; within 2 mm the one further left), at most 120. The order is built by inserting each
// text before the first one it comes before, which is safe with any comparison.
std::vector<PaperText> paperTexts(const Document& doc, const Sheet& sheet);

// The height factor of a text of n line breaks: 1 for none, 1.64 / (1 + 1.5 n) otherwise.
double lineBreakHeightFactor(int32_t breaks);

// The title-block form's OK and the paper-texts form's OK on sheet `sheet`.
void applyTitleBlockDialog(Editor& editor, const Dialog& dialog, int32_t sheet);
void applyPaperTextsDialog(Editor& editor, const Dialog& dialog, int32_t sheet, const std::vector<PaperText>& items);

// FOLHACARIMBO and FOLHATEXTOS.
std::unique_ptr<Command> cTitleBlock();
std::unique_ptr<Command> cPaperTexts();

} // namespace kz
