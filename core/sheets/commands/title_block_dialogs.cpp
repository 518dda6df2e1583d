// The title-block form (the standard frame, a company template from a file or a block of the
// drawing, or no frame) and the paper-texts form, which edits every caption of a sheet's frame.
#include "core/sheets/commands/title_block_dialogs.h"

#include <algorithm>
#include <set>
#include <tuple>

#include "core/commands/api/dialog.h"
#include "core/commands/api/make_command.h"
#include "core/document/editor/editor.h"
#include "core/document/model/block_insert.h"
#include "core/document/model/document.h"

namespace kz {

namespace {

// The order is a contract: applyTitleBlockDialog switches on the position chosen here, and
// openTitleBlockDialog refers to entries 0 and 1.
const char* const kOrigins[] = {"Modelo pronto do programa (moldura, legenda, notas e carimbo em branco)",
                                "Arquivo DXF / DWG / KZD (folha da empresa)", "Bloco do desenho"};
// Fills the block list when the drawing has no blocks. No block is found under it, so choosing it
// ends in the warning of applyTitleBlockDialog.
constexpr const char* kNoBlock = "(nenhum bloco no desenho)";

// The sheet on show, else the last one shown. The result may point at no sheet, so callers test it
// with validSheet.
int32_t frameSheet(const Editor& ed) {
    return ed.paperSpace.currentSheet >= 0 ? ed.paperSpace.currentSheet : ed.paperSpace.lastSheet;
}

bool validSheet(const Editor& ed, int32_t s) { return s >= 0 && size_t(s) < ed.doc.sheets.size(); }

// a before b: more than 2 mm higher, or within 2 mm and further left.
bool comesBefore(const PaperText& a, const PaperText& b) {
    // Texts at heights 100 and 97 are ordered by height; at 100 and 99 they count as one line and
    // x decides.
    if (a.at.y - b.at.y > 2) return true;
    if (b.at.y - a.at.y > 2) return false;
    return a.at.x < b.at.x;
}

int32_t breaksIn(const std::string& s) { return int32_t(std::count(s.begin(), s.end(), '\n')); }

} // namespace

// Factor by which a text with n line breaks is made smaller: 1 for none, 1.64 / 2.5 = 0.656 for
// one, 1.64 / 4 = 0.41 for two. The formula does not give 1 at n = 0, hence the separate case.
double lineBreakHeightFactor(int32_t n) { return n <= 0 ? 1 : 1.64 / (1 + 1.5 * n); }

// Lists the editable texts in reading order. Each entry holds indexes, not pointers: block is -1
// for a loose text of the sheet, else the block's position in doc.blocks, and entity is the
// position within that list. The indexes hold only until something is inserted or erased there.
std::vector<PaperText> paperTexts(const Document& doc, const Sheet& sheet) {
    std::vector<PaperText> found;
    for (size_t i = 0; i < sheet.paperEntities.size(); ++i) {
        const Entity& e = sheet.paperEntities[i];
        if (e.type == EntText && !e.text.empty() && !e.vertices.empty())
            found.push_back({-1, int32_t(i), e.vertices[0].xy(), ""});
    }
    // A block inserted twice is listed once, placed by its first insert: both inserts show the
    // same block entities, and two fields for one text would compete.
    std::set<std::string> met;
    for (const Entity& ins : sheet.paperEntities) {
        if (ins.type != EntInsert || ins.vertices.empty() || !met.insert(ins.text).second) continue;
        // An insert at (10, 20) with scale 2 and a block base of (0, 0) puts a block text from (5,
        // 3) at (20, 26).
        const double sx = ins.height, sy = ins.angle1 == 0 ? ins.height : ins.angle1;
        for (size_t b = 0; b < doc.blocks.size(); ++b) {
            const BlockDef& def = doc.blocks[b];
            if (def.name != ins.text) continue;
            for (size_t k = 0; k < def.entities.size(); ++k) {
                const Entity& t = def.entities[k];
                if (t.type != EntText || t.text.empty() || t.vertices.empty()) continue;
                const Vec2 p{ins.vertices[0].x + sx * (t.vertices[0].x - def.base.x),
                             ins.vertices[0].y + sy * (t.vertices[0].y - def.base.y)};
                found.push_back({int32_t(b), int32_t(k), p, " [bloco " + def.name + "]"});
            }
        }
    }
    // Inserted one by one before the first listed text it comes before: the comparison is not a
    // strict weak ordering (texts within 2 mm chain), which std::sort may not be given.
    std::vector<PaperText> ordered;
    for (PaperText& t : found) {
        auto at = std::find_if(ordered.begin(), ordered.end(), [&t](const PaperText& o) { return comesBefore(t, o); });
        ordered.insert(at, std::move(t));
    }
    // Cut after ordering, so the entries that come first in reading order are kept.
    if (ordered.size() > 120) ordered.resize(120);
    return ordered;
}

void Editor::openTitleBlockDialog() {
    const int32_t sheet = frameSheet(*this);
    if (!validSheet(*this, sheet)) {
        print("Crie ou abra uma folha primeiro (FOLHA).");
        return;
    }
    auto d = std::make_unique<Dialog>();
    d->title = "Carimbo / folha pronta";
    d->command = "FOLHA";
    d->width = 640;
    d->subtitle = "A moldura entra como BLOCO (editavel com EDITARBLOCO) e as legendas ficam editaveis em FOLHATEXTOS.";
    d->okLabel = "Inserir";
    const std::vector<std::string> origins(std::begin(kOrigins), std::end(kOrigins));
    // A sheet with nothing on its paper is offered the standard frame, any other the file import.
    // From here on the order of the fields matters: onChange and applyTitleBlockDialog read them
    // by position, 0 origin, 1 file, 2 block, 3 layout windows, 4 removal.
    d->fields.push_back(
        choiceField("Origem", origins, origins[doc.sheets[size_t(sheet)].paperEntities.empty() ? 0 : 1]));
    DialogField file = textField("Arquivo (DXF, DWG ou KZD)", "");
    file.kind = DialogField::kFile;
    file.options = {"Desenhos (*.dxf;*.dwg;*.kzd)|*.dxf;*.dwg;*.kzd|Todos (*.*)|*.*"};
    d->fields.push_back(file);
    std::vector<std::string> blocks;
    for (const BlockDef& b : doc.blocks) blocks.push_back(b.name);
    if (blocks.empty()) blocks.push_back(kNoBlock);
    d->fields.push_back(choiceField("Bloco do desenho", blocks, blocks[0]));
    d->fields.push_back(
        checkField("Janelas do layout viram vistas da folha (cada janela guarda a sua escala e area)", true));
    d->fields.push_back(checkField("Remover o carimbo/bloco atual da folha", false));
    d->fields.push_back(
        infoField("Dica", "Folha inteira (A0-A4) assume o formato; carimbo menor vai ao canto inferior direito."));
    // Picking a file also switches the origin to the file import, so the choice is not ignored on
    // OK.
    d->onChange = [](Editor&, Dialog& dlg, int field) {
        if (field == 1 && !dlg.fields[1].value.empty()) dlg.fields[0].value = kOrigins[1];
    };
    // Only the sheet's index is captured, since a pointer into doc.sheets could go stale while the
    // dialog is open.
    d->onOk = [sheet](Editor& ed, Dialog& dlg) { applyTitleBlockDialog(ed, dlg, sheet); };
    pushDialog(std::move(d));
}

void applyTitleBlockDialog(Editor& ed, const Dialog& d, int32_t sheet) {
    if (d.fields.size() < 5) return;
    // Removal outranks the other fields: when it is ticked nothing is inserted, whatever origin is
    // chosen. The sheet's views stay as they are.
    if (d.fields[4].value == "1") {
        if (!validSheet(ed, sheet)) return;
        ed.pushUndo();
        Sheet& s = ed.doc.sheets[size_t(sheet)];
        s.paperEntities.clear();
        if (s.frameTemplate == 7) s.frameTemplate = 0;
        ed.markChanged(Change::Drawing);
        ed.print("Carimbo removido.");
        return;
    }
    bool ok = false;
    std::string error;
    switch (d.choiceAt(0)) {
    case 2: {
        const std::string& name = d.fields[2].value;
        if (!findBlock(ed.doc, name)) {
            ed.warn("Nao ha bloco no desenho (crie com BLOCO ou importe um arquivo).");
            return;
        }
        // File and block imports share one call: here the path is empty and the name is given, in
        // the file case the reverse.
        ok = ed.importSheetTemplate(sheet, "", false, error, name);
        break;
    }
    case 1:
        if (d.fields[1].value.empty()) {
            ed.print("Escolha o arquivo.");
            return;
        }
        ok = ed.importSheetTemplate(sheet, d.fields[1].value, d.fields[3].value == "1", error, "");
        break;
    default:
        ok = ed.makeStandardSheetFrame(sheet);
        break;
    }
    // A successful insert brings its sheet into view. A failure without an error text, such as
    // makeStandardSheetFrame refusing the index, ends silently here.
    if (ok) {
        if (ed.paperSpace.currentSheet != sheet) ed.enterSpace(sheet);
    } else if (!error.empty()) {
        ed.print("Carimbo nao importado: " + error, LineKind::Warning);
    }
}

void Editor::openPaperTextsDialog() {
    const int32_t sheet = frameSheet(*this);
    if (!validSheet(*this, sheet)) {
        warn("Nenhuma folha.");
        return;
    }
    std::vector<PaperText> items = paperTexts(doc, doc.sheets[size_t(sheet)]);
    if (items.empty()) {
        warn("A folha nao tem textos de carimbo (FOLHACARIMBO importa um).");
        return;
    }
    auto d = std::make_unique<Dialog>();
    d->title = "Textos do carimbo";
    d->command = "TEXTO";
    d->width = 640;
    d->subtitle = "Todas as legendas da moldura (de cima para baixo). Shift+Enter = nova linha. Texto de bloco muda em "
                  "todas as folhas que usam o bloco. Em branco = apaga.";
    const Sheet& s = doc.sheets[size_t(sheet)];
    for (size_t k = 0; k < items.size(); ++k) {
        const PaperText& t = items[k];
        const Entity& e = t.block < 0 ? s.paperEntities[size_t(t.entity)]
                                      : doc.blocks[size_t(t.block)].entities[size_t(t.entity)];
        DialogField f = textField("Texto " + std::to_string(k + 1) + t.suffix, e.text, "Shift+Enter: nova linha");
        // Twelve fields to a tab: thirty texts give tabs 1-12, 13-24 and 25-30, with the text at k
        // = 12 opening the second. Up to twelve texts need no tabs.
        if (items.size() > 12) f.tab = int32_t(k / 12);
        d->fields.push_back(std::move(f));
    }
    if (items.size() > 12)
        for (size_t first = 0; first < items.size(); first += 12)
            d->tabs.push_back("Textos " + std::to_string(first + 1) + "-" +
                              std::to_string(std::min(first + 12, items.size())));
    // The list is copied into the handler, because field k is matched to items[k] when OK is
    // pressed.
    d->onOk = [sheet, items](Editor& ed, Dialog& dlg) { applyPaperTextsDialog(ed, dlg, sheet, items); };
    pushDialog(std::move(d));
}

void applyPaperTextsDialog(Editor& ed, const Dialog& d, int32_t sheet, const std::vector<PaperText>& items) {
    if (!validSheet(ed, sheet)) return;
    ed.pushUndo();
    Sheet& s = ed.doc.sheets[size_t(sheet)];
    std::vector<int32_t> sheetGone;
    std::vector<std::pair<int32_t, int32_t>> blockGone;
    for (size_t k = 0; k < items.size() && k < d.fields.size(); ++k) {
        const PaperText& t = items[k];
        std::vector<Entity>* list = nullptr;
        if (t.block < 0) list = &s.paperEntities;
        else if (size_t(t.block) < ed.doc.blocks.size()) list = &ed.doc.blocks[size_t(t.block)].entities;
        // The indexes were taken when the dialog opened, so an entry that no longer points inside
        // its list is skipped.
        if (!list || t.entity < 0 || size_t(t.entity) >= list->size()) continue;
        Entity& e = (*list)[size_t(t.entity)];
        const std::string& text = d.fields[k].value;
        // Deletions are only noted here; erasing inside the loop would shift the indexes that
        // later items rely on.
        if (text.empty()) {
            if (t.block < 0) sheetGone.push_back(t.entity);
            else blockGone.push_back({t.block, t.entity});
            continue;
        }
        const int32_t was = breaksIn(e.text), now = breaksIn(text);
        // Dividing by the old factor first undoes the earlier reduction. A 3 mm text given one
        // break becomes 3 * 0.656 = 1.968, and taking the break out again returns it to 3.
        if (was != now) e.height *= lineBreakHeightFactor(now) / lineBreakHeightFactor(was);
        e.text = text;
    }
    // Sorting through reverse iterators leaves the highest index first. With 2 and 5 to go,
    // erasing 5 leaves 2 valid; the other way round, 5 would hit a neighbour. Duplicates are
    // dropped because a second erase at the same index would remove another entity.
    std::sort(sheetGone.rbegin(), sheetGone.rend());
    sheetGone.erase(std::unique(sheetGone.begin(), sheetGone.end()), sheetGone.end());
    for (int32_t i : sheetGone) s.paperEntities.erase(s.paperEntities.begin() + i);
    // Pairs compare by block and then by entity, so within each block the highest entity index
    // again goes first.
    std::sort(blockGone.rbegin(), blockGone.rend());
    blockGone.erase(std::unique(blockGone.begin(), blockGone.end()), blockGone.end());
    for (const auto& [b, i] : blockGone) {
        std::vector<Entity>& list = ed.doc.blocks[size_t(b)].entities;
        list.erase(list.begin() + i);
    }
    ed.markChanged(Change::Drawing);
    ed.print("Textos do carimbo atualizados.");
}

std::unique_ptr<Command> cTitleBlock() {
    return cOneShot([](Editor& ed) { ed.openTitleBlockDialog(); });
}
std::unique_ptr<Command> cPaperTexts() {
    return cOneShot([](Editor& ed) { ed.openPaperTextsDialog(); });
}

} // namespace kz
