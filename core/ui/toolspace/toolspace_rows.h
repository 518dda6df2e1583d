#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace kz {

class Editor;
class Painter;

// A pill button of a chip row.
struct ToolspaceChip {
    std::string label, action, tooltip;
};

// The text cut to fit: while it is longer than keep bytes and wider than maxWidth at size, the
// last character goes and tail stands for it. Cuts fall between UTF-8 characters, so an accented
// name never ends in half a character.
std::string fitText(Painter& painter, const std::string& text, double size, double maxWidth, size_t keep,
                    const std::string& tail);

// The drawing context every Toolspace tab draws through: rows are laid out at the running y,
// painted only where they meet the visible band, and take the mouse only while interactive.
struct ToolspaceRows {
    Editor& editor;
    Painter& painter;
    double width = 0;   // panel width; rows start at x = 0
    double y = 0;       // top of the next row, advanced by every row drawn or not
    double viewTop = 0; // the visible band of the scrolled list
    double viewHeight = 0;
    bool interactive = true; // false: no hover, no regions (the pointer is over the header)

    bool visible(double height) const { return y + height > viewTop && y < viewTop + viewHeight; }
    bool hovered(double x, double top, double w, double h) const;

    // An expandable heading ("pros:tog:" + key); true when the key is in the expanded set.
    bool node(int32_t depth, const std::string& key, const std::string& title, const std::string& icon,
              const std::string& count, uint32_t iconColor);
    // An action row; without an action it is a plain, inert line.
    void item(int32_t depth, const std::string& text, const std::string& right, const std::string& action,
              const std::string& tooltip, const std::string& icon, uint32_t iconColor);
    // A wrapping line of pill buttons.
    void chips(int32_t depth, const std::vector<ToolspaceChip>& list);
};

} // namespace kz
