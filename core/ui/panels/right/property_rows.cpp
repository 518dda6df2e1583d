// What the properties grid lists for the drawing, one COGO object or a set of entities.
#include "core/ui/panels/right/property_rows.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "core/coords/utm_grs80.h"
#include "core/document/editor/editor.h"
#include "core/document/model/aci_color.h"
#include "core/document/model/dim_text.h"
#include "core/document/model/document.h"
#include "core/document/model/drawn_footprint.h"
#include "core/document/model/lineweight.h"
#include "core/document/model/linetype.h"
#include "core/document/text/number_text.h"
#include "core/document/text/typed_values.h"
#include "core/geometry/base/split_ranges.h"
#include "core/geometry/edit/region_area.h"
#include "core/ui/widgets/panel_text.h"
#include "core/geometry/base/geom2d.h"
#include "core/document/model/entity_fields.h"

namespace kz {

namespace {
// Turns the editor's selection into the flat list of lines the properties grid shows; nothing here
// paints or edits. gatherProperties sorts the selected ids into entities and COGO objects, then
// calls the block functions, which append to one shared Rows, so the order of the calls is the
// order on screen. The drawing summary appears only when neither list holds anything. Behaviour is
// attached through strings alone: a key marks a value that can be typed over, an action names what
// a click does. The document is only read, and the rows returned hold copies of its text.
constexpr uint32_t kWhite = 0xFFFFFFFFu;

// The helpers build PropertyRow by position, so reordering its fields means changing each of them,
// and also the hint and the clear bar that are pushed directly.
struct Rows {
    std::vector<PropertyRow> out;
    void section(const std::string& caption) { out.push_back({PropertyRow::Section, caption, "", "", "", 0}); }
    void row(const std::string& label, const std::string& value, const std::string& key = "",
             const std::string& action = "", uint32_t swatch = 0) {
        out.push_back({PropertyRow::Row, label, value, key, action, swatch});
    }
    // The command travels in the action after "rp:run:", the same form the recent commands and the
    // summary of the right panel use.
    void button(const std::string& label, const std::string& command) {
        out.push_back({PropertyRow::Button, label, "", "", "rp:run:" + command, 0});
    }
};

// A value as the grid shows it and reads it back when typed over: decimal comma, whole numbers bare.
std::string fixed(double v, int d) { return commaNumberText(v, d); }
double degrees(double radians) { return radians * 180.0 / kPi; }

// A name without a layer gives white, so the row keeps its swatch.
uint32_t layerSwatch(const Document& doc, const std::string& name) {
    const Layer* l = doc.findLayer(name);
    return l ? aciColor(l->color) : kWhite;
}

// Elevation of the drawing's first surface at a plan point; false when there is no surface or
// the point lies outside it.
bool groundElevation(const Document& doc, Vec2 p, double& z) {
    // The empty test has to come first, as front() on an empty list is undefined. z is meaningful
    // only when the result is true.
    return !doc.surfaces.empty() && doc.surfaces.front().elevationAt(p, z);
}

// The measured value as the dimension shows it without its user text.
std::string dimMeasureText(const Document& doc, const Entity& e) {
    // The override is cleared on a copy, so the document's entity keeps it; geometryRows shows it
    // in a row of its own.
    Entity plain = e;
    plain.text.clear();
    return dimText(plain, doc.dimStyleOf(plain));
}

// Ground distance of a line on a UTM drawing, reduced at the mean height the first surface
// without "+" in its name (a composed one) gives at both ends; false when the drawing has no zone
// or the reduction fails.
bool groundDistanceRow(const Document& doc, const Entity& line, std::string& value) {
    // A zone below 1 means the drawing has none. The vertex test guards the two reads that follow.
    if (doc.utmZone < 1 || line.vertices.size() < 2) return false;
    const Vec2 a = line.vertices[0].xy(), b = line.vertices[1].xy();
    // Stays 0 when no surface covers both ends, and the reduction is then made at height zero
    // instead of being refused.
    double hm = 0;
    for (const Surface& s : doc.surfaces) {
        double za = 0, zb = 0;
        if (s.name.find('+') != std::string::npos) continue;
        // Both ends must lie on the same surface; one that covers a single end is passed over.
        // Heights of 100 and 110 give a mean of 105, and the first surface that fits ends the
        // search.
        if (s.elevationAt(a, za) && s.elevationAt(b, zb)) {
            hm = (za + zb) / 2;
            break;
        }
    }
    GroundReduction g;
    if (!gridToGround(doc.utmZone, doc.utmSouth, a, b, hm, g)) return false;
    // A reduction can succeed and still yield infinity or NaN; the row is then left out rather
    // than showing it.
    if (!std::isfinite(g.groundDistance) || !std::isfinite(g.combinedFactor)) return false;
    value = fixed(g.groundDistance, 3) + "  (k " + fixed(g.combinedFactor, 6) + ")";
    return true;
}

// Reached when nothing selected was found in the document, which includes a selection whose ids
// match no entity or object.
void drawingSummary(const Editor& ed, Rows& r) {
    const Document& doc = ed.doc;
    r.section("Desenho");
    // Both separators count, so "C:\a\b.x" and "/a/b.x" each give "b.x". A path without one is
    // shown whole.
    const size_t slash = doc.filePath.find_last_of("/\\");
    r.row("Arquivo",
          doc.filePath.empty()             ? "Sem titulo"
              : slash == std::string::npos ? doc.filePath
                                           : doc.filePath.substr(slash + 1));
    r.row("Entidades", std::to_string(doc.entities.size()));
    r.row("Camadas", std::to_string(doc.layers.size()), "", "rp:run:CAMADA");
    r.row("Camada atual", doc.currentLayer, "", "rp:layer", layerSwatch(doc, doc.currentLayer));
    r.row("Pontos COGO", std::to_string(doc.points.size()));
    r.row("Superficies", std::to_string(doc.surfaces.size()));
    r.row("Alinhamentos", std::to_string(doc.alignments.size()));
    r.section("Ajustes");
    r.row("Altura dos rotulos", fixed(doc.labelTextHeight(), 3), "labelH");
    r.row("Incremento polar", fixed(ed.polarInc, 2), "polar");
    r.row("Espac. do SNAP", fixed(ed.snapX, 3), "snapU");
    r.row("Espac. da GRADE", fixed(ed.gridUnit, 3), "gridU");
    r.row("Mais opcoes", "Configuracoes...", "", "rp:run:CONFIGURAR");
    r.out.push_back({PropertyRow::Hint,
                     "Selecione objetos no desenho para ver e editar as propriedades (camada, cor, coordenadas, "
                     "raio, texto...).",
                     "", "", "", 0});
}

// The drawings made from other objects that the selected entities and surfaces belong to (a cut
// and fill map is a surface) and that are marked out of date: what each is, why, and its command
// to draw it again.
void outOfDateBlock(const Editor& ed, const std::vector<const Entity*>& entities, const std::vector<int32_t>& objects,
                    Rows& r) {
    // Both lists arrive in ascending order, but joined end to end they are not, hence the sort
    // before the lookup.
    std::vector<int32_t> ids = objects;
    ids.reserve(entities.size() + objects.size());
    for (const Entity* e : entities) ids.push_back(e->id);
    std::sort(ids.begin(), ids.end());
    for (const OutOfDateDrawing& d : outOfDateDrawingsOf(ed.doc, ids)) {
        r.section("Desenho desatualizado");
        r.row("Desenho", d.what);
        if (!d.why.empty()) r.row("Motivo", d.why);
        if (!d.command.empty()) r.button("Desenhar de novo (" + d.command + ")", d.command);
    }
}

// A single object gets its full, partly editable rows; several get only a count per kind. The id
// is tried as a point, then a surface, then an alignment, and the key prefixes pt:, sf: and al:
// keep the three apart.
void objectsBlock(const Editor& ed, const std::vector<int32_t>& objects, Rows& r) {
    const Document& doc = ed.doc;
    if (objects.size() == 1) {
        const int32_t id = objects[0];
        const int dec = ed.coordDec;
        if (const CogoPoint* p = doc.findPoint(id)) {
            r.section("Ponto COGO");
            r.row("Numero", std::to_string(p->number), "pt:num");
            r.row("E (X)", fixed(p->easting, dec), "pt:x");
            r.row("N (Y)", fixed(p->northing, dec), "pt:y");
            r.row("Cota (Z)", fixed(p->elevation, dec), "pt:z");
            r.row("Descricao", p->description, "pt:desc");
            const PointGroup* group = doc.groupOfPoint(*p);
            r.row("Grupo", group ? group->name : "(nenhum)", "", "rp:run:PLANILHA");
            const std::string style = doc.pointStyleOf(*p).name;
            r.row("Estilo", style, "", "pros:psedit:" + style);
            double z = 0;
            // The row is dropped, not shown as zero, when there is no surface or the point lies
            // outside it.
            if (groundElevation(doc, {p->easting, p->northing}, z)) r.row("Cota do TN", fixed(z, dec));
        } else if (const Surface* s = doc.findSurface(id)) {
            // The surface's position in doc.surfaces, found by subtracting the start of the list
            // from the pointer. The actions below carry this position and not the id, so the rows
            // must be gathered again once surfaces are added, removed or reordered.
            const std::string index = std::to_string(s - doc.surfaces.data());
            r.section("Superficie");
            r.row("Nome", s->name, "sf:name");
            r.row("Estilo", s->styleName, "", "pros:sstyle:" + index);
            r.row("Pontos", std::to_string(s->vertices.size()));
            // Three consecutive indices make one triangle, so 12 indices count as 4.
            r.row("Triangulos", std::to_string(s->triangles.size() / 3));
            // With no vertices minmax_element returns the end iterator, which must not be
            // dereferenced.
            if (!s->vertices.empty()) {
                const auto [lo, hi] = std::minmax_element(s->vertices.begin(), s->vertices.end(),
                                                          [](const Vec3& a, const Vec3& b) { return a.z < b.z; });
                r.row("Cota minima", fixed(lo->z, 3));
                r.row("Cota maxima", fixed(hi->z, 3));
            }
            double area = 0;
            const size_t nv = s->vertices.size();
            // The test on t + 2 leaves out an incomplete triple at the end: with 8 indices the
            // loop runs for t = 0 and t = 3 and stops at 6.
            for (size_t t = 0; t + 2 < s->triangles.size(); t += 3) {
                const int32_t ia = s->triangles[t], ib = s->triangles[t + 1], ic = s->triangles[t + 2];
                // A corrupt index is skipped rather than read past the vertex list.
                if (ia < 0 || ib < 0 || ic < 0 || size_t(ia) >= nv || size_t(ib) >= nv || size_t(ic) >= nv) continue;
                const Vec3 &a = s->vertices[size_t(ia)], &b = s->vertices[size_t(ib)], &c = s->vertices[size_t(ic)];
                // Half the cross product of two sides, using x and y only, hence a plan area. The
                // absolute value is taken per triangle so that opposite windings do not cancel.
                // Corners (0,0), (4,0), (0,3) add |4*3 - 0*0| / 2 = 6.
                area += std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2;
            }
            r.row("Area 2D", fixed(area, 2) + " m2");
            r.row("Mais...", "Propriedades da superficie", "", "pros:sprops:" + index);
        } else if (const Alignment* a = doc.findAlignment(id)) {
            r.section("Alinhamento");
            // Without elements the length is 0 and endStation is not asked, so the start and end
            // rows show the same station. From 100 to 350 the length is 250.
            const double length = a->elements.empty() ? 0 : a->endStation() - a->startStation;
            r.row("Nome", a->name, "al:name");
            r.row("Comprimento", fixed(length, 3) + " m");
            r.row("Estaca inicial", fixed(a->startStation, 3), "al:sta0");
            r.row("Intervalo de estacas", fixed(a->stationInterval, 2), "al:tick");
            r.row("Inicio", stationText(a->startStation, 0));
            r.row("Fim", stationText(a->startStation + length, 0));
            r.row("PIs", std::to_string(a->pis.size()));
            r.row("Perfil", a->profilePlaced ? "desenhado" : "nao", "", "rp:run:PERFIL");
        }
        return;
    }
    // Indexed by the kind of the id, of which slots 2, 3 and 4 are shown below. kindOfId must stay
    // within 0 to 4; a new kind needs a larger array and its own row.
    int32_t counts[5] = {};
    for (int32_t id : objects) ++counts[doc.kindOfId(id)];
    r.section(std::to_string(objects.size()) + " objetos topograficos");
    if (counts[2]) r.row("  Pontos COGO", std::to_string(counts[2]));
    if (counts[3]) r.row("  Superficies", std::to_string(counts[3]));
    if (counts[4]) r.row("  Alinhamentos", std::to_string(counts[4]));
}

// Shoelace sum over straight sides, with the modulo joining the last vertex to the first. The
// corners (0,0), (4,0), (4,3), (0,3) add 0 + 12 + 12 + 0 = 24, halved to 12. The absolute value
// makes the drawing direction irrelevant, and fewer than three vertices give 0.
double closedPolylineArea(const Entity& e) {
    double s = 0;
    for (size_t i = 0; i < e.vertices.size(); ++i) {
        const Vec3& a = e.vertices[i];
        const Vec3& b = e.vertices[(i + 1) % e.vertices.size()];
        s += a.x * b.y - b.x * a.y;
    }
    return std::fabs(s) / 2;
}

// Entity::length without its segment list for the two commonest kinds, which a large selection is
// mostly made of: the same plan sum, no allocation per entity.
double quickLength(const Entity& e) {
    if (e.type != EntLine && e.type != EntPolyline) return e.length();
    const std::vector<Vec3>& v = e.vertices;
    double sum = 0;
    // Written as i + 1 < size because size - 1 would wrap around on an empty list.
    for (size_t i = 0; i + 1 < v.size(); ++i) sum += std::hypot(v[i + 1].x - v[i].x, v[i + 1].y - v[i].y);
    // The closing side counts only from three vertices on; with two it would run back over the
    // single segment and double it. A closed (0,0), (3,0), (3,4) gives 3 + 4 + 5 = 12.
    if (e.type == EntPolyline && e.closed && v.size() >= 3)
        sum += std::hypot(v.front().x - v.back().x, v.front().y - v.back().y);
    return sum;
}

// Rows that depend on the entity's type; entityBlock calls this for a single selected entity only.
// The keys x1 and y1 stand for vertex 0 in each type that uses them, so they must not be given
// another meaning in a new case.
void geometryRows(const Document& doc, const Entity& e, Rows& r) {
    r.section("Geometria");
    // An entity with fewer vertices than its type needs yields a default Vec3 here instead of a
    // read past the end.
    const auto vx = [&](size_t i) { return i < e.vertices.size() ? e.vertices[i] : Vec3{}; };
    switch (e.type) {
    case EntLine: {
        const Vec3 a = vx(0), b = vx(1);
        r.row("Inicio X (E)", fixed(a.x, 3), "x1");
        r.row("Inicio Y (N)", fixed(a.y, 3), "y1");
        r.row("Inicio Z", fixed(a.z, 3), "z1");
        r.row("Fim X (E)", fixed(b.x, 3), "x2");
        r.row("Fim Y (N)", fixed(b.y, 3), "y2");
        r.row("Fim Z", fixed(b.z, 3), "z2");
        // The swapped arguments are intended: atan2(dx, dy) measures clockwise from north, while
        // the next row's atan2(dy, dx) measures counterclockwise from east. A line running due
        // east has azimuth 90 and angle 0.
        r.row("Azimute", withDecimalComma(formatAzimuth(normAngle(std::atan2(b.x - a.x, b.y - a.y)))));
        r.row("Angulo", fixed(degrees(normAngle(std::atan2(b.y - a.y, b.x - a.x))), 4));
        const double dz = b.z - a.z, plan = std::hypot(b.x - a.x, b.y - a.y);
        // The slope is the height difference over the plan distance: 2 up over 50 gives 4 %. A
        // line of zero length shows 0, and the floor of 1e-9 keeps the division away from zero.
        r.row("Delta Z / rampa",
              fixed(dz, 3) + " / " + (e.length() > 0 ? fixed(dz / std::max(plan, 1e-9) * 100, 2) : "0") + "%");
        break;
    }
    case EntPolyline: {
        r.row("Vertices", std::to_string(e.vertices.size()));
        r.row("Fechada", e.closed ? "Sim" : "Nao", "", "rp:closed");
        r.row("Cota (todos)", fixed(vx(0).z, 3), "elev");
        // Only the first 12 vertices are listed, so a long polyline does not flood the grid; with
        // 15 vertices the closing row reads "+3". These rows have no key and cannot be typed over.
        for (size_t k = 0; k < std::min<size_t>(e.vertices.size(), 12); ++k)
            r.row("  V" + std::to_string(k + 1), fixed(e.vertices[k].x, 2) + "; " + fixed(e.vertices[k].y, 2));
        if (e.vertices.size() > 12) r.row("  ...", "+" + std::to_string(e.vertices.size() - 12));
        break;
    }
    case EntCircle:
    case EntArc:
        r.row("Centro X (E)", fixed(vx(0).x, 3), "x1");
        r.row("Centro Y (N)", fixed(vx(0).y, 3), "y1");
        r.row("Raio", fixed(e.radius, 3), "r");
        r.row("Diametro", fixed(2 * e.radius, 3), "d");
        // A circle shares the four rows above but has no end angles. Angles are stored in radians
        // and shown in degrees.
        if (e.type == EntArc) {
            r.row("Angulo inicial", fixed(degrees(e.angle1), 4), "a0");
            r.row("Angulo final", fixed(degrees(e.angle2), 4), "a1");
        }
        break;
    case EntText:
        r.row("Conteudo", e.text, "txt");
        r.row("Altura", fixed(e.height, 3), "h");
        r.row("Rotacao", fixed(degrees(e.rotation), 2), "rot");
        r.row("Insercao X (E)", fixed(vx(0).x, 3), "x1");
        r.row("Insercao Y (N)", fixed(vx(0).y, 3), "y1");
        break;
    case EntPoint: {
        const Vec3 p = vx(0);
        r.row("X (E)", fixed(p.x, 3), "x1");
        r.row("Y (N)", fixed(p.y, 3), "y1");
        r.row("Z", fixed(p.z, 3), "z1");
        double z = 0;
        if (groundElevation(doc, p.xy(), z)) r.row("Cota do TN", fixed(z, 3));
        break;
    }
    case EntDimension: {
        r.row("Tipo", dimKindName(e.style));
        r.row("Medida", dimMeasureText(doc, e));
        r.row("Texto (<> = medida)", e.text, "txt");
        // The style is looked up through the document, and the suffix tells an annotative style
        // from a fixed one.
        const DimStyle& style = doc.dimStyleOf(e);
        r.row("Estilo", style.name + (style.annotative ? " (anotativa)" : " (fixa)"), "", "rp:dimstyle");
        r.row("Editar estilo", "Abrir estilos de cota...", "", "rp:dimstyleedit");
        break;
    }
    case EntHatch:
        r.row("Tipo", e.style == 1 ? "MPOLIGONO" : "Hachura");
        // A hatch reuses the general entity fields: text holds the pattern, height the scale,
        // rotation the angle and radius the transparency in percent.
        r.row("Padrao", e.text, "hpat");
        r.row("Escala", fixed(e.height, 4), "hscale");
        r.row("Angulo", fixed(degrees(e.rotation), 2), "hang");
        r.row("Transparencia (%)", fixed(e.radius, 0), "htr");
        r.row("Contornos", std::to_string(e.loops.size()));
        // Tally counts no area for hatches, so the general block has no area row for them and this
        // is where it appears.
        r.row("Area", fixed(regionArea(e.loops), 3) + " m2");
        r.row("Perimetro", fixed(e.length(), 3));
        r.row("Editar", "Padrao, escala, cor...", "", "rp:run:HACHURAEDIT");
        break;
    case EntInsert:
        // An insert reuses fields too: text is the block's name and height the X scale, while the
        // Y scale comes from insertScaleY.
        r.row("Bloco", e.text);
        r.row("Insercao X (E)", fixed(vx(0).x, 3), "x1");
        r.row("Insercao Y (N)", fixed(vx(0).y, 3), "y1");
        r.row("Escala X", fixed(e.height, 4), "bsx");
        r.row("Escala Y", fixed(insertScaleY(e), 4), "bsy");
        r.row("Rotacao", fixed(degrees(e.rotation), 2), "rot");
        r.row("Editar", "Abrir no editor de blocos...", "", "rp:run:EDITARBLOCO");
        break;
    default: break;
    }
}

// What a run of the selected entities has in common and adds up to, against the first entity.
struct Tally {
    // The flags start at the value that changes nothing when merged: false for those joined by
    // "or", true for sameType and allPoints, joined by "and". An empty Tally is therefore neutral
    // in add.
    bool mixedLayer = false, mixedColor = false, mixedLinetype = false, mixedLineweight = false;
    bool sameType = true, allPoints = true, anyLined = false, explodable = false;
    // One slot per type from 0 to EntInsert, plus a last one for a type outside that range.
    int32_t perType[EntInsert + 2] = {};
    double length = 0, area = 0;
    int32_t joinable = 0;

    // Differences are noted against the first entity only, which is enough: if none differs from
    // it, all are alike.
    void add(const Entity& first, const Entity& e) {
        if (e.layer != first.layer) mixedLayer = true;
        if (e.color != first.color) mixedColor = true;
        if (e.linetype != first.linetype) mixedLinetype = true;
        if (e.lineweight != first.lineweight) mixedLineweight = true;
        if (e.type != first.type) sameType = false;
        if (e.type != EntPoint) allPoints = false;
        if (e.type != EntText && e.type != EntPoint) anyLined = true;
        // The range test keeps an unknown type from indexing outside the array.
        ++perType[e.type >= 0 && e.type <= EntInsert ? e.type : EntInsert + 1];
        if (e.type != EntText && e.type != EntPoint && e.type != EntDimension) length += quickLength(e);
        if (e.type == EntCircle) area += kPi * e.radius * e.radius;
        if (e.type == EntPolyline && e.closed) area += closedPolylineArea(e);
        // Lines and open polylines only; entityBlock offers the join button from two of them on.
        if (e.type == EntLine || (e.type == EntPolyline && !e.closed)) ++joinable;
        if (e.type == EntPolyline || e.type == EntHatch) explodable = true;
    }
    // Both tallies must have been taken against the same first entity, or a difference between
    // them would go unnoticed. A new field has to be merged here as well: even a selection of one
    // block passes through this function and would lose it.
    void add(const Tally& t) {
        mixedLayer = mixedLayer || t.mixedLayer;
        mixedColor = mixedColor || t.mixedColor;
        mixedLinetype = mixedLinetype || t.mixedLinetype;
        mixedLineweight = mixedLineweight || t.mixedLineweight;
        sameType = sameType && t.sameType;
        allPoints = allPoints && t.allPoints;
        anyLined = anyLined || t.anyLined;
        explodable = explodable || t.explodable;
        for (size_t k = 0; k < std::size(perType); ++k) perType[k] += t.perType[k];
        length += t.length;
        area += t.area;
        joinable += t.joinable;
    }
};

// The tally of the whole selection. Blocks of a fixed size are tallied side by side and added
// in their order, so the sums do not depend on how many threads took part.
Tally tallyOf(const std::vector<const Entity*>& es) {
    constexpr size_t kBlock = 4096;
    // Rounds up so that the remainder gets a block: 10000 entities give 14095 / 4096 = 3 blocks,
    // the last covering 8192 to 9999.
    const size_t blocks = (es.size() + kBlock - 1) / kBlock;
    // Each block writes to its own element, so the threads need no lock.
    std::vector<Tally> part(blocks);
    splitRanges(blocks, 2, [&](size_t firstBlock, size_t lastBlock) {
        for (size_t b = firstBlock; b < lastBlock; ++b)
            for (size_t k = b * kBlock; k < std::min(es.size(), (b + 1) * kBlock); ++k) {
                // The vertices live apart from the entities: ask for those a few entities
                // ahead, so that a large selection does not wait for each list in turn.
                if (k + 8 < es.size()) __builtin_prefetch(es[k + 8]->vertices.data());
                part[b].add(*es[0], *es[k]);
            }
    });
    Tally all;
    // Floating-point sums depend on the order of addition; going through the blocks by index keeps
    // that order fixed.
    for (const Tally& t : part) all.add(t);
    return all;
}

// Needs at least one entity, as the first one supplies each value the selection has in common;
// gatherProperties checks this before the call.
void entityBlock(const Editor& ed, const std::vector<const Entity*>& es, Rows& r) {
    const Document& doc = ed.doc;
    const Entity& first = *es[0];
    const Tally sum = tallyOf(es);
    const std::string layer = sum.mixedLayer ? std::string("*VARIOS*") : first.layer;
    const std::string& linetype = first.linetype;
    // Colour can use -1 to say "mixed", but a lineweight of -1 already means "by layer", so for
    // lineweight the separate flag decides and must be tested first.
    const int32_t color = sum.mixedColor ? -1 : first.color, lineweight = first.lineweight;
    const bool sameType = sum.sameType, mixedLinetype = sum.mixedLinetype, mixedLineweight = sum.mixedLineweight;
    const bool allPoints = sum.allPoints, anyLined = sum.anyLined, explodable = sum.explodable;
    const int32_t* perTypeCount = sum.perType;
    const double length = sum.length, area = sum.area;
    const int32_t joinable = sum.joinable;
    const bool one = es.size() == 1;
    if (one) {
        r.section(entityTypeName(first.type));
    } else {
        r.section(std::to_string(es.size()) + " objetos" +
                  (sameType ? std::string(" (") + entityTypeName(first.type) + ")" : std::string()));
        std::map<std::string, int32_t> perType; // by name, in byte order
        // Entities of an unknown type are listed under the name of EntPoint. The += matters
        // because two slots can then share a name: 3 points and 1 unknown show as 4.
        for (int32_t t = 0; t <= EntInsert + 1; ++t)
            if (perTypeCount[t]) perType[entityTypeName(t > EntInsert ? EntPoint : t)] += perTypeCount[t];
        for (const auto& [name, n] : perType) r.row("  " + name, std::to_string(n));
    }
    r.section("Geral");
    r.row("Camada", layer, "", "rp:layer", layer == "*VARIOS*" ? 0 : layerSwatch(doc, layer));
    if (color == -1) r.row("Cor", "*VARIAS*", "", "rp:color");
    else if (color == 256) r.row("Cor", "Por camada", "", "rp:color", layerSwatch(doc, first.layer));
    else r.row("Cor", "ACI " + std::to_string(color), "", "rp:color", aciColor(color));
    // The point size belongs to the document and not to the entity, so the row opens a command
    // instead of taking a typed value.
    if (allPoints)
        r.row("Tamanho (pontos)", fixed(doc.pointSize, 2) + (doc.pointSizeAbsolute ? " unid." : " % da tela"), "",
              "rp:run:TIPOPONTO");
    // One lined entity in the selection is enough for these rows; texts and points alone do not
    // bring them up.
    if (anyLined) {
        r.row("Espessura",
              mixedLineweight        ? "*VARIAS*"
                  : lineweight == -1 ? "PorCamada (" + lineweightText(doc.lineweightOf(first)) + ")"
                                     : lineweightText(lineweight),
              "", "rp:lw");
        // An empty name means "by layer". The mixed case is tested first, since the first entity's
        // name says nothing about the others, and a linetype that cannot be found is shown as
        // CONTINUOUS.
        std::string lt = linetype;
        if (mixedLinetype) lt = "*VARIOS*";
        else if (lt.empty()) {
            const Linetype* byLayer = doc.linetypeOf(first);
            lt = "PorCamada (" + (byLayer ? byLayer->name : std::string("CONTINUOUS")) + ")";
        }
        r.row("Tipo de linha", lt, "", "rp:run:TIPOLINHA");
    }
    // Only a single line gets the "len" key. For any other entity, or for a total, the length is
    // read-only.
    if (length > 0)
        r.row(one ? "Comprimento" : "Compr. total", fixed(length, 3), one && first.type == EntLine ? "len" : "");
    std::string ground;
    // The cheap tests stand first, so the surfaces are searched only for a single line.
    if (one && first.type == EntLine && groundDistanceRow(doc, first, ground))
        r.row("No terreno", ground, "", "rp:run:DISTTOPO");
    if (area > 0) r.row(one ? "Area" : "Area total", fixed(area, 3) + " m2");
    if (one) geometryRows(doc, first, r);

    r.section("Acoes");
    const std::pair<const char*, const char*> common[] = {
        {"Mover", "MOVER"},       {"Copiar", "COPIAR"},   {"Girar", "ROTACIONAR"},       {"Escala", "ESCALA"},
        {"Espelhar", "ESPELHAR"}, {"Alinhar", "ALINHAR"}, {"Para camada", "PARACAMADA"}, {"Listar", "LISTAR"}};
    for (const auto& [label, command] : common) r.button(label, command);
    if (joinable >= 2) r.button("Juntar", "JUNTAR");
    if (explodable) r.button("Explodir", "EXPLODIR");
    r.button("Apagar", "APAGAR");
}

// For a selection without entities. With entities present entityBlock has already written an
// actions section, and a second one would repeat its buttons.
void objectActions(Rows& r) {
    r.section("Acoes");
    const std::pair<const char*, const char*> acts[] = {
        {"Mover", "MOVER"},       {"Copiar", "COPIAR"},   {"Girar", "ROTACIONAR"}, {"Escala", "ESCALA"},
        {"Espelhar", "ESPELHAR"}, {"Alinhar", "ALINHAR"}, {"Apagar", "APAGAR"}};
    for (const auto& [label, command] : acts) r.button(label, command);
}

} // namespace

// Entities and objects share one id space in ed.selection, so each list is walked and matched
// against that set. The entity pointers gathered here point into the document and serve only
// during this call.
std::vector<PropertyRow> gatherProperties(const Editor& ed) {
    Rows r;
    // One walk over each list with a set lookup: looking every selected id up by itself would be
    // quadratic for a large selection.
    const Document& doc = ed.doc;
    std::vector<const Entity*> entities;
    std::vector<int32_t> objects;
    if (!ed.selection.empty()) {
        // Entities are normally stored in ascending id order: then the walk runs alongside the
        // sorted selection; an id out of order is looked up and the list sorted afterwards. The
        // walk is cut into ranges side by side, each starting its own walk of the selection: for
        // a large selection the time goes into waiting for memory, and threads wait together.
        const std::vector<Entity>& items = doc.entities.items();
        // What one range found, plus what is needed to join it to its neighbours. lastId is the
        // highest id met, not the one stored last, and firstId 0 means that the range held no
        // usable id.
        struct Part {
            std::vector<const Entity*> found;
            int32_t firstId = 0, lastId = 0;
            bool ordered = true;
        };
        // At least one part, as the bounds below divide by this number.
        const size_t parts = std::max<size_t>(1, rangeCount(items.size(), 16384));
        std::vector<Part> part(parts);
        splitRanges(parts, 1, [&](size_t firstPart, size_t lastPart) {
            for (size_t k = firstPart; k < lastPart; ++k) {
                Part& out = part[k];
                // Neighbouring parts meet without gap or overlap: 10 items in 3 parts run 0 to 3,
                // 3 to 6 and 6 to 10, each end exclusive.
                const size_t from = items.size() * k / parts, to = items.size() * (k + 1) / parts;
                auto at = ed.selection.end();
                int32_t highest = 0;
                for (size_t i = from; i < to; ++i) {
                    const Entity& e = items[i];
                    // Entries with id 0 are passed over, as in the object lists below; this also
                    // leaves 0 free to mean "none yet" in Part.
                    if (e.id == 0) continue;
                    // The position in the selection is found by search once per part, at its first
                    // usable id; from there on it only moves forward.
                    if (out.firstId == 0) {
                        out.firstId = e.id;
                        at = ed.selection.lower_bound(e.id);
                    }
                    out.lastId = std::max(out.lastId, e.id);
                    bool selected = false;
                    // With 5 and 9 selected and stored ids 3, 5, 7, 9, the iterator waits at 5,
                    // matches it, moves to 9 when 7 is reached and matches again. The whole range
                    // costs one pass over its share of the selection.
                    if (e.id > highest) {
                        highest = e.id;
                        while (at != ed.selection.end() && *at < e.id) ++at;
                        selected = at != ed.selection.end() && *at == e.id;
                    } else {
                        // For a smaller or repeated id the iterator may already have moved past
                        // the match, so the set is asked directly. The flag makes the final list
                        // be sorted.
                        out.ordered = false;
                        selected = ed.selection.count(e.id) > 0;
                    }
                    if (selected) out.found.push_back(&e);
                }
            }
        });
        bool ordered = true;
        int32_t before = 0;
        for (const Part& p : part) {
            entities.insert(entities.end(), p.found.begin(), p.found.end());
            if (p.firstId == 0) continue;
            // Parts in order are not enough; each must also start above the highest id before it.
            // If one ends at 40 and the next starts at 38, the joined list needs sorting. Parts
            // without ids were skipped above and leave the mark as it is.
            if (!p.ordered || p.firstId <= before) ordered = false;
            before = p.lastId;
        }
        if (!ordered)
            std::sort(entities.begin(), entities.end(), [](const Entity* a, const Entity* b) { return a->id < b->id; });
        const auto take = [&](const auto& list) {
            for (const auto& o : list)
                if (o.id != 0 && ed.selection.count(o.id)) objects.push_back(o.id);
        };
        take(doc.points);
        take(doc.surfaces);
        take(doc.alignments);
        // Gathered kind by kind, the ids are put in ascending order here.
        std::sort(objects.begin(), objects.end());
    }
    if (!objects.empty()) objectsBlock(ed, objects, r);
    if (!entities.empty()) entityBlock(ed, entities, r);
    // Comes after the entity block, so with entities selected the notice stands below their
    // actions, while objects alone get their actions after it.
    if (!entities.empty() || !objects.empty()) outOfDateBlock(ed, entities, objects, r);
    if (entities.empty() && !objects.empty()) objectActions(r);
    else if (entities.empty()) drawingSummary(ed, r);
    // Tests the selection itself and not the lists found, so that ids matching nothing in the
    // document can still be cleared.
    if (!ed.selection.empty())
        r.out.push_back({PropertyRow::ClearBar, "Limpar selecao (Esc)", "", "", "rp:selclear", 0});
    return r.out;
}

} // namespace kz
