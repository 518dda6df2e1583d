#pragma once
#include <memory>
#include <string>
#include <vector>

#include "core/commands/api/command.h"
#include "core/document/records/volume_row.h"

// Volume definitions of the drawing: the volumes tab's actions and CSV export, and the volume
// table (their computation, Editor::computeVolume, lies in the grading folder below). The
// headless pieces are here.
namespace kz {

class Editor;
struct Document;

// The definition "add" proposes: "Volume " + (count + 1), the first surface as base and the
// second as comparison; the level halfway between the first surface's lowest and highest
// vertex, to the nearest whole metre; the grid sqrt(A) / 250 of its box area A, at least 0.25.
// A first surface without vertices keeps level 0 and grid 1.
VolumeRow proposedVolumeRow(const Document& doc);

// The CSV text: the header and one line of eleven ";" fields per definition, every number with
// a decimal comma, line ends LF, no byte order mark. A text holding ';', '"', CR or LF is quoted
// (RFC 4180) and one starting with =, +, - or @ gets a leading apostrophe; other lines are
// written exactly as the plain format gives them.
std::string volumesCsvText(const std::vector<VolumeRow>& rows);

// The export button: asks the host for a file ("Exportar volumes (CSV)"), writes it and prints
// "Volumes exportados: " or "Erro ao gravar " with the path. Nothing when no file was chosen.
void exportVolumesCsvAsked(Editor& editor);

// The cells of the volume table: one row per definition and the TOTAL row, its figures with the
// decimal comma of RELVOLUMES' report (the CSV keeps its points).
std::vector<std::vector<std::string>> volumeTableRows(const std::vector<VolumeRow>& rows);

// TABVOLUME: refuses a drawing without definitions, then asks the upper-left corner.
std::unique_ptr<Command> volTableCmd();

} // namespace kz
