#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "core/commands/api/command.h"

namespace kz {

class Editor;
struct Dialog;

// MEMORIAL: a pre-selected or picked closed polyline; with dialogs the memorial dialog opens,
// without them the PDF path is asked on the command line. Nothing for any other name.
std::unique_ptr<Command> makeMemorialTool(const std::string& name);

// The memorial dialog of the polyline ("Memorial descritivo", four tabs, 25 fields).
std::unique_ptr<Dialog> memorialDialog(Editor& editor, int32_t polygonId);
void openMemorialDialog(Editor& editor, int32_t polygonId);

// "Gerar": the answers stored in the memorial settings (numbers clamped while still doubles,
// texts as typed), the PDF path settled, and the memorial written.
void storeMemorialAnswers(int32_t polygonId, Editor& editor, const Dialog& dialog);

// The neighbours text the dialog starts from: kept when it has a line per side, else one line
// per side, each labelled "Vi-Vj: " unless it already holds a colon.
std::string preparedNeighbours(const std::string& neighbours, const std::vector<std::string>& vertexNames);

} // namespace kz
