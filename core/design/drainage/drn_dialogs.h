#pragma once
#include <cstdint>
#include <vector>

namespace kz {

class Editor;
struct DrnReach;
struct DrnNodeChoice;
struct Dialog;

// The drainage dialogs, each posted to open once the command step is over. An offer returns false
// when there is no dialog to take it, and the command asks on the command line instead.

// DRENTRECHO's selection and the first selected reach's record.
bool offerReachDialog(Editor& editor, const std::vector<int32_t>& ids, const DrnReach& reach);
// DRENCAIXA's picked node and its settings.
bool offerNodeDialog(Editor& editor, const DrnNodeChoice& choice);
// DRENREDE's criteria.
bool offerNetworkDialog(Editor& editor);

// The reach dialog's fields read back (fallbacks for texts that are no numbers, dimensions held
// to their least values); vx is 0, the apply keeps an existing reach's own.
DrnReach drnReachFromDialog(const Dialog& dialog);
// A new section type chosen in the reach dialog resets the dimensions, the lining and n.
void drnReachDialogChanged(Dialog& dialog, int32_t field);
// The network dialog's OK: fields 1 to 16 over the stored criteria (a text that is no number
// keeps the stored value), field 17 the automatic sizing; clamped, checked, stored in one undo
// step and reported. False, after a message, when the criteria were refused.
bool saveDrainageCriteriaDialog(Editor& editor, const Dialog& dialog);

} // namespace kz
