/*
 * Builds an index from names to the drawing's points in one pass, then answers lookups without
 * scanning the drawing again. Two maps, one for names from file records and one for numbers and
 * descriptions, hold only the ends of chains threaded through one shared entry array. Lookups walk
 * the recorded chain before the other, so both keep drawing order. Entries point into doc.points,
 * so the index holds only while that vector is neither resized nor reordered.
 */
#include "core/survey/commands/point_names.h"

#include "core/document/model/point_source.h"

namespace kz::survey {

namespace {

// Blank text gives an empty name, which the index skips; " 5 poste" gives "5" (a = 1, b = 2).
std::string firstWord(const std::string& text) {
    const size_t a = text.find_first_not_of(" \t\r\n");
    if (a == std::string::npos) return {};
    const size_t b = text.find_first_of(" \t\r\n", a);
    return text.substr(a, b == std::string::npos ? std::string::npos : b - a);
}

} // namespace

DrawingNames::DrawingNames(const Document& doc, DescriptionName rule, const std::vector<bool>* leaveOut) {
    std::vector<const std::string*> otherOrder;
    // A point adds two entries at most, its number and its description.
    entries_.reserve(doc.points.size() * 2);
    const auto answer = [this](std::unordered_map<std::string, Chain>& names,
                               std::vector<const std::string*>& order, std::string name, const CogoPoint& p) {
        if (name.empty()) return;
        auto [at, fresh] = names.try_emplace(std::move(name));
        Chain& chain = at->second;
        // The key's address stays valid when the map rehashes, so the order lists can point at it.
        if (fresh) order.push_back(&at->first);
        else if (entries_[size_t(chain.last)].point == &p) return; // its number and description alike
        const int32_t entry = int32_t(entries_.size());
        entries_.push_back({&p, -1});
        // Links are indexes, not pointers, so they survive growth of the array. If entries 0 and 2
        // share a name, entry 0 gets next = 2 and the chain's last becomes 2.
        if (chain.last >= 0) entries_[size_t(chain.last)].next = entry;
        else chain.first = entry;
        chain.last = entry;
    };
    for (size_t i = 0; i < doc.points.size(); ++i) {
        // Points past the end of a shorter leaveOut are kept.
        if (leaveOut && i < leaveOut->size() && (*leaveOut)[i]) continue;
        const CogoPoint& p = doc.points[i];
        const std::string description = rule == DescriptionName::Whole ? p.description : firstWord(p.description);
        if (sourceOf(doc, p)) {
            std::string name = recordName(doc, p);
            if (!name.empty()) {
                answer(recorded_, order_, std::move(name), p);
                continue;
            }
            // A record without a name (a point file's line whose name is no number, "M1" or
            // "RN-02", or that has none) gave the point a free number, never its name: the point
            // answers to the description the file gave it alone.
            answer(other_, otherOrder, description, p);
            continue;
        }
        answer(other_, otherOrder, std::to_string(p.number), p);
        answer(other_, otherOrder, description, p);
    }
    // Merged only after the loop, since a later point's record may give a name already met as a
    // number or description.
    for (const std::string* name : otherOrder)
        if (!recorded_.count(*name)) order_.push_back(name);
}

const CogoPoint* DrawingNames::first(const std::string& name) const {
    auto at = recorded_.find(name);
    if (at == recorded_.end() && (at = other_.find(name)) == other_.end()) return nullptr;
    return entries_[size_t(at->second.first)].point;
}

std::vector<const CogoPoint*> DrawingNames::named(const std::string& name) const {
    std::vector<const CogoPoint*> points;
    for (const auto* names : {&recorded_, &other_}) {
        const auto at = names->find(name);
        if (at == names->end()) continue;
        for (int32_t e = at->second.first; e >= 0; e = entries_[size_t(e)].next)
            points.push_back(entries_[size_t(e)].point);
    }
    return points;
}

bool DrawingNames::byRecord(const Document& doc, const CogoPoint& point, const std::string& name) {
    return sourceOf(doc, point) && !name.empty() && recordName(doc, point) == name;
}

} // namespace kz::survey
