#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/document/model/drawn_footprint.h"
#include "core/geometry/base/vec.h"

// The pass that keeps the drawings made once from other objects honest (drawn_sources.h): each
// frame, once the surfaces, profiles and corridors have followed their sources, every recorded
// drawing whose sources changed is drawn again by the module that made it, when that module
// follows its drawings, or else left as it is and marked out of date, said once; one whose
// objects the user erased is forgotten.
namespace kz {

class Editor;
struct DrawnSourcesRecord;

// What a module's redraw of one drawing came to; NotCarried and Unknown say why in `why`.
enum class FollowResult { Drawn, NotCarried, Forgotten };
using DrawnFollower = FollowResult (*)(Editor& editor, const std::string& ownerKey, std::string& why);

// A module's static initialiser: the drawings whose owner keys begin with keyPrefix are drawn
// again by follow.
struct DrawnFollowerInstaller {
    DrawnFollowerInstaller(const char* keyPrefix, DrawnFollower follow);
};

// The pass; the number of drawings it drew again, forgot or marked.
int32_t followDrawnSources(Editor& editor);

// What the drawing code of a redraw gives back: the objects it drew, in drawing order, and where
// its parts begin (drawn_footprint.h).
struct DrawnObjects {
    std::vector<int32_t> ids;
    DrawnParts parts;
};
using DrawAt = std::function<bool(Vec2 base, DrawnObjects& drawn, std::string& why)>;

// The one way a drawing made from other objects is drawn again, by the refresh or by any command
// that redraws it: what the user did is read first, before anything is written (Forgotten when
// the user erased all of it, NotCarried when it cannot be carried: objects edited apart, the whole
// mirrored, or turned where `turnRefused` names why a turn cannot be), `draw` draws the drawing
// anew at the base where the user moved it and gives its objects (false: NotCarried, with its
// reason), what the user did is carried over to them, part by part (NotCarried when it cannot be,
// the fresh objects erased again), and the old objects are erased and the fresh ones recorded under
// the key. A surface of the fresh drawing that stands in for one of the old of its name keeps that
// one's id, so that what reads it by id follows it. `named`: the name of its source its layers and
// titles carry (carryUserWork), the one it was recorded with when the drawing was made.
FollowResult redrawKeepingUserWork(Editor& editor, const std::string& ownerKey, Vec2 base, const DrawAt& draw,
                                   std::string& why, std::string_view named = {}, const char* turnRefused = nullptr);
// The same after the caller read what the user did (readUserWork) before a build of its own
// began changing the drawing.
FollowResult redrawKeepingUserWork(Editor& editor, const std::string& ownerKey, const UserWork& work,
                                   const DrawAt& draw, std::string& why, std::string_view named = {},
                                   const char* turnRefused = nullptr);

// What a drawing reads, recorded under its key as its sources without keeping what it draws: for
// a drawing made before its reads were recorded (a drawing file of an older version), `draw`
// draws it once more, the reads are taken, and the drawing is put back as it was (through an undo
// snapshot: nothing else changes, no undo step is taken). Nothing is recorded when draw is false.
void recordReadsOfDrawing(Editor& editor, const std::string& ownerKey, const DrawnSourcesRecord& named,
                          const std::function<bool()>& draw);

// A module that follows its drawings in a pass of its own before this one (the profiles, the
// section sheets, the corridors, each of which reads what only it knows of the drawing) installs
// the prefix of their keys: the pass leaves them to it.
struct FollowedByOwnPass {
    explicit FollowedByOwnPass(const char* keyPrefix);
};

// Marks the drawing out of date and, the first time, says so with what it is, why and the command
// that draws it again (outOfDateMessage).
void sayOutOfDate(Editor& editor, const std::string& ownerKey, const std::string& what, const std::string& why,
                  const std::string& command);

} // namespace kz
