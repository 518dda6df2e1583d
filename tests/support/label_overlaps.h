#pragma once
// Whether the texts a sheet wrote by itself cover one another or cross its lines, each text
// measured by its drawn rectangle (textExtents: Helvetica's advance widths, a turned text's
// width along its direction): for the tests of labels that must stand apart.
#include <algorithm>
#include <string>
#include <vector>

#include "core/document/model/entity.h"
#include "core/document/model/text_place.h"
#include "support/ink_meets.h"

namespace kztest {

// The box shrunk by a hair on every side, so that boxes or lines that only touch do not count.
inline kz::Box insideOf(const kz::Box& b) { return {b.xmin + 1e-7, b.ymin + 1e-7, b.xmax - 1e-7, b.ymax - 1e-7}; }

// Each pair of the texts whose rectangles share some area, as "\"a\" / \"b\"" (at most `most`).
inline std::vector<std::string> textsCovering(const std::vector<kz::Entity>& texts, size_t most = 20) {
    std::vector<kz::Box> boxes;
    for (const kz::Entity& t : texts) boxes.push_back(insideOf(kz::textExtents(t)));
    std::vector<std::string> out;
    for (size_t i = 0; i < texts.size() && out.size() < most; ++i)
        for (size_t j = i + 1; j < texts.size() && out.size() < most; ++j)
            if (boxes[i].intersects(boxes[j])) out.push_back("\"" + texts[i].text + "\" / \"" + texts[j].text + "\"");
    return out;
}

// The texts whose rectangle segment ab runs through (at most `most`).
inline std::vector<std::string> textsCrossing(const std::vector<kz::Entity>& texts, kz::Vec2 a, kz::Vec2 b,
                                              size_t most = 20) {
    std::vector<std::string> out;
    for (const kz::Entity& t : texts)
        if (out.size() < most && segmentMeets(a, b, insideOf(kz::textExtents(t)))) out.push_back(t.text);
    return out;
}

// The texts among `texts` whose rectangle is not wholly inside box (at most `most`).
inline std::vector<std::string> textsOutside(const std::vector<kz::Entity>& texts, const kz::Box& box,
                                             size_t most = 20) {
    std::vector<std::string> out;
    for (const kz::Entity& t : texts) {
        const kz::Box b = insideOf(kz::textExtents(t));
        if (out.size() < most &&
            !(b.xmin >= box.xmin && b.xmax <= box.xmax && b.ymin >= box.ymin && b.ymax <= box.ymax))
            out.push_back(t.text);
    }
    return out;
}

} // namespace kztest
