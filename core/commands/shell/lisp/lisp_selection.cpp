// Selection sets: SSGET with its modes and filters, SSLENGTH, SSNAME and SSADD. A set holds ids
// only: an erased entity is simply no longer found.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "core/commands/shell/lisp/lisp_editor_builtins.h"
#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
#include "core/scripting/lisp/lisp.h"

namespace kz {

namespace {

bool isPickset(const LPtr& v) { return v && v->type == LType::Pickset; }

} // namespace

// Compares whole items between commas, so "LINE,CIRCLE" takes CIRCLE. Only a lone * is a wildcard:
// "LI*" is compared literally, and spaces around an item count. Case must be settled by the
// caller, as lispFilterMatches does by raising the list to capitals. An item POLYLINE also takes
// LWPOLYLINE, but not the other way round.
bool lispNameInList(const std::string& name, const std::string& list) {
    size_t start = 0;
    for (;;) {
        const size_t comma = list.find(',', start);
        const std::string item = list.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        if (item == name || item == "*" || (item == "POLYLINE" && name == "LWPOLYLINE")) return true;
        if (comma == std::string::npos) return false;
        start = comma + 1;
    }
}

// Every recognised (code . value) pair must hold, so ((0 . "LINE") (8 . "ROAD")) takes only lines
// on layer ROAD. A null filter takes every entity.
bool lispFilterMatches(const Entity& e, const LPtr& filter) {
    for (const LObj* c = filter.get(); c && c->type == LType::List; c = c->cdr.get()) {
        const LPtr& g = c->car;
        // Items without an integer code or a value are passed over; the null checks also protect
        // the reads below.
        if (!lispIsCons(g) || !g->car || g->car->type != LType::Int || !g->cdr) continue;
        const int32_t code = g->car->integer;
        const LPtr& v = g->cdr;
        if (code == 0 || code == 8) {
            if (v->type != LType::Str) return false;
            const std::string name = code == 0 ? lispEntityTypeName(e.type) : toUpperAscii(e.layer);
            if (!lispNameInList(name, toUpperAscii(v->text))) return false;
        } else if (code == 62 && v->type == LType::Int) {
            // A colour value that is not an integer is ignored, while a non-string value for code
            // 0 or 8 refuses the entity.
            if (e.color != v->integer) return false;
        }
    }
    return true;
}

void defineSelectionBuiltins(Lisp& lisp) {
    lisp.defineBuiltin("SSGET", [](Lisp& l, LispArgs& args) -> LPtr {
        std::string mode;
        LPtr filter;
        // Arguments are told apart by type, not position; of two strings or two lists the last one
        // counts.
        for (const LPtr& a : args) {
            if (a && a->type == LType::Str) mode = toUpperAscii(a->text);
            else if (lispIsCons(a)) filter = a;
        }
        // Leading prefixes go in any mix, so "_:x" becomes X.
        size_t lead = 0;
        while (lead < mode.size() && (mode[lead] == ':' || mode[lead] == '_')) ++lead;
        mode.erase(0, lead);
        Editor& ed = lispEditorOf(l, "SSGET");
        const Document& doc = ed.doc;
        std::vector<int32_t> ids;
        if (mode == "X" || mode == "A") {
            const std::vector<Entity>& items = doc.entities.items();
            if (items.empty()) return nullptr;
            for (const Entity& e : items)
                if (lispFilterMatches(e, filter)) ids.push_back(e.id);
        } else {
            const bool current = mode == "I" || mode == "P";
            if (ed.selection.empty()) {
                if (current) return nullptr;
                l.interact(kStepSelect, "Selecione objetos", false, {});
            }
            for (int32_t id : ed.selection) {
                const Entity* e = doc.findEntity(id);
                if (e && lispFilterMatches(*e, filter)) ids.push_back(id);
            }
            // The selection is used up here, so the next SSGET without a mode asks again instead
            // of returning the same entities.
            if (!current) {
                ed.selection.clear();
                ed.markChanged(Change::Shown);
            }
        }
        if (ids.empty()) return nullptr;
        return lispPickset(std::move(ids));
    });
    lisp.defineBuiltin("SSLENGTH", [](Lisp&, LispArgs& args) -> LPtr {
        lispNeedArgs(args, 1, "SSLENGTH");
        if (!isPickset(args[0])) return nullptr;
        return lispInt(int32_t(std::min<size_t>(args[0]->pickset().size(), INT32_MAX)));
    });
    lisp.defineBuiltin("SSNAME", [](Lisp&, LispArgs& args) -> LPtr {
        lispNeedArgs(args, 2, "SSNAME");
        if (!isPickset(args[0])) return nullptr;
        const int32_t i = lispTruncate(lispNumber(args[1]));
        const std::vector<int32_t>& ids = args[0]->pickset();
        // Indices run from 0: a set of three answers 0 to 2, and 3 gives nil.
        if (i < 0 || size_t(i) >= ids.size()) return nullptr;
        return lispEname(ids[size_t(i)]);
    });
    lisp.defineBuiltin("SSADD", [](Lisp&, LispArgs& args) -> LPtr {
        std::vector<int32_t> ids;
        // The ids are copied, so the set passed in stays as it was and the caller must keep the
        // returned one. Without arguments the result is an empty set, not nil.
        if (args.size() > 1 && isPickset(args[1])) ids = args[1]->pickset();
        if (!args.empty() && args[0] && args[0]->type == LType::Ename) {
            const int32_t id = args[0]->integer;
            if (std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(id);
        }
        return lispPickset(std::move(ids));
    });
}

} // namespace kz
