// COMMAND: a routine types into the command line and hands points, entities and selection sets
// to the running command, on the routine's own thread while the interface waits. PAUSE lets the
// user answer one step of the running command.
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "core/commands/api/key.h"
#include "core/commands/shell/lisp/lisp_editor_builtins.h"
#include "core/document/editor/editor.h"
#include "core/document/input/picking.h"
#include "core/document/model/document.h"
#include "core/scripting/lisp/lisp.h"
#include "core/scripting/lisp/lisp_points.h"

namespace kz {

namespace {

// %.10g keeps ten significant digits and drops trailing zeros: 2.50 goes out as 2.5, and
// 123456789.125 as 123456789.1.
std::string g10(double v) {
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "%.10g", v);
    return buffer;
}

std::string pointText(Vec2 p) { return g10(p.x) + "," + g10(p.y); }

// The nearest object within 6 pixels, else (when wide) within 25; 0 for none.
int32_t nearestObject(Editor& ed, Vec2 p, bool wide) {
    std::vector<int32_t> near = pickNearest(ed, p, 6);
    if (near.empty() && wide) near = pickNearest(ed, p, 25);
    return near.empty() ? 0 : near.front();
}

// Asks for one step of the running command: the request carries that command's current kind and
// prompt to the handler. With no command or no handler it returns without asking.
void pause(Lisp& l, Editor& ed) {
    if (!ed.activeCommand || !l.requestHandler) return;
    LispRequest request;
    request.active = true;
    request.pause = true;
    request.kind = ed.activeCommand->kind;
    request.prompt = ed.activeCommand->prompt;
    l.requestHandler(request);
}

// Turns one Lisp value into editor input according to its type; nil, builtin functions and types
// without a case are dropped. The running command is read afresh on each call, because the value
// fed before may have started or ended one.
void feed(Lisp& l, Editor& ed, const LPtr& v, int depth) {
    if (!v || v->type == LType::Subr || v->type == LType::Usubr) return;
    l.checkStack();
    Command* active = ed.activeCommand.get();
    switch (v->type) {
    case LType::Str: {
        // The literal is a single backslash. It means a pause only while a command runs; otherwise
        // it is submitted below like other text.
        if (active && v->text == "\\") {
            pause(l, ed);
            return;
        }
        // Inside a command the text goes in exactly as given, so an answer such as "_x" keeps its
        // underscore.
        if (active) {
            ed.submitLine(v->text);
            return;
        }
        if (v->text.empty()) return;
        // Leading underscores and dots come off a command name in any order: "_.LINE" is submitted
        // as "LINE".
        size_t lead = 0;
        while (lead < v->text.size() && (v->text[lead] == '_' || v->text[lead] == '.')) ++lead;
        ed.submitLine(v->text.substr(lead));
        return;
    }
    case LType::Int: ed.submitLine(g10(v->integer)); return;
    case LType::Real: ed.submitLine(g10(v->real)); return;
    case LType::Sym: ed.submitLine(v->text); return;
    case LType::Ename: {
        const Entity* e = std::as_const(ed.doc).findEntity(v->integer);
        // At a pick step the entity counts as picked at its first vertex; at other times it joins
        // the selection.
        if (active && active->kind == kStepPick) {
            Input in;
            in.kind = kInputPicked;
            in.objectId = v->integer;
            if (e && !e->vertices.empty()) in.point = {e->vertices[0].x, e->vertices[0].y};
            ed.deliverInput(in);
        } else {
            ed.selection.insert(v->integer);
            ed.markChanged(Change::Shown);
        }
        return;
    }
    case LType::Pickset:
        for (int32_t id : v->pickset()) ed.selection.insert(id);
        ed.markChanged(Change::Shown);
        return;
    case LType::List: {
        // Tested before the list walk, because a point is itself a list of numbers: (1 2) must go
        // in as one point, not as two typed numbers.
        if (isLispPoint(v)) {
            const Vec3 p3 = lispToPoint(v);
            const Vec2 p{p3.x, p3.y};
            ed.lisp.lastPoint = p;
            if (!active || active->kind == kStepNumber || active->kind == kStepText) {
                ed.submitLine(pointText(p));
            } else if (active->kind == kStepPoint) {
                Input in;
                in.kind = kInputPoint;
                in.point = p;
                ed.deliverInput(in);
            } else if (active->kind == kStepPick) {
                Input in;
                in.kind = kInputPicked;
                in.point = p;
                in.objectId = nearestObject(ed, p, true);
                ed.deliverInput(in);
            } else if (const int32_t id = nearestObject(ed, p, false)) {
                ed.selection.insert(id);
                ed.markChanged(Change::Shown);
            }
            return;
        }
        for (LPtr c = v; lispIsCons(c); c = c->cdr) feed(l, ed, c->car, depth + 1);
        return;
    }
    default: return;
    }
}

} // namespace

void defineCommandBuiltin(Lisp& lisp) {
    lisp.defineBuiltin("COMMAND", [](Lisp& l, LispArgs& args) -> LPtr {
        if (!l.editor) throw LispError("sem editor");
        Editor& ed = *l.editor;
        // COMMAND without arguments presses Esc on the running command, if there is one.
        if (args.empty()) {
            if (ed.activeCommand) ed.keyDown(Key::Esc);
            return nullptr;
        }
        // The vector may be reused by calls the fed commands make: feed from a copy.
        const LispArgs values = args;
        for (const LPtr& v : values) feed(l, ed, v, 0);
        return nullptr;
    });
}

} // namespace kz
