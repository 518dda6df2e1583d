/*
 * Keeps drawings made from other objects in step with their sources. Static installers fill two
 * prefix lists, one of follow functions and one of keys left to other passes, and
 * followDrawnSources consults both by owner key. A follow function can hand its drawing code to
 * redrawKeepingUserWork, which draws new objects beside the old, carries the user's work over and
 * only then erases the old. recordReadsOfDrawing learns a drawing's reads from a trial draw that
 * it rolls back.
 */
#include "core/document/editor/drawn_followers.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "core/document/editor/editor.h"
#include "core/document/editor/undo_snapshot.h"
#include "core/document/model/document.h"
#include "core/document/model/drawn_footprint.h"
#include "core/document/model/drawn_sources.h"
#include "core/document/model/owned_objects.h"
#include "core/geometry/tin/surface.h"

namespace kz {

namespace {

struct Follower {
    std::string prefix;
    DrawnFollower follow = nullptr;
};

// Filled by the modules' static initialisers before main runs, as the editor hooks are.
std::vector<Follower>& followers() {
    // Built on the first call, so an installer in another source file can push here in whatever
    // order the static initialisers run.
    static std::vector<Follower> list;
    return list;
}

// The first installed prefix that matches wins: with "AB" installed before "ABC", the key "ABC:7"
// gets the follower of "AB". A key shorter than a prefix does not match it.
DrawnFollower followerOf(const std::string& key) {
    for (const Follower& f : followers())
        if (key.compare(0, f.prefix.size(), f.prefix) == 0) return f.follow;
    return nullptr;
}

std::vector<std::string>& ownPasses() {
    static std::vector<std::string> list;
    return list;
}

bool followedByOwnPass(const std::string& key) {
    for (const std::string& prefix : ownPasses())
        if (key.compare(0, prefix.size(), prefix) == 0) return true;
    return false;
}

// Its entities (a table's, by its group) or a surface it made (a table's record is its
// definition, no list of ids).
bool anyStanding(const Document& doc, const std::string& key) {
    if (!drawingObjectIds(doc, key).empty()) return true;
    if (isTableKey(key)) return false;
    for (int32_t id : ownedObjectIds(doc, key))
        if (doc.findSurface(id)) return true;
    return false;
}

} // namespace

DrawnFollowerInstaller::DrawnFollowerInstaller(const char* keyPrefix, DrawnFollower follow) {
    followers().push_back({keyPrefix, follow});
}

FollowedByOwnPass::FollowedByOwnPass(const char* keyPrefix) { ownPasses().push_back(keyPrefix); }

void recordReadsOfDrawing(Editor& e, const std::string& key, const DrawnSourcesRecord& named,
                          const std::function<bool()>& draw) {
    const UndoSnapshot before = makeUndoSnapshot(e, e.undoStack, e.redoStack);
    // What the drawing says is not said: it is not kept.
    const auto said = e.history;
    const auto marks = e.historyMarks;
    const int32_t firstId = e.doc.nextId;
    DrawnSources read;
    bool drew = false;
    {
        // The block limits the reading to draw alone; the reads have to be taken before it closes,
        // and the restore stays outside it.
        const SourceReading reading(e.doc);
        drew = draw();
        if (drew) read = reading.reads();
    }
    const UndoSnapshot drawn = makeUndoSnapshot(e, e.undoStack, e.redoStack);
    restoreSnapshotOver(e.doc, drawn, before);
    e.history = said;
    e.historyMarks = marks;
    // Recorded after the restore, which would otherwise take the new record away together with the
    // trial drawing.
    if (drew) recordSources(e.doc, key, named, std::move(read), firstId);
}

FollowResult redrawKeepingUserWork(Editor& e, const std::string& key, Vec2 base, const DrawAt& draw, std::string& why,
                                   std::string_view named, const char* turnRefused) {
    return redrawKeepingUserWork(e, key, readUserWork(std::as_const(e.doc), key, base), draw, why, named, turnRefused);
}

FollowResult redrawKeepingUserWork(Editor& e, const std::string& key, const UserWork& work, const DrawAt& draw,
                                   std::string& why, std::string_view named, const char* turnRefused) {
    if (!work.standing) return FollowResult::Forgotten;
    if (!work.carried) {
        why = work.why;
        return FollowResult::NotCarried;
    }
    if (work.turns() && turnRefused) {
        why = turnRefused;
        return FollowResult::NotCarried;
    }
    DrawnObjects fresh;
    if (!draw(work.base, fresh, why)) return FollowResult::NotCarried;
    std::vector<DrawnPlace> places;
    if (!carryUserWork(e.doc, work, fresh.ids, fresh.parts, places, named)) {
        why = kErasedFromChanged;
        return FollowResult::NotCarried;
    }
    std::vector<int32_t> old = ownedObjectIds(e.doc, key);
    // Sorted, so that the search below meets the lowest old id of a matching name first.
    std::sort(old.begin(), old.end());
    // A surface drawn anew stands in for the old one of its name: its id and its changes go on.
    std::vector<std::pair<int32_t, int32_t>> standIns; // fresh id, old id
    for (const DrawnPlace& p : places)
        if (Surface* made = p.id != 0 ? e.doc.findSurface(p.id) : nullptr)
            for (int32_t id : old)
                if (const Surface* was = std::as_const(e.doc).findSurface(id); was && was->name == made->name) {
                    // Has to come before the erase, while the old surface can still be read.
                    continueChangeCount(*made, *was);
                    standIns.emplace_back(p.id, id);
                    break;
                }
    e.doc.eraseObjects(old);
    // Ids change hands only after the erase, when the old holder is gone. If fresh 57 replaces old
    // 12, the surface and its place both become 12, so the list kept below names 12.
    for (const auto& [made, was] : standIns) {
        e.doc.findSurface(made)->id = was;
        for (DrawnPlace& p : places)
            if (p.id == made) p.id = was;
    }
    std::vector<int32_t> kept;
    // A place with id 0 has no object to own, yet recordDrawn still receives it among the places.
    for (const DrawnPlace& p : places)
        if (p.id != 0) kept.push_back(p.id);
    setOwnedObjectIds(e.doc, key, kept);
    recordDrawn(e.doc, key, places, work.base, work.scale, work.angle, &work);
    return FollowResult::Drawn;
}

void sayOutOfDate(Editor& e, const std::string& key, const std::string& what, const std::string& why,
                  const std::string& command) {
    if (markOutOfDate(e.doc, key, why, what, command)) e.warn(outOfDateMessage(what, why, command));
}

int32_t followDrawnSources(Editor& e) {
    int32_t count = 0;
    for (const std::string& key : recordedDrawings(e.doc)) {
        if (followedByOwnPass(key)) continue;
        DrawnSourcesRecord record;
        if (!readSources(e.doc, key, record)) continue;
        // A drawing the user erased whole is forgotten.
        const bool table = isTableKey(key);
        // A key that is no table and has no owned objects on record is not taken for erased.
        if ((table || hasOwnedObjects(e.doc, key)) && !anyStanding(e.doc, key)) {
            // The user erased the whole drawing: nothing is left to follow or to mark.
            forgetSources(e.doc, key);
            if (!table) setOwnedObjectIds(e.doc, key, {}); // a table's record is its definition
            ++count;
            continue;
        }
        // Comes after the erased test, so that a marked drawing is still forgotten once its
        // objects go; otherwise it is neither counted nor announced again.
        if (isOutOfDate(e.doc, key)) continue;
        std::string why;
        const SourcesState state = sourcesState(e.doc, key, &why);
        if (state == SourcesState::Current) continue;
        // Counted whatever the outcome: of three drawings, one current, one redrawn and one
        // marked, the pass returns 2.
        ++count;
        if (state == SourcesState::Changed)
            if (const DrawnFollower follow = followerOf(key)) {
                // Only NotCarried falls through to the marking, with the reason as the follower
                // left it; states other than Changed get there directly.
                const FollowResult result = follow(e, key, why);
                if (result != FollowResult::NotCarried) continue;
            }
        sayOutOfDate(e, key, record.what, why, record.command);
    }
    if (count > 0) e.markChanged(Change::Shown);
    return count;
}

} // namespace kz
