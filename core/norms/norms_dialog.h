#pragma once
#include <string>
#include <vector>

#include "core/document/records/norm_profile.h"

namespace kz {

class Editor;
struct Dialog;

// NORMAS: "Normas do projeto", five tabs and 42 fields over the drawing's norm profile, with
// the live result lines; OK applies it (one undo step) and, by "Ao confirmar", verifies the
// project or exports the profile.
void openNormsDialog(Editor& editor);

// The preset names and "Personalizado".
std::vector<std::string> normsModelChoices();
// Builds the dialog's 42 fields filled from the profile, with its result lines.
Dialog makeNormsDialog(const NormProfile& profile);
// Writes the profile into the profile fields (all but 2, 3, 4, 16 and 25).
void fillNormsDialog(Dialog& dialog, const NormProfile& profile);
// The profile the fields describe, from a copy of base: a number that does not read keeps the
// base value, the slope ratios read as scales ("1:1,5"), then the speed clamped to 20..150, the
// ratios to at least 0.1 and the unit weights to at least 1.
NormProfile readNormsDialog(const Dialog& dialog, const NormProfile& base);
// Rewrites the result lines (fields 16 and 25) from the fields.
void updateNormsResults(Dialog& dialog, const NormProfile& base);
// A field changed: a preset picked, a profile file chosen, a safety level or the soil changed;
// then the result lines.
void normsDialogChanged(const NormProfile& base, Editor& editor, Dialog& dialog, int field);
// OK: one undo step, the drawing's profile replaced by the fields', its name printed, then the
// action chosen in "Ao confirmar".
void applyNormsDialog(Editor& editor, const Dialog& dialog);

} // namespace kz
