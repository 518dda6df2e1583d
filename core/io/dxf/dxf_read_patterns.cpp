#include "core/io/dxf/dxf_read_patterns.h"

#include <cmath>
#include <set>

#include "core/document/model/document.h"
#include "core/document/model/hatch/pat_parse.h"
#include "core/document/model/hatch/pattern_library.h"
#include "core/document/text/text.h"
#include "core/io/dxf/dxf_read_blocks.h"

namespace kz {

namespace {

// Numbers a file writes with a few digits fewer than we do, and scaled by the hatch's own scale.
bool close(double a, double b) { return std::fabs(a - b) <= 1e-6 * std::max(std::fabs(a), std::fabs(b)) + 1e-12; }

double turn(double degrees) {
    const double t = std::fmod(degrees, 360.0);
    return t < 0 ? t + 360.0 : t;
}

bool sameAngle(double a, double b) {
    const double d = std::fabs(turn(a) - turn(b));
    return d <= 1e-7 || std::fabs(d - 360.0) <= 1e-7;
}

bool sameFamily(const PatLine& a, const PatLine& b) {
    if (!sameAngle(a.angle, b.angle) || a.dashes.size() != b.dashes.size()) return false;
    if (!close(a.originX, b.originX) || !close(a.originY, b.originY) || !close(a.deltaX, b.deltaX) ||
        !close(a.deltaY, b.deltaY))
        return false;
    for (size_t k = 0; k < a.dashes.size(); ++k)
        if (!close(a.dashes[k], b.dashes[k])) return false;
    return true;
}

void rename(std::vector<Entity>& list, const std::map<std::string, std::string>& names) {
    for (Entity& e : list) {
        if (e.type != EntHatch) continue;
        const auto it = names.find(e.text);
        if (it != names.end()) e.text = it->second;
    }
}

void noteNames(const std::vector<Entity>& list, std::set<std::string>& out) {
    for (const Entity& e : list)
        if (e.type == EntHatch) out.insert(upperAscii(e.text));
}

} // namespace

bool samePatternLines(const HatchPattern& a, const HatchPattern& b) {
    if (a.lines.size() != b.lines.size()) return false;
    for (size_t i = 0; i < a.lines.size(); ++i)
        if (!sameFamily(a.lines[i], b.lines[i])) return false;
    return true;
}

std::string DxfFilePatterns::add(const std::string& name, const std::string& patternText) {
    std::vector<HatchPattern> read;
    parsePat(patternText, read);
    if (read.empty()) return name;
    HatchPattern& p = read.front();
    std::vector<size_t>& same = byName_[name];
    for (size_t i : same)
        if (samePatternLines(defs_[i].lines, p)) return defs_[i].token;
    // A damaged file of endless variants of one name: the later ones share the last kept, so
    // that each hatch is compared with a bounded number of definitions.
    if (same.size() >= kMaxDefinitionsPerName) return defs_[same.back()].token;
    // A name no file holds (a control character), so that the hatches of each definition are
    // told apart until their final names are known.
    std::string token = name + '\x01' + std::to_string(defs_.size());
    same.push_back(defs_.size());
    defs_.push_back({name, std::move(p), token});
    return token;
}

void DxfFilePatterns::settle(Document& doc, std::vector<Entity>& entities, std::map<std::string, DxfBlock>& blocks) {
    if (defs_.empty()) return;
    // Names whose meaning in the drawing must not change: those the drawing's hatches use, and
    // those the file's hatches use without lines of their own.
    std::set<std::string> inUse;
    noteNames(doc.entities.items(), inUse);
    for (const BlockDef& b : doc.blocks) noteNames(b.entities, inUse);
    for (const auto& [name, plain] : plain_) inUse.insert(name);
    std::set<std::string> given;
    std::map<std::string, std::string> finalName;
    for (Definition& d : defs_) {
        for (size_t k = 1;; ++k) {
            const std::string candidate = k == 1 ? d.name : d.name + "_" + std::to_string(k);
            if (given.count(candidate) || !isRedefinablePattern(candidate)) continue;
            HatchPattern have;
            const HatchPattern* known = lookupPattern(&doc, candidate, have);
            if (known && samePatternLines(*known, d.lines)) {
                // The drawing (or the library) already draws this name with these lines.
                given.insert(candidate);
                finalName[d.token] = candidate;
                break;
            }
            const bool ownPattern = known == &have;
            if (ownPattern || inUse.count(candidate)) continue;
            d.lines.name = candidate;
            d.lines.description = "(do DXF)";
            setDrawingPattern(doc, d.lines);
            given.insert(candidate);
            finalName[d.token] = candidate;
            break;
        }
    }
    rename(entities, finalName);
    for (auto& [name, b] : blocks) rename(b.entities, finalName);
}

} // namespace kz
