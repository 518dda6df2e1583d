#pragma once
#include <cstdint>
#include <vector>

#include "core/commands/api/step_machine.h"
#include "core/geometry/base/vec.h"

namespace kz {

class Editor;
class Painter;

// A chain of lines: every accepted point continues it with one separate line from the previous
// point, so that the undo word can walk it back line by line. Each leg pairs one point with one
// line: a leg too short to draw adds neither.
class Chain : public W {
public:
    std::vector<Vec3> points;     // the last one is the current point
    std::vector<int32_t> lineIds; // the lines this chain made, oldest first

    // Starts the chain with p, or continues it to p and prints the leg.
    void addCogoLeg(Editor& editor, Vec3 p);
    // One line from a to b on the current layer, its own undo step; false when shorter than 1e-12.
    bool addLeg(Editor& editor, Vec3 a, Vec3 b);
    // Removes the newest line and point; the first point stays.
    bool undoLeg(Editor& editor);
    // A small diamond on the current point.
    void drawCurrentMark(const Editor& editor, Painter& painter) const;

    void setBase(Vec3 p) {
        hasBase = true;
        base = p.xy();
    }
};

// A line on the current layer after its own undo step; its id.
int32_t addPlainLine(Editor& editor, Vec3 a, Vec3 b);

} // namespace kz
