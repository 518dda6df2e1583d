/*
 * Composes the boundary description of each lot and saves it as text. The command gets a path from
 * the save dialog or from a typed answer, and both ways end in writeLotMemorials, which collects
 * the target lots, has the text built and writes it. The text takes two passes: the first gathers
 * rings and names and indexes the edges of all lots, the second walks each lot and looks up who
 * lies across each side. The first must be complete before the second, since a neighbour may come
 * later in the list.
 */
#include "core/lots/lot_memorials.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <memory>
#include <numbers>

#include "core/commands/api/step_machine.h"
#include "core/commands/api/typed_answer.h"
#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
#include "core/document/model/drawing_crs.h"
#include "core/document/text/local_date.h"
#include "core/document/text/number_text.h"
#include "core/geometry/base/spatial_index.h"
#include "core/geometry/edit/polygon_split.h"
#include "core/host/host.h"
#include "core/io/files/atomic_write.h"
#include "core/lots/lot_geometry.h"
#include "core/lots/lot_records.h"
#include "core/lots/lot_text.h"
#include "core/lots/lots_tool.h"

namespace kz {

namespace {

struct MemorialLot {
    std::vector<Vec2> ring;
    std::string name;
};

// Lot "05" in quadra "B" reads "Lote 05 da Quadra B"; an empty lot field falls back to a name made
// from the entity id, and an empty quadra drops the second half.
std::string displayName(const LotNames& names, const Entity& e) {
    std::string quadra;
    const std::string lot = names.fields(e, &quadra);
    std::string name = "Lote " + (lot.empty() ? unnamedLot(e.id) : lot);
    if (!quadra.empty()) name += " da Quadra " + quadra;
    return name;
}

// Passing x before y to atan2 measures the angle clockwise from north. Due east gives 90 degrees;
// due west gives -90, which the added turn makes 270.
double azimuthOf(Vec2 p, Vec2 q) {
    double a = std::fmod(std::atan2(q.x - p.x, q.y - p.y), 2 * std::numbers::pi);
    if (a < 0) a += 2 * std::numbers::pi;
    return a;
}

} // namespace

std::string todayDateText() { return dateText(localToday()); }

std::string lotMemorialsText(const Editor& editor, const std::vector<int32_t>& ids, const std::string& date) {
    std::vector<MemorialLot> lots;
    const LotNames names(editor);
    for (int32_t id : ids) {
        const Entity* e = editor.doc.findEntity(id);
        // Other entities are dropped here, so from now on a lot is known by its index in lots, not
        // by its place in ids.
        if (isClosedPolyline(e)) lots.push_back({polylineRing(*e), displayName(names, *e)});
    }
    std::vector<std::vector<Vec2>> rings;
    for (const MemorialLot& l : lots) rings.push_back(l.ring);
    // One tolerance serves both the grown boxes and the distance test below; with smaller boxes
    // the grid could miss an edge that the distance test would accept.
    const double c = lotTolerance(rings);
    // Every edge of every lot, lot by lot in ring order, so that the grid's ascending answers
    // come in the order of the search: lot by lot, edge by edge.
    std::vector<Box> boxes;
    // Runs parallel to boxes: the item number the index returns is the position here, so both must
    // be pushed together.
    std::vector<std::pair<int32_t, int32_t>> owner; // lot, edge
    for (size_t j = 0; j < lots.size(); ++j) {
        const auto& r = lots[j].ring;
        for (size_t m = 0; m < r.size(); ++m) {
            Box b;
            b.add(r[m]);
            b.add(r[(m + 1) % r.size()]);
            // An edge along an axis has a box with no width or height; the margin lets a midpoint
            // slightly off it still hit.
            boxes.push_back({b.xmin - c, b.ymin - c, b.xmax + c, b.ymax + c});
            owner.push_back({int32_t(j), int32_t(m)});
        }
    }
    SpatialIndex index;
    index.build(boxes);
    std::vector<int32_t> near;
    std::string out = "MEMORIAIS DESCRITIVOS DOS LOTES\nSistema de coordenadas: " + drawingCrsText(editor.doc) +
        "\nData: " + date + "\n\n";
    for (size_t k = 0; k < lots.size(); ++k) {
        // A copy, because owner holds edge numbers in the stored order of lots[k].ring, which the
        // reversal and rotation would upset.
        std::vector<Vec2> v = lots[k].ring;
        if (ringSignedArea(v) > 0) std::reverse(v.begin(), v.end());
        if (v.size() >= 2) {
            size_t top = 0;
            // The strict comparison keeps the first of equally northern vertices in the clockwise
            // order.
            for (size_t i = 1; i < v.size(); ++i)
                if (v[i].y > v[top].y) top = i;
            std::rotate(v.begin(), v.begin() + std::ptrdiff_t(top), v.end());
        }
        out += lots[k].name + "\n";
        out += "Area: " + commaFixed(std::fabs(ringSignedArea(v)), 2) + " m2   Perimetro: " +
            commaFixed(ringPerimeter(v), 2) + " m\n";
        const size_t n = v.size();
        for (size_t i = 0; i < n; ++i) {
            const Vec2 p = v[i], q = v[(i + 1) % n];
            const Vec2 mid{(p.x + q.x) / 2, (p.y + q.y) / 2}, u = unitDirection(p, q);
            std::string neighbour = "via publica / limite da quadra";
            index.query({mid.x, mid.y, mid.x, mid.y}, near);
            for (int32_t item : near) {
                const auto [j, m] = owner[size_t(item)];
                // The side's own edge lies at distance zero from its midpoint and would otherwise
                // match first.
                if (size_t(j) == k) continue;
                const auto& r = lots[size_t(j)].ring;
                const Vec2 a = r[size_t(m)], b = r[(size_t(m) + 1) % r.size()];
                if (pointSegmentDistance(mid, a, b) >= c) continue;
                const Vec2 w = unitDirection(a, b);
                // The cross product of two unit vectors is the sine of their angle, and its
                // absolute value accepts edges running the opposite way, as a shared side often
                // does. An edge that merely ends at the midpoint at a right angle gives 1 and is
                // passed over.
                if (std::fabs(u.y * w.x - u.x * w.y) < 1e-6) {
                    neighbour = lots[size_t(j)].name;
                    break;
                }
            }
            out += i == 0 ? "Inicia-se no vertice V1, de coordenadas E "
                          : "Do vertice V" + std::to_string(i + 1) + ", de coordenadas E ";
            // The end vertex wraps round: in a lot of four sides the last one, i = 3, leads from
            // V4 back to V1.
            out += commaFixed(p.x, 3) + " m e N " + commaFixed(p.y, 3) + " m; deste segue com azimute " +
                dmsText(azimuthOf(p, q), 0) + " e distancia de " + commaFixed(distance(p, q), 2) +
                " m, confrontando com " + neighbour + ", ate o vertice V" + std::to_string((i + 1) % n + 1);
            out += i + 1 == n ? ", ponto inicial da descricao deste perimetro.\n" : ";\n";
        }
        out += "\n";
    }
    return out;
}

void writeLotMemorials(Editor& editor, const std::string& path) {
    const std::vector<int32_t> ids = targetLots(editor);
    if (ids.empty()) {
        editor.warn(kNoLots);
        return;
    }
    std::string error;
    // The three bytes in front are the UTF-8 byte-order mark, which lotMemorialsText leaves to its
    // caller.
    if (!writeFileAtomically(path, "\xEF\xBB\xBF" + lotMemorialsText(editor, ids, todayDateText()), error)) {
        editor.warn("Erro: " + error);
        return;
    }
    editor.print("Memoriais de " + std::to_string(ids.size()) + " lote(s) gravados em " + path +
                 " (confrontantes: lotes vizinhos ou via publica). Confira antes de registrar.");
}

std::unique_ptr<Command> cMemorialLotes() {
    struct C : W {
        std::string path;
    };
    auto c = std::make_unique<C>();
    // The callbacks are stored inside the object they refer to, so they take a plain pointer; it
    // stays valid when the unique_ptr is moved, as the object itself stays put.
    C* self = c.get();
    c->onStart = [self](Editor& ed) {
        // Without file dialogs the path comes from the typed step below. With them the dialog
        // settles everything, and an empty path writes nothing.
        if (!ed.fileDialogsAvailable()) return true;
        self->path = ed.host->saveFileDialog("Salvar memoriais dos lotes", "Texto (*.txt)|*.txt", "txt",
                                             ed.outputPathBeside("txt", "_memoriais_lotes"));
        if (!self->path.empty()) writeLotMemorials(ed, self->path);
        return false;
    };
    c->addStep(
        kStepText, [] { return std::string("Arquivo .txt de saida"); },
        [self](Editor& ed, const Input& in) -> int32_t {
            // An answer without typed text ends the command with no file written.
            if (typedText(in)) {
                self->path = in.text;
                writeLotMemorials(ed, self->path);
            }
            return kFinish;
        });
    return c;
}

} // namespace kz
