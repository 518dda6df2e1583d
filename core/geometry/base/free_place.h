#pragma once
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "core/geometry/base/spatial_index.h"
#include "core/geometry/base/vec.h"

// Where the program puts what it places by itself (a table, a north arrow, a scale bar, a
// legend, a label) so that it covers nothing already drawn in its frame. What is taken comes as
// the boxes of what the frame draws there, in the frame's units (document/view/drawn_boxes.h for
// model space, the sheet drawing's own for a sheet). Touching counts as covering.
namespace kz {

// The boxes of what one frame draws, with a grid over them for quick questions, and the boxes of
// what is placed in it afterwards.
class TakenBoxes {
public:
    TakenBoxes() = default;
    explicit TakenBoxes(std::vector<Box> boxes);
    // Invalid boxes are passed over.
    void add(const Box& b);
    const std::vector<Box>& boxes() const { return boxes_; }
    // True when b meets one of the boxes.
    bool covers(const Box& b) const;
    // The sum of the areas b shares with the boxes.
    double sharedArea(const Box& b) const;

private:
    void index() const;
    std::vector<Box> boxes_;
    mutable SpatialIndex grid_;
    mutable size_t indexed_ = 0; // boxes_[0, indexed_) are in the grid, the rest tested one by one
    mutable std::vector<int32_t> found_;
};

// How a placed box may move.
struct FreePlaceSearch {
    double step = 1;    // a move is whole steps across and up or down from where the box asks to be
    double gap = 0;     // room kept between the box and what is taken
    Box within;         // the box stays inside it; not valid: round what is taken, with room to spare
    Vec2 prefer{0, -1}; // of two places as near, the one further this way
};

// The shift that moves `box` to the nearest place where it, grown by the gap, covers none of
// `taken`; when no place is free, to the place that covers least of it (counted in cells of a
// step), the nearest of those. Zero when the box is free where it is, or is not valid. The search
// holds at most about a million places: over a larger field the step grows. `free`, when given,
// is told whether the place covers nothing (an invalid box is free).
Vec2 freePlaceShift(const std::vector<Box>& taken, const Box& box, const FreePlaceSearch& search,
                    bool* free = nullptr);

// The index of the first of `candidates` (in order of preference) that, grown by the gap, covers
// none of `taken`; when each covers something, of the one that shares the least area with it, the
// first of equals. candidates.size() when there are none. `free`, when given, is told whether the
// place chosen covers nothing.
size_t firstFreePlace(const TakenBoxes& taken, const std::vector<Box>& candidates, double gap, bool* free = nullptr);

// firstFreePlace for candidates of several boxes each (the pieces of a turned text, turnedRectBoxes):
// the first whose every box, grown by the gap, covers none of `taken`; when each covers something,
// the one whose boxes share the least area with it, the first of equals.
size_t firstFreePieces(const TakenBoxes& taken, const std::vector<std::vector<Box>>& candidates, double gap,
                       bool* free = nullptr);

// Something the program placed over what is drawn, no place it may take being free: what it is
// (a label's text, an inset's name) and the box it took, in the frame's units, so that the
// command can say where it stands and the user move it.
struct PlacedOver {
    std::string what;
    Box box;
};

// The most of them a warning names one by one, each with its place; past them it says how many
// more (a command that labels a whole subdivision over elevation colours places hundreds).
inline constexpr size_t kPlacedOverNamed = 40;

// The one search every label and inset the program places by itself goes through, one after
// another in one frame: what the frame draws there (its boxes, as drawnBoxes or a sheet's notes
// give them), what each place taken adds, and what found no free place.
class FreePlaces {
public:
    FreePlaces() = default;
    explicit FreePlaces(std::vector<Box> drawn) : taken_(std::move(drawn)) {}
    // A box taken besides what is drawn (what the placed things keep off besides each other).
    void take(const Box& b) { taken_.add(b); }
    const TakenBoxes& taken() const { return taken_; }
    // The candidate taken (firstFreePieces: the first free, else the least covered) and its boxes
    // then taken; when none is free, the one chosen is noted as `what` placed over the drawing.
    // candidates.size(), nothing taken, when no candidate has a valid box.
    size_t place(const std::string& what, const std::vector<std::vector<Box>>& candidates, double gap);
    // The same for candidates of one box each.
    size_t place(const std::string& what, const std::vector<Box>& candidates, double gap);
    // Notes `what` as placed over the drawing at `box` (a place chosen by other means: freePlaceShift).
    void noteOver(const std::string& what, const Box& box) { over_.push_back({what, box}); }
    // What was placed over the drawing, in order.
    const std::vector<PlacedOver>& over() const { return over_; }

private:
    TakenBoxes taken_;
    std::vector<PlacedOver> over_;
};

// A turned rectangle as boxes of pieces at most `piece` long along it (one when piece is 0 or less,
// at most 1,000): it runs `length` from `start` along the unit direction `along`, and from `below`
// under to `above` over that line along the unit direction `up`. So a slanted text takes a band
// along itself rather than its whole box. Nothing for a rectangle that is not finite.
void turnedRectBoxes(Vec2 start, Vec2 along, Vec2 up, double length, double below, double above, double piece,
                     std::vector<Box>& out);

// A segment as boxes of pieces at most `piece` long (one box when piece is 0 or less, at most
// 100,000), so that a long slanted line takes a band along itself rather than its whole box.
// Nothing for a segment of no finite length.
void segmentBoxes(Vec2 a, Vec2 b, double piece, std::vector<Box>& out);

// b grown by g on every side.
inline Box grownBox(const Box& b, double g) { return {b.xmin - g, b.ymin - g, b.xmax + g, b.ymax + g}; }
// b moved by d.
inline Box movedBox(const Box& b, Vec2 d) { return {b.xmin + d.x, b.ymin + d.y, b.xmax + d.x, b.ymax + d.y}; }

} // namespace kz
