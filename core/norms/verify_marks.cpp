// The marks of the verification: a symbol, a "!" and a short label on a background for every
// group of nearby findings, the labels placed where they cover the fewest other marks.
#include "core/norms/verify_marks.h"

#include <algorithm>
#include <cmath>

#include "core/document/model/document.h"
#include "core/document/model/group_scope.h"
#include "core/document/text/text_metrics.h"
#include "core/document/view/drawn_boxes.h"

namespace kz {

// Severity 3 and up gives C, exactly 2 gives A and anything else N, so severity 2 with number 7
// reads "A7". labelOf passes the list index plus one, so numbers count the whole list, findings
// without a mark included.
std::string findingCode(int severity, size_t number) {
    std::string code(1, severity >= 3 ? 'C' : severity == 2 ? 'A' : 'N');
    code.append(std::to_string(number));
    return code;
}

MarkSizes markSizes(double h) {
    // Written as a negated comparison so that a NaN height also lands here. The fixed sizes are
    // those of h = 0.2 (1.3 * 0.2 = 0.26, 8 * 0.2 = 1.6), so nothing jumps at the limit.
    if (!(h >= 0.2)) return {0.26, 0.14, 1.6};
    return {1.3 * h, 0.7 * h, 8 * h};
}

// One greedy pass in list order. An anchor never moves as members join, so the order of the list
// shapes the groups: with a grouping of 1.6 and findings at x = 0, 1.5 and 3, the second joins the
// first, but the third opens its own group, being 3 away from the anchor.
std::vector<MarkGroup> groupFindings(const std::vector<CheckIssue>& list, int fromSeverity, double grouping) {
    std::vector<MarkGroup> groups;
    for (size_t i = 0; i < list.size(); ++i) {
        const CheckIssue& c = list[i];
        if (c.severity < fromSeverity || !c.placed || c.problem.rfind("Total:", 0) == 0) continue;
        MarkGroup* into = nullptr;
        // The first group within reach takes the finding, even when a later one is nearer.
        for (MarkGroup& g : groups)
            if (std::hypot(g.anchor.x - c.position.x, g.anchor.y - c.position.y) < grouping) {
                into = &g;
                break;
            }
        if (into) {
            into->members.push_back(i);
            // The group shows its worst member: this severity picks the symbol's shape and colour.
            into->severity = std::max(into->severity, c.severity);
        } else {
            groups.push_back({c.position, c.severity, {i}});
        }
    }
    return groups;
}

// An entity goes only when both its layer and its group match, so other content on the layer
// stays. drawVerifyMarks does not call this; without a call before it, the earlier marks remain
// beside the new ones.
void removeVerifyMarks(Document& doc) {
    std::vector<int32_t> own;
    for (const auto& [id, name] : doc.groups)
        if (name == kVerifyGroup) own.push_back(id);
    if (own.empty()) return;
    std::vector<int32_t> doomed;
    for (const Entity& e : doc.entities)
        if (e.layer == kVerifyLayer && std::find(own.begin(), own.end(), e.group) != own.end())
            doomed.push_back(e.id);
    std::sort(doomed.begin(), doomed.end());
    doc.eraseObjects(doomed);
}

namespace {

// Needs at least one member, which groupFindings guarantees. Up to four codes are written out and
// the rest counted: six members give four codes, then "+2". The category is the first member's,
// even when the others differ.
std::string labelOf(const std::vector<CheckIssue>& list, const MarkGroup& g) {
    auto code = [&](size_t i) { return findingCode(list[i].severity, i + 1); };
    const std::string& category = list[g.members.front()].category;
    std::string text = code(g.members.front());
    if (g.members.size() == 1) return text.append(" ").append(category);
    for (size_t k = 1; k < g.members.size() && k < 4; ++k) text.append(" ").append(code(g.members[k]));
    if (g.members.size() > 4) text.append(" +").append(std::to_string(g.members.size() - 4));
    return text.append("  ").append(category);
}

} // namespace

std::vector<PlacedOver> drawVerifyMarks(Document& doc, const std::vector<CheckIssue>& list, int fromSeverity) {
    const MarkSizes m = markSizes(doc.labelTextHeight());
    const double s = m.symbol, t = m.text;
    const std::vector<MarkGroup> groups = groupFindings(list, fromSeverity, m.grouping);
    // Leaves before the layer and the group are made, so a list with nothing to show does not
    // change the document.
    if (groups.empty()) return {};
    Box round;
    for (const MarkGroup& g : groups) round.add(g.anchor);
    // The labels keep off everything drawn where they go (drawnBoxes: lines in pieces of half a
    // label's height), besides the marks.
    DrawnQuery near;
    // The farthest ring sets a label 3 * 1.4 * s = 4.2 s from its anchor. The 5 s covers that, and
    // 40 t and 2 t leave room for the label's own width and height.
    near.area = {round.xmin - 5 * s - 40 * t, round.ymin - 5 * s - 2 * t, round.xmax + 5 * s + 40 * t,
                 round.ymax + 5 * s + 2 * t};
    near.piece = t / 2;
    FreePlaces occupied(drawnBoxes(doc, near));
    // Every symbol's square is taken before the first label is placed; otherwise an early label
    // could settle on the symbol of a later group.
    for (const MarkGroup& g : groups) occupied.take({g.anchor.x - s, g.anchor.y - s, g.anchor.x + s, g.anchor.y + s});
    doc.ensureLayer(kVerifyLayer, 1);
    // The lambda below sets layer and colour but no group, and removeVerifyMarks looks for both
    // layer and group, so marks have to be added while this scope lives.
    GroupScope scope(doc, doc.addGroup(kVerifyGroup, false));
    auto add = [&](Entity e, int colour) {
        e.layer = kVerifyLayer;
        e.color = colour;
        doc.addEntity(std::move(e));
    };
    for (const MarkGroup& g : groups) {
        const double x = g.anchor.x, y = g.anchor.y;
        const int colour = g.severity >= 3 ? 1 : g.severity == 2 ? 30 : 2;
        Entity symbol;
        symbol.type = EntPolyline;
        symbol.closed = true;
        symbol.lineweight = 30;
        if (g.severity >= 2) {
            // A triangle from severity 2 up, a diamond below it; both stay within the square of
            // half-side s taken above.
            symbol.vertices = {{x - s, y - 0.75 * s, 0}, {x + s, y - 0.75 * s, 0}, {x, y + 0.95 * s, 0}};
        } else {
            symbol.vertices = {{x + 0.8 * s, y, 0}, {x, y + 0.8 * s, 0}, {x - 0.8 * s, y, 0}, {x, y - 0.8 * s, 0}};
        }
        add(symbol, colour);
        Entity bang;
        bang.type = EntText;
        bang.text = "!";
        bang.height = 0.9 * s;
        bang.vertices = {{x, y - 0.1 * s, 0}};
        bang.style = 21;
        add(bang, colour);

        const std::string label = labelOf(list, g);
        const double w = textWidth(label, t);
        // Beside the mark on its eight sides, then twice and three times as far, with a leader.
        std::vector<Box> places;
        // Each offset leads to the label's lower left corner, hence the -w for places on the left
        // and the -t for those below. Nearer rings come first, eight places each, and the ring is
        // later worked out from that order.
        for (int r = 1; r <= 3; ++r) {
            const double d = r * 1.4 * s;
            const Vec2 offsets[8] = {{d, -t / 2},
                                     {-d - w, -t / 2},
                                     {-w / 2, d},
                                     {-w / 2, -d - t},
                                     {0.8 * d, 0.8 * d},
                                     {0.8 * d, -0.8 * d - t},
                                     {-0.8 * d - w, 0.8 * d},
                                     {-0.8 * d - w, -0.8 * d - t}};
            for (const Vec2& o : offsets) places.push_back({x + o.x, y + o.y, x + o.x + w, y + o.y + t});
        }
        // An index past the end falls back to the last of the 24 places, so a label is drawn even
        // when no place was found for it.
        const size_t chosen = std::min(occupied.place(label, places, 0), places.size() - 1);
        const double ox = places[chosen].xmin, oy = places[chosen].ymin;
        // Indices 0 to 7 are ring 1, 8 to 15 ring 2: index 10 gives 10 / 8 + 1 = 2.
        const int ring = int(chosen / 8) + 1;
        const double margin = 0.3 * t;
        Entity back;
        back.type = EntHatch;
        back.text = "SOLID";
        back.radius = 15; // transparency %
        back.loops = {{{ox - margin, oy - margin},
                       {ox + w + margin, oy - margin},
                       {ox + w + margin, oy + t + margin},
                       {ox - margin, oy + t + margin}}};
        add(back, 250);
        Entity text;
        text.type = EntText;
        text.text = label;
        text.height = t;
        text.vertices = {{ox, oy, 0}};
        text.style = 0;
        add(text, colour);
        if (ring >= 2) {
            // The leader meets the label at half its height, on the left edge when the label
            // starts at or right of the anchor, else on the right edge.
            const Vec2 e = ox >= x ? Vec2{ox, oy + t / 2} : Vec2{ox + w, oy + t / 2};
            const double dist = std::hypot(e.x - x, e.y - y);
            // The leader starts at distance s from the anchor: with s = 1 and its end at (3, 4)
            // from there, it starts at (0.6, 0.8). An end within s would turn it backwards, or
            // divide by zero at the anchor itself.
            if (dist > s) {
                Entity leader;
                leader.type = EntLine;
                leader.vertices = {{x + (e.x - x) * s / dist, y + (e.y - y) * s / dist, 0}, {e.x, e.y, 0}};
                add(leader, colour);
            }
        }
    }
    return occupied.over();
}

} // namespace kz
