#pragma once
#include <string>

#include "core/geometry/base/vec.h"

namespace kz {

struct Document;
struct Sheet;
struct SheetInk;

// The texts every title block shows.
struct TitleTexts {
    std::string title;  // the sheet's title, else its name
    std::string scale;  // "1:N"
    std::string format; // "A3 paisagem"
};

// The title block of the sheet's frame type inside the frame (R is the main area's right edge),
// with the revision table and fold marks of type 3, the survey data of type 4 and the approval
// box of type 6; nothing for type 7, whose imported block is its own title block.
void drawTitleBlock(const SheetInk& ink, const Sheet& sheet, const Document& doc, const Box& frame, double R,
                    const TitleTexts& texts);

} // namespace kz
