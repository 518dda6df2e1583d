#pragma once
#include <string>
#include <unordered_map>
#include <vector>

#include "core/ui/ribbon/ribbon.h"

namespace kz {

class Editor;
class Painter;

// Text widths asked of a painter, each distinct text and size measured once for the life of the
// cache (one ribbon layout), so that the collapse search does not measure every label again.
class RibbonTextWidths {
public:
    explicit RibbonTextWidths(Painter& painter) : painter_(painter) {}
    double operator()(const std::string& text, double size);

private:
    Painter& painter_;
    std::unordered_map<std::string, double> widths_;
};

// The body of the ribbon: lays the groups out from the left, one compression level per group (0
// full, 1 large buttons drawn small, 2 icons only), and returns the total width. With draw set it
// paints and registers one "cmd:" region per button, shifted by the editor's ribbon scroll.
double layoutRibbonGroups(Editor& ed, Painter& p, RibbonTextWidths& widths, const std::vector<RibbonGroup>& groups,
                          const std::vector<int>& levels, bool draw, double bodyTop, double bodyHeight);

// The levels that make the groups fit the window: from the last group towards the first to 1,
// then again to 2, stopping as soon as the total width plus 16 fits.
std::vector<int> ribbonLevels(Editor& ed, Painter& p, RibbonTextWidths& widths, const std::vector<RibbonGroup>& groups,
                              double bodyTop, double bodyHeight);

// A text cut to at most bytes, never inside a UTF-8 character.
std::string cutAtCharacter(const std::string& text, size_t bytes);

// The tab row, the minimise button, the body with the groups of the shown tab and the scroll
// buttons, under the top bar.
void drawRibbonStrip(Editor& ed, Painter& p);

} // namespace kz
