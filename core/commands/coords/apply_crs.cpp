/*
 * Changes the coordinate system of a drawing, either by relabelling it or by converting its
 * coordinates as well. applyDrawingCrs first turns down what cannot work, then tries the centre of
 * the drawing, and only then converts everything under a checkpoint that is restored if a single
 * coordinate fails. The new system is set after the conversion has been kept, so that system and
 * coordinates change together or not at all.
 */
#include "core/commands/coords/apply_crs.h"

#include <cmath>
#include <string>

#include "core/commands/coords/reprojection_mapping.h"
#include "core/document/editor/editor.h"
#include "core/document/editor/run_checkpoint.h"
#include "core/document/model/document.h"
#include "core/document/model/drawing_crs.h"
#include "core/document/model/extents.h"
#include "core/document/text/number_text.h"

namespace kz {

namespace {

// Sheet views that show an orthophoto: the images keep the georeference of their own files.
size_t viewsWithOrthophoto(const Document& doc) {
    // Counts views, not sheets: a sheet with two such views adds 2.
    size_t n = 0;
    for (const Sheet& sheet : doc.sheets)
        for (const SheetView& view : sheet.views)
            if (!view.orthophoto.empty()) ++n;
    return n;
}

void setOnly(Editor& editor, const CrsDef& next) {
    // Taken before the change, so that undo brings back the former system.
    editor.pushUndo();
    setDrawingCrs(editor.doc, next);
    const int32_t code = next.epsgCode();
    editor.print("Sistema do desenho: " + crsText(next) + (code != 0 ? " (EPSG " + std::to_string(code) + ")" : "") +
                 ". As coordenadas nao foram mudadas.");
    editor.markChanged();
}

} // namespace

void applyDrawingCrs(Editor& editor, const CrsDef& old, const CrsDef& next, bool reproject) {
    // For kind 4, both values at zero count as an origin not yet given. One zero is accepted:
    // latitude 0 with meridian -50 passes. The test comes first because it applies with and
    // without reprojection.
    if (next.kind == 4 && std::fabs(next.originLat) < 1e-12 && std::fabs(next.centralMeridian) < 1e-12) {
        editor.print("PTL: informe a origem (latitude e meridiano central = longitude da origem).");
        return;
    }
    if (!reproject) {
        setOnly(editor, next);
        return;
    }
    if (!old.isGeoreferenced() || !next.isGeoreferenced()) {
        editor.warn("Para reprojetar, o sistema atual e o novo precisam ser georreferenciados (nao Local).");
        return;
    }
    const Box box = drawingExtents(editor.doc);
    // Without extents there is nothing to convert, so the change of label is enough.
    if (!box.valid()) {
        editor.print("Desenho vazio: so o sistema foi trocado.");
        setOnly(editor, next);
        return;
    }
    const Vec2 c{(box.xmin + box.xmax) / 2, (box.ymin + box.ymax) / 2};
    double lat = 0, lon = 0;
    // The centre serves as a trial before anything is touched. Coordinates that do not belong to
    // the old system tend to show here, as a failed conversion or an impossible latitude.
    if (!old.gridToGeo(c.x, c.y, lat, lon) || std::fabs(lat) > 90) {
        editor.warn("As coordenadas atuais nao combinam com o sistema atual (" + crsText(old) +
                     "). Nada foi convertido.");
        return;
    }
    RunCheckpoint checkpoint(editor);
    ReprojectionMapping mapping(old, next);
    // The mapping is captured by reference because its failure counter is read afterwards; a copy
    // would leave the count at 0.
    editor.transformAllPoints([&mapping](Vec2 p) { return mapping(p); }, true);
    const int64_t failed = mapping.failures.load();
    // A drawing half in one system and half in another would be worse than no conversion.
    if (failed > 0) {
        checkpoint.restore(); // as if nothing had happened: the redo list and the modified flag too
        editor.warn(std::to_string(failed) +
                     " coordenada(s) nao puderam ser convertidas para o novo sistema. Nada foi convertido.");
        return;
    }
    // From here on the conversion stands, and the old system is replaced without a pushUndo of its
    // own, which would split one change into two undo steps.
    checkpoint.keep();
    // Starts from the old centre so that the message has a defined value to print.
    Vec2 moved = c;
    mapping.convert(c, moved);
    setDrawingCrs(editor.doc, next);
    editor.zoomExtents();
    editor.print("Desenho reprojetado de " + crsText(old) + " para " + crsText(next) + ". Centro: (" +
                 fmtNumTrim(c.x, 3) + " ; " + fmtNumTrim(c.y, 3) + ") -> (" + fmtNumTrim(moved.x, 3) + " ; " +
                 fmtNumTrim(moved.y, 3) + ").");
    if (old.datum != next.datum)
        editor.print(
            "Troca de datum por 3 parametros do IBGE (precisao de 1 a 5 m). Para precisao use o ProGriD/IBGE.");
    if (const size_t views = viewsWithOrthophoto(editor.doc))
        editor.warn("Atencao: " + std::to_string(views) +
                     " vista(s) de folha com ortofoto: as imagens guardam o georreferenciamento dos seus arquivos"
                     " e nao foram convertidas.");
    editor.markChanged();
}

} // namespace kz
