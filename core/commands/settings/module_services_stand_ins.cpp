// The dialogs, the norm checks and the orthophoto loader in their least form: each
// goes when its part brings the real one, and until then says plainly that it is not there yet,
// so that a command or a button that leads to it never seems to do nothing. The norm profile
// file is real: it is the profile's own key=value text.
#include <filesystem>
#include <fstream>
#include <iterator>

#include "core/commands/settings/module_services.h"
#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
#include "core/document/records/norm_text.h"
#include "core/io/files/utf8_path.h"

namespace kz {

namespace {

// Norm files are a few hundred bytes; anything much larger is not one.
constexpr std::streamsize kMaxNormFile = 1 << 20;

} // namespace

void openBaseMapDialog(Editor& editor) { editor.print("Mapa de fundo ainda nao disponivel nesta versao."); }
void openOrthoManager(Editor& editor) { editor.print("Gerenciador de ortofotos ainda nao disponivel nesta versao."); }
void insertOrthophoto(Editor& editor, const std::string& path) {
    editor.print("Erro: " + path + ": leitura de ortofotos indisponivel nesta versao.");
}
void openNormsDialog(Editor& editor) { editor.print("Perfil de normas ainda nao disponivel nesta versao."); }
void openUtmDialog(Editor& editor) { editor.openUtmDialog(); }
void openDimStyleDialog(Editor& editor, const std::string& /*style*/) {
    editor.print("Estilos de cota ainda nao disponiveis nesta versao.");
}
void openPointTypeDialog(Editor& editor) { editor.openPointTypeDialog(); }
void openStyleEditor(Editor& editor, const std::string& style, bool isNew) { editor.openStyleEditor(style, isNew); }

bool importNormProfile(Editor& editor, const std::string& path) {
    std::ifstream in;
    if (!openForReading(path, in)) {
        editor.print("Erro: nao foi possivel abrir " + path);
        return false;
    }
    std::string text;
    char buffer[4096];
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
        text.append(buffer, size_t(in.gcount()));
        if (std::streamsize(text.size()) > kMaxNormFile) {
            editor.print("Erro: " + path + " nao e um perfil de normas.");
            return false;
        }
    }
    NormProfile profile = editor.doc.norm;
    if (!normFromText(text, profile)) {
        editor.print("Erro: " + path + " nao e um perfil de normas.");
        return false;
    }
    editor.pushUndo();
    editor.doc.norm = profile;
    editor.markChanged();
    editor.print("Perfil de normas importado: " + path);
    return true;
}

bool exportNormProfile(Editor& editor, const std::string& path) {
    std::ofstream out;
    const bool opened = openForWriting(path, out);
    const std::string text = normToText(editor.doc.norm, '\n');
    if (!opened || !out.write(text.data(), std::streamsize(text.size()))) {
        editor.print("Erro: nao foi possivel gravar " + path);
        return false;
    }
    editor.print("Perfil de normas exportado: " + path);
    return true;
}

} // namespace kz
