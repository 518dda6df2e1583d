#pragma once
#include <functional>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/commands/api/command.h"

namespace kz {

class Editor;

// NOVO: a new drawing, in a new tab only when the current one is in use.
std::unique_ptr<Command> cNew();
// ABRIR, SALVAR, SALVARCOMO, IMPDXF, EXPDXF and EXPPONTOS: the host's file dialog in interactive
// use, otherwise (scripts, Lisp, a leading "-", no host) the path typed at "Caminho do arquivo".
std::unique_ptr<Command> cFile(const std::string& name);
// A file import or export: the dialog (open or save by the flag) in interactive use, else the
// path typed at title + " - caminho do arquivo"; the chosen path goes to the action.
std::unique_ptr<Command> cFileOp(std::string title, std::string filter, bool save, std::string defaultExt,
                                 std::function<void(Editor&, const std::string&)> action);

// What each file command does with its path.
void runFileAction(Editor& editor, const std::string& name, const std::string& path);
// IMPDXF: merges a DXF (or a DWG through the host's converter) into the current drawing.
void importDxfInto(Editor& editor, const std::string& path);
// IMPESTILOS and EXPESTILOS.
void importStyles(Editor& editor, const std::string& path);
void exportStyles(Editor& editor, const std::string& path);
// IMPKML, IMPSHP, EXPKML, IMPLANDXML and EXPLANDXML (see exchange_commands.cpp).
void importKmlFile(Editor& editor, const std::string& path);
void importShpFile(Editor& editor, const std::string& path);
void exportKmlFile(Editor& editor, const std::string& path);
void importLandXmlFile(Editor& editor, const std::string& path);
void exportLandXmlFile(Editor& editor, const std::string& path);
// A surface's own export action: the host's save dialog, then that surface alone as LandXML.
void exportSurfaceLandXml(Editor& editor, int32_t surface);
// ", " + count + " forma(s) vazia(s) ignorada(s)": the empty shapes a shapefile reader skipped,
// as the summaries of IMPSHP and of opening a shapefile both say it; empty for none.
std::string emptyShapesText(int32_t count);
// What a reader skipped or changed: the first few as "Aviso: " lines, then how many more.
void printWarnings(Editor& editor, const std::vector<std::string>& warnings);

} // namespace kz
