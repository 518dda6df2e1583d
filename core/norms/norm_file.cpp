// IMPORTARNORMA and EXPORTARNORMA: the drawing's norm profile from and to a ".kzn" file, the
// profile's own key=value text.
#include <cctype>

#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
#include "core/document/records/norm_text.h"
#include "core/io/files/atomic_write.h"

namespace kz {

namespace {

// Norm files are a few hundred bytes; anything much larger is not one.
constexpr size_t kMaxNormFile = 1 << 20;

bool endsInKzn(const std::string& path) {
    if (path.size() < 4) return false;
    std::string tail = path.substr(path.size() - 4);
    for (char& c : tail) c = char(std::toupper(static_cast<unsigned char>(c)));
    return tail == ".KZN";
}

} // namespace

bool Editor::importNormProfile(const std::string& path) {
    std::string text, error;
    NormProfile profile = doc.norm; // keys absent from the file keep the drawing's values
    if (!readWholeFile(path, text, error, kMaxNormFile) || !normFromText(text, profile)) {
        warn("Perfil de normas nao reconhecido: " + path);
        return false;
    }
    pushUndo();
    doc.norm = profile;
    markChanged();
    print("Perfil de normas importado: " + profile.nome + ".");
    return true;
}

bool Editor::exportNormProfile(const std::string& given) {
    const std::string path = endsInKzn(given) ? given : given + ".kzn";
    std::string error;
    if (!writeFileAtomically(path, normToText(doc.norm, '\n'), error)) {
        warn("Erro: " + error);
        return false;
    }
    print("Perfil de normas exportado: " + path);
    return true;
}

} // namespace kz
