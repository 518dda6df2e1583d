/*
 * Filters the drawing's objects by type, layer, colour, point group and description, and puts the
 * ids of the matches in the editor's selection. The answers travel in one QuickSelectValues,
 * filled either step by step on the command line or by the dialog, and both ways end in
 * applyQuickSelect. There the colour text is parsed before anything else, the matches are gathered
 * in a set of their own, and the selection is changed last, according to the mode.
 */
#include <cctype>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "core/commands/api/step_machine.h"
#include "core/commands/select/select_commands.h"
#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
#include "core/document/text/text.h"
#include "core/geometry/alignment/alignment.h"
#include "core/geometry/tin/surface.h"

namespace kz {

namespace {

// Compared by exact text with the layer and group answers, so it must stay equal to the defaults
// in QuickSelectValues and to the first choice of the dialog's lists.
constexpr std::string_view kAny = "(qualquer)";

struct TypeName {
    std::string_view name;
    int32_t type;
};
// The numbers are compared with Entity::type. COGO points, surfaces and alignments are no entities
// and have no row here; applyQuickSelect tests their names itself.
constexpr TypeName kTypeNames[] = {{"Linha", 0}, {"Polilinha", 1}, {"Circulo", 2}, {"Arco", 3},
                                   {"Texto", 4}, {"Ponto CAD", 5}, {"Cota", 6}};

// The comparison is exact, case included: "Linha" finds type 0, while "linha" or "Superficie"
// matches no entity.
bool typeMatches(const std::string& t, int32_t type) {
    if (t == "Todos" || t == "Entidades CAD") return true;
    for (const TypeName& n : kTypeNames)
        if (n.name == t) return n.type == type;
    return false;
}

// A colour text: empty means any colour (-1); otherwise an optional sign and digits, blanks
// around them allowed. A negative number also means any colour.
bool readColor(const std::string& text, int32_t& out) {
    size_t i = 0, end = text.size();
    while (i < end && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    while (end > i && std::isspace(static_cast<unsigned char>(text[end - 1]))) --end;
    if (i == end) {
        out = -1;
        return true;
    }
    const bool negative = text[i] == '-';
    if (text[i] == '-' || text[i] == '+') ++i;
    // Refuses a lone sign, and more than six digits, which keeps v at 999999 or less so that it
    // cannot overflow.
    if (i == end || end - i > 6) return false;
    int32_t v = 0;
    for (; i < end; ++i) {
        if (!std::isdigit(static_cast<unsigned char>(text[i]))) return false;
        v = v * 10 + (text[i] - '0');
    }
    // The sign alone decides: "-5" and even "-0" give -1, " +7 " gives 7.
    out = negative ? -1 : v;
    return true;
}

} // namespace

bool applyQuickSelect(Editor& ed, const QuickSelectValues& q) {
    int32_t color = -1;
    if (!readColor(q.color, color)) {
        ed.warn("Cor invalida: " + q.color + " (numero ACI de 0 a 256, ou vazio para qualquer).");
        return false;
    }
    const bool anyColor = color < 0;
    const bool anyLayer = q.layer == kAny;
    // The loops below collect ids, so this has to come before them.
    ed.doc.assignIds();
    // A copy, because the filter mode clears the selection before it refills it.
    const std::set<int32_t> before = ed.selection;
    std::set<int32_t> found;
    for (const Entity& e : std::as_const(ed.doc.entities))
        if (ed.doc.isVisible(e) && typeMatches(q.type, e.type) && (anyLayer || q.layer == e.layer) &&
            (anyColor || e.color == color))
            found.insert(e.id);
    if (q.type == "Todos" || q.type == "Ponto COGO") {
        for (const CogoPoint& p : ed.doc.points) {
            // One matching group is enough. Once group is true, by "(qualquer)" or an earlier
            // match, contains is not called again.
            bool group = q.pointGroup == kAny;
            for (const PointGroup& g : ed.doc.pointGroups)
                if (!group && g.name == q.pointGroup && g.contains(p)) group = true;
            const bool description = q.description.empty() || matchPatterns(q.description, p.description);
            // Points are not compared by layer or colour: as soon as either is asked for, no COGO
            // point is found.
            if (group && description && anyLayer && anyColor) found.insert(p.id);
        }
    }
    // Surfaces and alignments have a layer to compare but no colour, group or description here, so
    // asking for any of those three leaves them out.
    const bool plain = anyColor && q.pointGroup == kAny && q.description.empty();
    if (q.type == "Todos" || q.type == "Superficie")
        for (const Surface& s : ed.doc.surfaces)
            if (plain && (anyLayer || q.layer == s.layer)) found.insert(s.id);
    if (q.type == "Todos" || q.type == "Alinhamento")
        for (const Alignment& a : ed.doc.alignments)
            if (plain && (anyLayer || q.layer == a.layer)) found.insert(a.id);
    if (q.mode == "Adicionar a selecao") {
        ed.selection.insert(found.begin(), found.end());
    } else if (q.mode == "Filtrar a selecao atual") {
        ed.selection.clear();
        // With 3 and 5 selected before and 5 and 9 found, only 5 stays.
        for (int32_t id : found)
            if (before.count(id)) ed.selection.insert(id);
    } else {
        // Any mode text other than the two above, a mistyped one included, replaces the selection.
        ed.selection = std::move(found);
    }
    // Counts the whole selection, so when adding, the objects selected earlier are in the number
    // too.
    ed.print(std::to_string(ed.selection.size()) + " objeto(s) selecionado(s).");
    // Finding nothing is still a success: a new selection is then simply empty.
    return true;
}

namespace {

// The quick-selection form asked field by field: Enter keeps a field's initial value.
class C : public W {
public:
    QuickSelectValues values;
};

} // namespace

std::unique_ptr<Command> cQuickSelect() {
    auto c = std::make_unique<C>();
    // The callbacks are stored in the command itself, so they hold a plain pointer to it. It stays
    // valid when the unique_ptr is returned, since the object does not move.
    C* self = c.get();
    c->onStart = [self](Editor& ed) {
        // False ends the command here, the dialog having taken over; true lets the steps below be
        // asked.
        if (ed.dialogsAllowed()) {
            ed.openQuickSelect();
            return false;
        }
        // Clears the answers of an earlier start before the mode is preset.
        self->values = {};
        if (!ed.selection.empty()) self->values.mode = "Filtrar a selecao atual";
        return true;
    };
    // Takes c by reference because it is used only while the command is built. The step callbacks
    // outlive this function and therefore capture self, member and last by value.
    const auto field = [&c, self](std::string label, std::string QuickSelectValues::*member, bool last) {
        c->addStep(
            kStepText, [self, label, member] { return label + " <" + self->values.*member + ">"; },
            [self, member, last](Editor& ed, const Input& in) -> int32_t {
                if (in.kind == kInputText) self->values.*member = in.text;
                if (!last) return kNext;
                // The result is not looked at: after a bad colour the warning is printed and the
                // command ends, where the dialog would come back.
                applyQuickSelect(ed, self->values);
                return kFinish;
            });
    };
    field("Tipo de objeto (Todos, Linha, Polilinha, Circulo, Arco, Texto, Ponto CAD, Cota, Ponto COGO, Superficie, "
          "Alinhamento, Entidades CAD)",
          &QuickSelectValues::type, false);
    field("Camada", &QuickSelectValues::layer, false);
    field("Cor (ACI; vazio = qualquer; 256 = PorCamada)", &QuickSelectValues::color, false);
    field("Grupo de pontos", &QuickSelectValues::pointGroup, false);
    field("Descricao do ponto (curingas, ex.: MARCO*;PV*)", &QuickSelectValues::description, false);
    // Must be added last, because its handler applies all the answers and finishes.
    field("Aplicar (Nova selecao, Adicionar a selecao, Filtrar a selecao atual)", &QuickSelectValues::mode, true);
    return c;
}

} // namespace kz
