/*
 * Measures cut and fill between the first surface and either a level plane or another surface, by
 * sampling a grid. cVolSurf asks for the reference and then for the cell size, and passes both to
 * gridVolume. volumeCellSize stands between them and enlarges the cell where the site would need
 * too many samples.
 */
#include <algorithm>
#include <cmath>

#include "core/commands/alignment/alignment_commands.h"
#include "core/commands/api/step_machine.h"
#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
#include "core/document/records/volume_row.h"
#include "core/document/text/number_text.h"
#include "core/document/text/text.h"
#include "core/document/text/typed_values.h"

namespace kz {

double volumeCellSize(double mesh, double width, double height) {
    // A NaN fails the comparison and infinity fails isfinite, so both fall back to 0.05, as does
    // any mesh up to that size.
    double cell = mesh > 0.05 && std::isfinite(mesh) ? mesh : 0.05;
    if (!(width > 0) || !(height > 0) || !std::isfinite(width * height)) return cell;
    // Partly covered cells count as whole ones: 10 by 4.2 at a cell of 0.5 gives 20 * 9 = 180. The
    // product stays a double, so a huge count cannot overflow an integer.
    auto cells = [&](double c) { return std::ceil(width / c) * std::ceil(height / c); };
    if (cells(cell) <= kMaxVolumeCells) return cell;
    // This size would meet the limit exactly if the cells fitted the area. Rounding up to whole
    // cells can still exceed it, hence the growth by 1 percent until the count fits.
    cell = std::max(cell, std::sqrt(width * height / kMaxVolumeCells));
    while (cells(cell) > kMaxVolumeCells) cell *= 1.01;
    return cell;
}

std::unique_ptr<Command> cVolSurf() {
    struct C : W {
        double reference = 0;
        int32_t baseSurface = -1;
    };
    auto c = std::make_unique<C>();
    C* self = c.get();
    c->onStart = [](Editor& e) {
        if (!e.doc.surfaces.empty()) return true;
        e.warn("Nenhuma superficie.");
        return false;
    };
    c->addStep(
        kStepNumber,
        [self] {
            return "Cota de referencia (plano) ou nome da superficie base <" + W::defaultText(self->reference, false) + ">";
        },
        [self](Editor& e, const Input& in) -> int32_t {
            if (in.kind != kInputText) return kNext;
            double v = 0;
            // A number is tried first, so a surface whose name reads as a number cannot be chosen
            // by that name.
            if (parseNum(in.text, v)) {
                self->reference = v;
                return kNext;
            }
            // The first surface is the one measured; it is never its own base.
            std::string wanted = upperAscii(trim(in.text));
            // The search does not stop at a match, so among surfaces with equal names the last one
            // is used.
            for (size_t i = 1; i < e.doc.surfaces.size(); ++i)
                if (upperAscii(e.doc.surfaces[i].name) == wanted) self->baseSurface = int32_t(i);
            if (self->baseSurface < 0) {
                e.warn("Superficie nao encontrada.");
                return kStay;
            }
            return kNext;
        });
    c->addNum("Tamanho da malha (m)", &alignmentCommandValues().volumeMesh, false, [self](Editor& e) -> int32_t {
        if (e.doc.surfaces.empty()) return kFinish;
        const Surface& s = e.doc.surfaces.front();
        const Surface* base = self->baseSurface >= 0 && size_t(self->baseSurface) < e.doc.surfaces.size()
            ? &e.doc.surfaces[size_t(self->baseSurface)]
            : nullptr;
        double mesh = alignmentCommandValues().volumeMesh;
        // Applies the same lower bound as volumeCellSize, so raising a tiny mesh to 0.05 does not
        // set off the message about a large area.
        double asked = mesh > 0.05 && std::isfinite(mesh) ? mesh : 0.05;
        Box b = pointsBounds(s);
        double cell = b.valid() ? volumeCellSize(asked, b.xmax - b.xmin, b.ymax - b.ymin) : asked;
        // A fine mesh on a large site would sample without end: the cell grows to keep the count.
        if (cell > asked * (1 + 1e-12))
            e.print("Malha de " + formatComma(asked, 3) + " m fina demais para a area: usada " + formatComma(cell, 3) +
                    " m (no maximo " + formatComma(kMaxVolumeCells, 0) + " celulas).");
        GridVolume v = gridVolume(s, base, self->reference, cell);
        std::string against = base ? base->name : "cota " + formatComma(self->reference, 3);
        e.print("Volume " + s.name + " x " + against + ":  CORTE " + formatComma(v.cut, 2) + " m3   ATERRO " +
                formatComma(v.fill, 2) + " m3   LIQUIDO " + kNetVolumeSign + " " + formatComma(netVolume(v.cut, v.fill), 2) +
                    " m3   area " +
                formatComma(v.area, 1) + " m2");
        return kFinish;
    });
    return c;
}

} // namespace kz
