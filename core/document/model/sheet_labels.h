#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/geometry/base/free_place.h"
#include "core/geometry/base/vec.h"

// How the labels a sheet writes by itself (the levels and offsets of a profile's or a section's
// grid, the elevations at its points) stand clear of one another, each measured as it is drawn
// (textExtents, textWidth) rather than guessed from its height.
namespace kz {

struct Entity;

// The smallest of 1, 2, 5, 10, 20, 50, ... m for which labels on every m-th line of a grid
// `step` apart (drawing units) stand apart: m x step >= extent + gap, `extent` the largest label's
// size along the grid (its drawn height for levels labelled beside it, its textWidth for labels
// centred on their lines). So the labelled values keep the grid's 1-2-5 series. `most` when none
// up to it will do (a step or an extent that is not finite, a step that is not positive).
int64_t gridLabelStride(double step, double extent, double gap, int64_t most = 1000000);

// True when the line at `value` of a grid `interval` apart carries a label with every `stride`-th
// line labelled: value - origin is a whole multiple of stride x interval (within a millionth of
// the interval). With origin 0 the round values are the ones labelled wherever the grid begins.
bool gridLabelled(double value, double interval, int64_t stride, double origin = 0);

// The origin the labelled lines of a grid from `first` to `last`, `interval` apart, are counted
// from: 0 where one of those lines is a whole multiple of stride x interval, so that the round
// values are labelled; else `first`, so that a grid shorter than a stride of round values still
// reads a level, at its first line and every stride-th from it. 0 for a grid that is not finite.
double gridLabelOrigin(double first, double last, double interval, int64_t stride);

// The fewest decimals (0 to 6) that write every multiple of `step` as it is: 0 for 1, 5 or 10,
// 1 for 0.5, 2 for 0.25; 0 for a step that is not finite and positive.
int gridLabelDecimals(double step);

// The room the labels of one part of a sheet take, placed one after another: each at the first of
// its candidate places (text entities of one line, in order of preference) whose drawn box
// (textExtents; a turned text's width runs along its direction), grown by the gap, meets none of
// the boxes taken before and, given a box to keep within, lies wholly inside it (a box that holds
// nothing, as a frame shrunk past its size gives, takes no label). Named apart from the view's
// LabelRoom (label_room.h): one name in one namespace is one class in the whole program.
class SheetLabelRoom {
public:
    // Labels anywhere.
    explicit SheetLabelRoom(double gap) : gap_(gap) {}
    // Labels within the box.
    SheetLabelRoom(Box within, double gap) : within_(within), bounded_(true), gap_(gap) {}
    // The index of the place taken, whose box is then taken; candidates.size() when none is free,
    // the label then left out.
    size_t place(const std::vector<Entity>& candidates);
    // The same for places of several boxes each (a label with the line it stands on): the first
    // whose every box lies inside and, grown by the gap, meets nothing taken; its boxes are then
    // taken.
    size_t place(const std::vector<std::vector<Box>>& candidates);
    // The place taken as place() takes it; when none is free, the first candidate, its box then
    // taken over what stands there and the label noted (over()) by its text, so that the sheet says
    // where it stands.
    size_t placeOrOver(const std::vector<Entity>& candidates);
    // Notes a label the sheet leaves out, no place being free, by its text and the box it would
    // have taken at its first place (leftOut()).
    void leaveOut(const Entity& label);
    // A box taken beforehand (what the labels keep off besides each other).
    void take(const Box& b) { taken_.add(b); }
    // The boxes of the places taken, in order (and of `take`).
    const std::vector<Box>& taken() const { return taken_.boxes(); }
    // The labels placed over others and those left out, in order.
    const std::vector<PlacedOver>& over() const { return over_; }
    const std::vector<PlacedOver>& leftOut() const { return leftOut_; }

private:
    Box within_;
    bool bounded_ = false;
    double gap_ = 0;
    TakenBoxes taken_;
    std::vector<PlacedOver> over_, leftOut_;
};

// The one warning of the labels a sheet placed by itself where no place was free: those left out
// ("Aviso: 2 <things> ficaram de fora, sem lugar livre (medido pelas caixas <measured>): ...")
// or those put at their first place all the same ("... ficaram no primeiro lugar que tinham ..."),
// each by its text and the middle of its box in drawing units ("PIV 0+050" (E 125,00 N 512,30)),
// the first kPlacedOverNamed and how many more; `measured` says what the places were kept off.
// Empty when there is none.
std::string sheetLabelsWarning(const std::vector<PlacedOver>& labels, bool leftOut, const std::string& things,
                               const std::string& measured);

} // namespace kz
