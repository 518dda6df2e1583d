// The insert-block dialog: a block of the drawing (or a drawing file to import as one), the
// scales, rotation and explode option, and a preview of the chosen block. Its OK stores the
// insert settings and leaves the user at the command-line insertion's point prompt.
#include <memory>
#include <string>
#include <vector>

#include "core/commands/blocks/insert_settings.h"
#include "core/commands/api/dialog.h"
#include "core/commands/blocks/block_commands.h"
#include "core/commands/blocks/block_table.h"
#include "core/document/editor/editor.h"
#include "core/document/model/block_insert.h"
#include "core/document/model/document.h"
#include "core/document/text/number_text.h"
#include "core/document/text/typed_values.h"
#include "core/ui/theme/ui_theme.h"

namespace kz {
namespace {

enum InsertField : size_t { kBlock = 0, kScaleX, kScaleY, kRotation, kExplode, kFile };

const char* const kDrawingFilter = "Desenhos (*.kzd;*.dxf)|*.kzd;*.dxf|Todos (*.*)|*.*";

// A typed value, or the fallback when the text is no finite number.
double typedOr(const std::string& text, double fallback) {
    double v = 0;
    return parseNum(text, v) ? v : fallback;
}

void insertChosen(Editor& e, Dialog& d) {
    std::string name = d.fields[kBlock].value;
    const std::string& path = d.fields[kFile].value;
    if (!path.empty()) {
        name = insertFileAsBlock(e, path);
        if (name.empty()) return; // its failure is printed
    }
    if (!findBlock(e.doc, name)) {
        e.warn("Escolha um bloco.");
        return;
    }
    e.blockInsert->lastBlock = name;
    const double sx = typedOr(d.fields[kScaleX].value, 1);
    e.blockInsert->scaleX = sx == 0 ? 1 : sx;
    e.blockInsert->scaleY = typedOr(d.fields[kScaleY].value, 0); // its range takes none below 0
    e.blockInsert->rotation = typedOr(d.fields[kRotation].value, 0);
    e.blockInsert->explode = d.fields[kExplode].value == "1";
    e.runCommandWith("-INSERIR", {name}, false);
}

} // namespace

void Editor::openInsertDialog() {
    auto d = std::make_unique<Dialog>();
    d->title = "Inserir bloco";
    d->command = "INSERIR";
    d->width = 560;
    d->okLabel = "Inserir";
    d->subtitle = doc.blocks.empty()
        ? std::string("Nenhum bloco no desenho - crie com BLOCO ou importe um arquivo abaixo")
        : std::to_string(doc.blocks.size()) + " bloco(s) no desenho";
    std::vector<std::string> names;
    for (const BlockDef& b : doc.blocks) names.push_back(b.name);
    if (names.empty()) names.emplace_back("(nenhum)");
    const std::string current = findBlock(doc, blockInsert->lastBlock) ? blockInsert->lastBlock : names.front();
    DialogField block = choiceField("Bloco", names, current);
    block.raw = true; // block names are shown as they are
    d->fields.push_back(std::move(block));
    d->fields.push_back(numberField("Escala X", blockInsert->scaleX, 4, {}));
    d->fields.push_back(numberField("Escala Y (0 = igual a X)", blockInsert->scaleY, 4, {}).within(0, HUGE_VAL));
    d->fields.push_back(numberField("Rotacao (graus)", blockInsert->rotation, 2, {}));
    d->fields.push_back(checkField("Explodir ao inserir", blockInsert->explode));
    DialogField file = textField("Ou importar arquivo como bloco", "");
    file.kind = DialogField::kFile;
    file.options = {kDrawingFilter};
    d->fields.push_back(std::move(file));
    d->preview = [](Editor& e, Painter& p, Dialog& self, double x, double y, double w, double h) {
        drawBlockPreview(e, p, self.fields[kBlock].value, x, y, w, h, uiPalette().textSecondary);
    };
    d->onOk = [](Editor& e, Dialog& self) {
        if (self.fields.size() > kFile) insertChosen(e, self);
    };
    pushDialog(std::move(d));
}

} // namespace kz
