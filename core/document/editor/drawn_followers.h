#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/geometry/base/vec.h"

// The pass that keeps the drawings made once from other objects honest (drawn_sources.h): each
// frame, once the surfaces, profiles and corridors have followed their sources, every recorded
// drawing whose sources changed is drawn again by the module that made it, when that module
// follows its drawings, or else left as it is and marked out of date, said once; one whose
// objects the user erased is forgotten.
namespace kz {

class Editor;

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

// The steps a follower takes around its own drawing of the objects recorded under ownerKey: what
// the user did is read (Forgotten when the user erased all of it, NotCarried when it cannot be
// carried), `draw` draws the drawing anew at the base where the user moved it and gives its
// objects in drawing order (false: NotCarried, with its reason), what the user did is carried over
// to them (NotCarried when it cannot be, the fresh objects erased again), and the old objects are
// erased and the fresh ones recorded under the key. `named`: the name of its source its layers
// and titles carry (carryUserWork), the one it was recorded with when the drawing was made.
FollowResult redrawKeepingUserWork(Editor& editor, const std::string& ownerKey, Vec2 base,
                                   const std::function<bool(Vec2, std::vector<int32_t>&, std::string&)>& draw,
                                   std::string& why, std::string_view named = {});

} // namespace kz
