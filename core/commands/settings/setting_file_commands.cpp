// The commands that hand over to the dialogs, the 3D viewer, the norm profile and the imagery:
// NORMAS, VERIFICARPROJETO, IMPORTARNORMA, EXPORTARNORMA, VISUALIZADOR3D, MAPAFUNDO, ORTOFOTO and
// ORTOFOTOS; ESTILOCOTA, TIPOPONTO and EDITESTILO with the style dialogs.
#include <algorithm>

#include "core/commands/api/make_command.h"
#include "core/commands/api/step_machine.h"
#include "core/commands/api/typed_answer.h"
#include "core/imagery/base_map_settings.h"
#include "core/commands/settings/module_services.h"
#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
#include "core/document/text/text.h"
#include "core/geometry/tin/surface.h"
#include "core/host/host.h"

namespace kz {

namespace {

// The source index an answer names, or -1.
int32_t baseMapSourceOf(const Input& in) {
    // Input that is not text, such as Enter, stands for the default shown in the prompt.
    const std::string answer = in.kind == kInputText ? upperCopy(trim(in.text)) : std::string("OSM");
    for (int32_t i = 0; i < kBaseMapSourceCount; ++i) {
        const std::string keyword = baseMapKeyword(i);
        // A shortened keyword needs at least two letters, and the lowest index wins when several
        // keywords begin with it.
        if (answer == keyword || (answer.size() >= 2 && keyword.rfind(answer, 0) == 0)) return i;
    }
    // Taken apart from the other numbers, because the range test at the end starts at 1.
    if (answer == "0") return 0;
    int64_t value = 0;
    size_t digits = 0;
    // The cap of 1000 keeps a long row of digits from overflowing and still fails the range test.
    for (; digits < answer.size() && answer[digits] >= '0' && answer[digits] <= '9'; ++digits)
        value = std::min<int64_t>(value * 10 + (answer[digits] - '0'), 1000);
    // Only the leading digits count: "7x" gives 7, "12" and "x7" give -1.
    return digits > 0 && value >= 1 && value <= 9 ? int32_t(value) : -1;
}

std::unique_ptr<Command> cBaseMap() {
    auto c = std::make_unique<W>();
    c->onStart = [](Editor& editor) {
        // True goes on to the typed step; false ends the command, since the dialog does the rest.
        if (!editor.dialogsAllowed()) return true;
        openBaseMapDialog(editor);
        return false;
    };
    c->addStep(
        kStepNumber,
        [] { return std::string("Fonte [Nenhum/Osm/Esri/Topo/Google/Hibrido/Gmapa/Bing/Azure/Url] <Osm>"); },
        [](Editor& editor, const Input& in) {
            const int32_t source = baseMapSourceOf(in);
            if (source < 0) {
                editor.warn("Fonte desconhecida.");
                // Asks again. Nothing has been changed yet and no undo state pushed.
                return kStay;
            }
            // The stored settings are read first so that writing the new source keeps the opacity.
            BaseMapSettings settings = readBaseMapSettings(editor.doc);
            editor.pushUndo();
            settings.source = source;
            writeBaseMapSettings(editor.doc, settings);
            editor.markChanged();
            editor.print("Mapa de fundo: " + baseMapSourceName(source) + ".");
            // Only a warning: the source is already stored, and the zone can be set afterwards.
            if (source != 0 && editor.doc.utmZone <= 0) editor.warn("Defina o fuso UTM do desenho (comando UTM).");
            return kFinish;
        });
    return c;
}

// Removes one pair of enclosing quotes. The length test keeps a lone quote from being taken for
// both ends.
std::string unquoted(std::string path) {
    if (path.size() > 1 && path.front() == '"' && path.back() == '"') path = path.substr(1, path.size() - 2);
    return path;
}

std::unique_ptr<Command> cOrthophoto() {
    auto c = std::make_unique<W>();
    c->onStart = [](Editor& editor) {
        // The path is typed when dialogs are not allowed, or when the host has no file dialogs.
        if (!editor.dialogsAllowed() || !editor.host->hasFileDialogs()) return true;
        const std::string path = editor.host->openFileDialog(
            "Inserir ortofoto georreferenciada",
            "Imagens georreferenciadas (*.tif;*.tiff;*.jpg;*.jpeg;*.png)|*.tif;*.tiff;*.jpg;*.jpeg;*.png|Todos "
            "(*.*)|*.*");
        // A cancelled dialog gives an empty path and ends the command without asking for one.
        if (!path.empty()) insertOrthophoto(editor, path);
        return false;
    };
    c->addStep(
        kStepText, [] { return std::string("Arquivo da ortofoto (GeoTIFF ou JPG/PNG com .jgw/.pgw/.tfw)"); },
        [](Editor& editor, const Input& in) {
            if (typedText(in)) insertOrthophoto(editor, unquoted(in.text));
            return kFinish;
        });
    return c;
}

// One command for both directions: import chooses the file dialog and the action, while the typed
// step is shared.
std::unique_ptr<Command> cNormFile(bool import) {
    auto c = std::make_unique<W>();
    // Copied into both callbacks below, which run after this function has returned.
    auto apply = [import](Editor& editor, const std::string& path) {
        if (import) editor.importNormProfile(path);
        else editor.exportNormProfile(path);
    };
    c->onStart = [import, apply](Editor& editor) {
        // From a script or a routine the path is typed.
        if (!editor.dialogsAllowed()) return true;
        const std::string path = import
            ? editor.host->openFileDialog("Importar perfil de normas", "Perfil de normas (*.kzn)|*.kzn|Todos (*.*)|*.*")
            : editor.host->saveFileDialog("Exportar perfil de normas", "Perfil de normas (*.kzn)|*.kzn", "kzn");
        if (!path.empty()) {
            apply(editor, path);
            return false;
        }
        // An empty path has two causes. If the host has file dialogs the user cancelled, and the
        // command ends; if it has none, the path is asked for on the command line.
        return !editor.host->hasFileDialogs();
    };
    c->addStep(
        kStepText, [] { return std::string("Caminho do arquivo .kzn"); },
        [apply](Editor& editor, const Input& in) {
            // Trimmed before the quotes are removed, since unquoted looks only at the first and
            // last characters. A blank answer finishes without doing anything.
            if (in.kind == kInputText && !trim(in.text).empty()) apply(editor, unquoted(trim(in.text)));
            return kFinish;
        });
    return c;
}

// A copy in ascending order of id, which does not follow later changes of the selection.
std::vector<int32_t> selectedIds(const Editor& editor) {
    return std::vector<int32_t>(editor.selection.begin(), editor.selection.end());
}

std::unique_ptr<Command> cViewer3d() {
    auto c = std::make_unique<W>();
    c->onStart = [](Editor& editor) {
        // With objects already selected the viewer opens at once and the step is never asked.
        if (editor.selection.empty()) return true;
        openViewer3d(editor, selectedIds(editor));
        return false;
    };
    c->addStep(
        kStepSelect, [] { return std::string("Selecione os objetos para ver em 3D (Enter = desenho inteiro)"); },
        [](Editor& editor, const Input& in) {
            // Other input keeps the step open, so that objects can be picked until Enter is
            // pressed.
            if (in.kind != kInputEnter && in.kind != kInputSelectEnter) return kStay;
            // If nothing was picked the list is empty, which openViewer3d takes as the whole
            // drawing.
            openViewer3d(editor, selectedIds(editor));
            return kFinish;
        });
    return c;
}

constexpr CommandRow kSettingFileCommands[] = {
    {"NORMAS", cDialogOnly},
    {"VERIFICARPROJETO", [] { return cOneShot([](Editor& e) { e.verifyProjectCommand(); }); }},
    {"IMPORTARNORMA", [] { return cNormFile(true); }},
    {"EXPORTARNORMA", [] { return cNormFile(false); }},
    {"VISUALIZADOR3D", [] { return cViewer3d(); }},
    {"MAPAFUNDO", [] { return cBaseMap(); }},
    {"ORTOFOTO", [] { return cOrthophoto(); }},
    {"ORTOFOTOS", [] { return cOneShot(openOrthoManager); }},
};

// A table of its own because makeStyleDialogCommands searches only these rows.
constexpr CommandRow kStyleDialogCommands[] = {
    {"ESTILOCOTA", cDialogOnly},
    {"TIPOPONTO", cDialogOnly},
};

} // namespace

std::unique_ptr<Command> makeSettingFileCommands(const std::string& name) {
    return buildFromTable(kSettingFileCommands, name);
}

std::unique_ptr<Command> makeStyleDialogCommands(const std::string& name) {
    return buildFromTable(kStyleDialogCommands, name);
}

} // namespace kz
