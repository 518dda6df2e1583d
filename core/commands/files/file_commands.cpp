// The commands that move whole drawings and files in and out.
#include "core/commands/files/file_commands.h"

#include <iterator>
#include <string_view>

#include "core/commands/api/make_command.h"
#include "core/commands/api/step_machine.h"
#include "core/commands/files/file_names.h"
#include "core/document/editor/doc_tab.h"
#include "core/document/editor/editor.h"
#include "core/document/editor/editor_hooks.h"
#include "core/document/model/document.h"
#include "core/host/host.h"
#include "core/io/points/point_file.h"

namespace kz {

namespace {

// Each filter alternates a label with its patterns, split by "|", and ";" joins the patterns of
// one entry. The order matters where an entry is picked by number, as cFile does for EXPDXF.
constexpr const char* kOpenFilter =
    "Todos suportados|*.kzd;*.dxf;*.dwg;*.kml;*.kmz;*.shp;*.xml|Gardelmoran 3D (*.kzd)|*.kzd|DXF (*.dxf)|*.dxf|"
    "DWG (via ODA File Converter) (*.dwg)|*.dwg|Google Earth (*.kml;*.kmz)|*.kml;*.kmz|Shapefile (*.shp)|*.shp|"
    "LandXML (*.xml)|*.xml";
constexpr const char* kSaveFilter = "Gardelmoran 3D (*.kzd)|*.kzd|DXF R12 (*.dxf)|*.dxf";

// The two versions the DXF writer makes, in the order of the setting's values (0 R12, 1 R2000).
constexpr const char* kDxfExportFilter = "DXF R12 (*.dxf)|*.dxf|DXF R2000 (*.dxf)|*.dxf";

// An export in the version asked for, the setting left as it is for the next one.
void exportDxf(Editor& ed, const std::string& path, int32_t version) {
    // saveDrawing is given only a path, so the version reaches it through ed.dxfVersion, which is
    // set for this one call and then put back.
    const int32_t setting = ed.dxfVersion;
    ed.dxfVersion = version > 0 ? 1 : 0;
    // Only ".dxf" is kept, in any letter case: "planta.DXF" stays as it is, while "planta.kzd"
    // becomes "planta.kzd.dxf".
    ed.saveDrawing(withExtension(path, {".DXF"}, ".dxf"));
    ed.dxfVersion = setting;
}

void saveAsDrawing(Editor& ed, const std::string& path) {
    // Both extensions pass unchanged, so a path typed as "planta.dxf" keeps its ending; a bare
    // "planta" becomes "planta.kzd".
    ed.saveDrawing(withExtension(path, {".KZD", ".DXF"}, ".kzd"));
}

// The file commands of one path: the file dialog each asks with and what it does with the path.
struct FileCommandRow {
    std::string_view name;
    const char* title;
    const char* filter;
    // True asks with the save dialog, false with the open dialog, which takes no default
    // extension.
    bool save;
    const char* defaultExt; // of a save dialog
    // A plain function pointer: the lambdas in the table can capture nothing and get all they need
    // from the two parameters.
    void (*act)(Editor&, const std::string& path);
};

// SALVARCOMO has to stay the last row, because askPath falls back to the last one. Rows are handed
// out by pointer, which is sound because the array lives as long as the program.
const FileCommandRow kPathCommands[] = {
    {"ABRIR", "Abrir desenho", kOpenFilter, false, "", [](Editor& ed, const std::string& p) { ed.openDrawing(p); }},
    {"IMPDXF", "Importar DXF/DWG", "DXF / DWG (*.dxf;*.dwg)|*.dxf;*.dwg|DXF (*.dxf)|*.dxf|DWG (*.dwg)|*.dwg", false, "",
     [](Editor& ed, const std::string& p) { importDxfInto(ed, p); }},
    {"EXPDXF", "Exportar DXF", kDxfExportFilter, true, "dxf",
     [](Editor& ed, const std::string& p) { exportDxf(ed, p, ed.dxfVersion); }},
    {"EXPPONTOS", "Exportar pontos", "Texto (*.txt;*.csv)|*.txt;*.csv", true, "txt",
     [](Editor& ed, const std::string& p) {
         std::string error;
         if (writePointFile(p, ed.doc.points, error))
             ed.print(std::to_string(ed.doc.points.size()) + " pontos gravados (P;N;E;Z;D).");
         else ed.warn("Erro: " + error);
     }},
    {"SALVAR", "Salvar desenho", kSaveFilter, true, "kzd", saveAsDrawing},
    {"SALVARCOMO", "Salvar desenho", kSaveFilter, true, "kzd", saveAsDrawing},
};

// The match is exact, letter case included. Null means no row, and each caller must handle it:
// askPath substitutes the last row, runFileAction does nothing.
const FileCommandRow* pathCommand(std::string_view name) {
    for (const FileCommandRow& row : kPathCommands)
        if (row.name == name) return &row;
    return nullptr;
}

// The dialog of a file command; empty when cancelled. A name without a row saves the drawing.
std::string askPath(Host& host, const std::string& name) {
    const FileCommandRow& row = pathCommand(name) ? *pathCommand(name) : kPathCommands[std::size(kPathCommands) - 1];
    return row.save ? host.saveFileDialog(row.title, row.filter, row.defaultExt)
                    : host.openFileDialog(row.title, row.filter);
}

// The command table takes functions without parameters, so these wrappers bind the name. The text
// passed must match a name in kPathCommands, or the chosen path would reach no action.
std::unique_ptr<Command> cOpenFile() { return cFile("ABRIR"); }
std::unique_ptr<Command> cSave() { return cFile("SALVAR"); }
std::unique_ptr<Command> cSaveAs() { return cFile("SALVARCOMO"); }
std::unique_ptr<Command> cImportDxf() { return cFile("IMPDXF"); }
std::unique_ptr<Command> cExportDxf() { return cFile("EXPDXF"); }
std::unique_ptr<Command> cExportPoints() { return cFile("EXPPONTOS"); }

// One row per command of the family.
constexpr CommandRow kFileCommands[] = {
    {"NOVO", cNew},
    {"NOVAABA",
     [] {
         return cOneShot([](Editor& ed) {
             // The tab count tells whether newTab really added a tab; the message is printed only
             // if it grew.
             const size_t before = ed.tabStrip.tabs.size();
             ed.newTab();
             if (ed.tabStrip.tabs.size() > before) ed.print("Novo desenho: " + ed.tabTitle(ed.tabStrip.current) + ".");
         });
     }},
    {"FECHARABA", [] { return cOneShot([](Editor& ed) { editorHooks().closeTab(ed, ed.tabStrip.current, false); }); }},
    {"ABRIR", cOpenFile},
    {"SALVAR", cSave},
    {"SALVARCOMO", cSaveAs},
    {"IMPDXF", cImportDxf},
    {"EXPDXF", cExportDxf},
    {"EXPPONTOS", cExportPoints},
    {"IMPKML",
     [] { return cFileOp("Importar KML/KMZ", "Google Earth (*.kml;*.kmz)|*.kml;*.kmz", false, "", importKmlFile); }},
    {"IMPSHP", [] { return cFileOp("Importar shapefile", "Shapefile (*.shp)|*.shp", false, "", importShpFile); }},
    {"EXPKML",
     [] { return cFileOp("Exportar KML/KMZ", "KMZ (*.kmz)|*.kmz|KML (*.kml)|*.kml", true, "kmz", exportKmlFile); }},
    {"IMPLANDXML", [] { return cFileOp("Importar LandXML", "LandXML (*.xml)|*.xml", false, "", importLandXmlFile); }},
    {"EXPLANDXML", [] { return cFileOp("Exportar LandXML", "LandXML (*.xml)|*.xml", true, "xml", exportLandXmlFile); }},
    {"IMPESTILOS",
     [] { return cFileOp("Importar estilos", "Estilos Gardelmoran (*.kzs)|*.kzs", false, "", importStyles); }},
    {"EXPESTILOS",
     [] { return cFileOp("Exportar estilos", "Estilos Gardelmoran (*.kzs)|*.kzs", true, "kzs", exportStyles); }},
};

} // namespace

std::unique_ptr<Command> makeFileCommands(const std::string& name) { return buildFromTable(kFileCommands, name); }

std::unique_ptr<Command> cNew() {
    // This command has no steps, so its start does all the work and returns false on both paths. A
    // current tab not in use is kept and simply announced as the new drawing.
    auto w = std::make_unique<W>();
    w->onStart = [](Editor& ed) {
        if (ed.currentTabInUse()) {
            const size_t before = ed.tabStrip.tabs.size();
            ed.newTab();
            if (ed.tabStrip.tabs.size() == before) return false; // refused, and said why
        }
        ed.print("Novo desenho: " + ed.tabTitle(ed.tabStrip.current) + ".");
        return false;
    };
    return w;
}

// The start handler returns false when the command is done and true to go on to the typed path
// step. Both ways end in the same action for the name.
std::unique_ptr<Command> cFile(const std::string& name) {
    auto w = std::make_unique<W>();
    // A dialog only in interactive use: a script, a Lisp routine or a leading "-" gives the path
    // on the command line.
    w->onStart = [name](Editor& ed) {
        // A drawing that already has a path is written there at once, with no question, in scripts
        // too. SALVARCOMO does not match here and so still asks.
        if (name == "SALVAR" && !ed.doc.filePath.empty()) {
            ed.saveDrawing(ed.doc.filePath);
            return false;
        }
        if (!ed.dialogsAllowed()) return true;
        // EXPDXF bypasses askPath because its dialog must also report which filter was left
        // selected. The kind counts from 1 and the setting from 0: a setting of 1 opens with kind
        // 2, and kind 2 on return exports version 1.
        if (name == "EXPDXF") {
            // Both versions offered, the setting's selected; the one left selected is written.
            int kind = ed.dxfVersion > 0 ? 2 : 1;
            const std::string path = ed.host->saveFileDialogOfKind("Exportar DXF", kDxfExportFilter, "dxf", kind);
            if (!path.empty()) {
                exportDxf(ed, path, kind == 2 ? 1 : 0);
                return false;
            }
            // An empty path has two meanings. With file dialogs the user cancelled, and the
            // command ends; without them nothing was asked, so the path is requested as text.
            return !ed.host->hasFileDialogs();
        }
        const std::string path = askPath(*ed.host, name);
        if (!path.empty()) {
            runFileAction(ed, name, path);
            return false;
        }
        return !ed.host->hasFileDialogs();
    };
    w->addStep(
        kStepText, [] { return std::string("Caminho do arquivo"); },
        [name](Editor& ed, const Input& answer) {
            // An empty answer is dropped by runFileAction. A typed EXPDXF path goes through the
            // table row, so it uses the version currently set.
            if (answer.kind == kInputText) runFileAction(ed, name, answer.text);
            return kFinish;
        });
    return w;
}

std::unique_ptr<Command> cFileOp(std::string title, std::string filter, bool save, std::string defaultExt,
                                 std::function<void(Editor&, const std::string&)> action) {
    auto w = std::make_unique<W>();
    // The captures are copies because the command runs after cFileOp has returned and its
    // parameters are gone.
    w->onStart = [title, filter, save, defaultExt, action](Editor& ed) {
        // Having dialogs is tested before asking, so an empty path further down can be taken as a
        // cancel and ends the command without a typed prompt.
        if (!ed.dialogsAllowed() || !ed.host->hasFileDialogs()) return true;
        const std::string path =
            save ? ed.host->saveFileDialog(title, filter, defaultExt) : ed.host->openFileDialog(title, filter);
        if (!path.empty()) action(ed, path);
        return false;
    };
    w->addStep(
        kStepText, [title] { return title + " - caminho do arquivo"; },
        [action](Editor& ed, const Input& answer) {
            // The action is called directly, without runFileAction's check, so empty text has to
            // be stopped here.
            if (answer.kind == kInputText && !answer.text.empty()) action(ed, answer.text);
            return kFinish;
        });
    return w;
}

void runFileAction(Editor& ed, const std::string& name, const std::string& path) {
    if (path.empty()) return;
    if (const FileCommandRow* row = pathCommand(name)) row->act(ed, path);
}

} // namespace kz
