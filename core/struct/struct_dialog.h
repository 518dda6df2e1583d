#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/document/records/struct_member.h"

namespace kz {

class Editor;
struct Dialog;

// "V", "P", "S", "L", "T" of the kind clamped to 0..4.
const char* structKindPrefix(int32_t kind);
// A new member of the kind with its starting values, named by its prefix and 1 + the members of
// that kind already in the list ("V3" after V1, P1, V2).
StructMember newStructMember(const std::vector<StructMember>& members, int32_t kind);

// The design form of a member: the beam and column form with its two tabs, or the foundation and
// slab form; "Calcular" has no callback here.
std::unique_ptr<Dialog> structForm(const StructMember& start);
// The member the form describes, read over a copy of the start member; unreadable numbers take
// their fallbacks, beam loads may come from q and the static scheme.
StructMember readStructForm(const Dialog& form, const StructMember& start);

// Opens the form on member `item` of the drawing, or for a new member of `kind` when item is no
// index of the list. "Calcular" designs it, stores it in one undo step (in place only when the
// list is as it was at opening; otherwise appended, and said so), prints its calculation and
// shows it marked on the "Estruturas" tab.
void openStructDialog(Editor& editor, int32_t kind, int32_t item);

} // namespace kz
