// The layer table and the system variables a routine may read and set: TBLSEARCH, GETVAR,
// SETVAR, TRANS. Settings changed here take no undo step.
#include <cmath>
#include <string>
#include <utility>

#include "core/commands/shell/lisp/lisp_editor_builtins.h"
#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
#include "core/geometry/base/coordinate_range.h"
#include "core/geometry/base/geom2d.h"
#include "core/scripting/lisp/lisp.h"

namespace kz {

namespace {

// A number a setting takes: finite, else the routine stops before anything changes.
double settingNumber(const LPtr& v) {
    const double d = lispNumber(v);
    if (!std::isfinite(d)) throw LispError("SETVAR: valor invalido");
    return d;
}

} // namespace

void defineVariableBuiltins(Lisp& lisp) {
    lisp.defineBuiltin("TBLSEARCH", [](Lisp& l, LispArgs& args) -> LPtr {
        const std::string table = lispStringArg(args, 0, "TBLSEARCH");
        const std::string name = lispStringArg(args, 1, "TBLSEARCH");
        // Without an editor the answer is nil, where GETVAR and SETVAR go through lispEditorOf.
        // LAYER is the one table known.
        if (!l.editor || toUpperAscii(table) != "LAYER") return nullptr;
        if (!std::as_const(l.editor->doc).findLayer(name)) return nullptr;
        // The name comes back as the caller spelled it, not as read from the layer found.
        return lispList({lispCons(lispInt(0), lispString("LAYER")), lispCons(lispInt(2), lispString(name))});
    });
    lisp.defineBuiltin("GETVAR", [](Lisp& l, LispArgs& args) -> LPtr {
        const std::string name = toUpperAscii(lispStringArg(args, 0, "GETVAR"));
        const Editor& ed = lispEditorOf(l, "GETVAR");
        if (name == "CLAYER") return lispString(ed.doc.currentLayer);
        if (name == "ORTHOMODE") return lispInt(ed.ortho ? 1 : 0);
        // Snap switched off reads as 0 even while osmode still holds its modes.
        if (name == "OSMODE") return lispInt(ed.osnap ? ed.osmode : 0);
        if (name == "LABELH" || name == "TEXTSIZE") return lispReal(ed.doc.labelTextHeight());
        // The editor keeps the increment in degrees and routines see radians: 90 reads as about
        // 1.5708.
        if (name == "POLARANG") return lispReal(ed.polarInc * kPi / 180.0);
        if (name == "LASTPOINT") return lispPointList(ed.lisp.lastPoint);
        if (name == "DWGNAME") return lispString(ed.doc.filePath);
        if (name == "CMDECHO" || name == "OSMODE2") return lispInt(0);
        // An unknown name reads as nil, while SETVAR stops the routine for one.
        return nullptr;
    });
    lisp.defineBuiltin("SETVAR", [](Lisp& l, LispArgs& args) -> LPtr {
        const std::string name = toUpperAscii(lispStringArg(args, 0, "SETVAR"));
        lispNeedArgs(args, 2, "SETVAR");
        Editor& ed = lispEditorOf(l, "SETVAR");
        const LPtr& v = args[1];
        if (name == "CLAYER") {
            const std::string layer = lispStringArg(args, 1, "SETVAR");
            // The layer is ensured before it becomes current, so a routine may name one that the
            // table does not hold yet.
            ed.doc.ensureLayer(layer, 7);
            ed.doc.currentLayer = layer;
        } else if (name == "ORTHOMODE") {
            const double d = settingNumber(v);
            ed.ortho = d != 0;
            // Turning ortho on turns polar off; turning ortho off does not bring polar back.
            if (ed.ortho) ed.polar = false;
        } else if (name == "OSMODE") {
            const int32_t bits = lispTruncate(settingNumber(v));
            // Only the low 14 bits are kept: 16385 (0x4001) is stored as 1. Setting 0 clears the
            // modes and switches snap off.
            ed.osmode = bits & 0x3FFF;
            ed.osnap = bits != 0;
        } else if (name == "LABELH" || name == "TEXTSIZE") {
            const double h = settingNumber(v);
            // As the settings dialog takes it: above 0, below the coordinate limit.
            if (!(h > 0) || !inCoordinateRange(h)) throw LispError("SETVAR: valor invalido");
            ed.doc.labelHeight = h;
        } else if (name == "POLARANG") {
            // Radians come in and degrees are stored, the inverse of GETVAR: about 0.7854 becomes
            // 45.
            ed.polarInc = settingNumber(v) * 180.0 / kPi;
        } else if (name != "CMDECHO" && name != "NOMUTT" && name != "FILEDIA") {
            // CMDECHO, NOMUTT and FILEDIA pass without being stored, so routines that set them out
            // of habit keep running.
            throw LispError("SETVAR: variavel desconhecida " + name);
        }
        // The layer and the text height live in the document and count as a drawing change; the
        // other settings belong to the editor and change only what is shown.
        ed.markChanged(name == "CLAYER" || name == "LABELH" || name == "TEXTSIZE" ? Change::Drawing : Change::Shown);
        return v;
    });
    lisp.defineBuiltin("TRANS", [](Lisp&, LispArgs& args) -> LPtr {
        lispNeedArgs(args, 1, "TRANS");
        // The point comes back unchanged, whatever coordinate systems the further arguments name.
        return args[0];
    });
}

} // namespace kz
