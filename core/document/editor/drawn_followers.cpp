#include "core/document/editor/drawn_followers.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
#include "core/document/model/drawn_footprint.h"
#include "core/document/model/drawn_sources.h"
#include "core/document/model/owned_objects.h"

namespace kz {

namespace {

struct Follower {
    std::string prefix;
    DrawnFollower follow = nullptr;
};

// Filled by the modules' static initialisers before main runs, as the editor hooks are.
std::vector<Follower>& followers() {
    static std::vector<Follower> list;
    return list;
}

DrawnFollower followerOf(const std::string& key) {
    for (const Follower& f : followers())
        if (key.compare(0, f.prefix.size(), f.prefix) == 0) return f.follow;
    return nullptr;
}

bool anyStanding(const Document& doc, const std::string& key) { return !drawingObjectIds(doc, key).empty(); }

} // namespace

DrawnFollowerInstaller::DrawnFollowerInstaller(const char* keyPrefix, DrawnFollower follow) {
    followers().push_back({keyPrefix, follow});
}

FollowResult redrawKeepingUserWork(Editor& e, const std::string& key, Vec2 base,
                                   const std::function<bool(Vec2, std::vector<int32_t>&, std::string&)>& draw,
                                   std::string& why, std::string_view named) {
    const UserWork work = readUserWork(std::as_const(e.doc), key, base);
    if (!work.standing) return FollowResult::Forgotten;
    if (!work.carried) {
        why = work.why;
        return FollowResult::NotCarried;
    }
    std::vector<int32_t> fresh;
    if (!draw(work.base, fresh, why)) return FollowResult::NotCarried;
    std::vector<DrawnPlace> places;
    if (!carryUserWork(e.doc, work, fresh, places, named)) {
        why = kErasedFromChanged;
        return FollowResult::NotCarried;
    }
    std::vector<int32_t> old = ownedObjectIds(e.doc, key);
    std::sort(old.begin(), old.end());
    e.doc.eraseObjects(old);
    std::vector<int32_t> kept;
    for (const DrawnPlace& p : places)
        if (p.id != 0) kept.push_back(p.id);
    setOwnedObjectIds(e.doc, key, kept);
    recordDrawn(e.doc, key, places, work.base, work.scale, work.angle);
    return FollowResult::Drawn;
}

int32_t followDrawnSources(Editor& e) {
    int32_t count = 0;
    for (const std::string& key : recordedDrawings(e.doc)) {
        DrawnSourcesRecord record;
        if (!readSources(e.doc, key, record)) continue;
        // A drawing of objects (not a surface) the user erased whole is forgotten.
        const bool table = isTableKey(key);
        if ((table || hasOwnedObjects(e.doc, key)) && !anyStanding(e.doc, key)) {
            // The user erased the whole drawing: nothing is left to follow or to mark.
            forgetSources(e.doc, key);
            if (!table) setOwnedObjectIds(e.doc, key, {}); // a table's record is its definition
            ++count;
            continue;
        }
        if (isOutOfDate(e.doc, key)) continue;
        std::string why;
        const SourcesState state = sourcesState(e.doc, key, &why);
        if (state == SourcesState::Current) continue;
        ++count;
        if (state == SourcesState::Changed)
            if (const DrawnFollower follow = followerOf(key)) {
                const FollowResult result = follow(e, key, why);
                if (result != FollowResult::NotCarried) continue;
            }
        if (markOutOfDate(e.doc, key, why, record.what, record.command)) e.print(outOfDateMessage(record.what, why, record.command));
    }
    if (count > 0) e.markChanged(Change::Shown);
    return count;
}

} // namespace kz
