#pragma once
#include <string>

#include "core/commands/api/dialog.h"

namespace kz {

// The first field of the dialog with exactly this label; null when there is none.
DialogField* fieldLabelled(Dialog& dialog, const std::string& label);
// Its value; empty when there is no such field.
std::string valueLabelled(const Dialog& dialog, const std::string& label);

} // namespace kz
