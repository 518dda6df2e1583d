#pragma once
#include <cstdint>
#include <vector>

namespace kz {

class Editor;
struct DrnReach;
struct DrnNodeChoice;

// The drainage dialogs, each posted to open once the command step is over. An offer returns false
// when there is no dialog to take it, and the command asks on the command line instead.

// DRENTRECHO's selection and the first selected reach's record.
bool offerReachDialog(Editor& editor, const std::vector<int32_t>& ids, const DrnReach& reach);
// DRENCAIXA's picked node and its settings.
bool offerNodeDialog(Editor& editor, const DrnNodeChoice& choice);
// DRENREDE's criteria.
bool offerNetworkDialog(Editor& editor);

} // namespace kz
