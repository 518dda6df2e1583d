// CADERNETA: a total-station field book of any format read, its traverse adjusted with the
// drawing's tolerances and drawn: station and side-shot COGO points, the traverse polyline and
// its coordinate and closure tables, the report on the command line.
#include <unordered_set>

#include "core/commands/api/step_machine.h"
#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
#include "core/document/model/entity.h"
#include "core/document/text/number_text.h"
#include "core/survey/commands/survey_builders.h"
#include "core/survey/commands/survey_points.h"
#include "core/survey/commands/survey_steps.h"
#include "core/survey/fieldbook/field_book_load.h"
#include "core/survey/traverse/traverse.h"
#include "core/tables/insert_table.h"

namespace kz::survey {

namespace {

struct FieldBookCommand : W {
    std::string path;
    FieldBook book;
    int compensation = 0;
};

int loadBook(FieldBookCommand& c, Editor& ed) {
    c.book = FieldBook{};
    std::string error;
    if (!loadFieldBook(c.path, c.book, error)) {
        ed.print("Erro: " + error);
        return kFinish;
    }
    ed.addDrawingPointsToFieldBook(c.book);
    std::string line = c.path + ": " + std::to_string(c.book.observations.size()) + " observacoes, " +
                       std::to_string(c.book.knownPoints.size()) +
                       " pontos de coordenada conhecida (caderneta + desenho).";
    if (c.book.skipped > 0) {
        line += ' ';
        line += std::to_string(c.book.skipped);
        line += " linha(s) ignorada(s).";
    }
    ed.print(line);
    return kNext;
}

std::string heightText(bool has, double h) { return has ? formatFixed(h, 3) : "-"; }

int drawTraverse(FieldBookCommand& c, Editor& ed) {
    const TraverseResult r = adjustTraverse(c.book, ed.traverseParams(c.compensation));
    if (!r.ok) {
        ed.print("Poligonal nao calculada: " + r.error + ".");
        return kFinish;
    }
    ed.pushUndo();
    Document& doc = ed.doc;
    doc.ensureLayer("LEV-POLIGONAL", 1);
    doc.ensureLayer("LEV-TABELAS", 7);
    const std::string stem = fileStem(c.path);
    const int32_t group = doc.addGroup("Poligonal " + stem, true);
    const size_t firstEntity = doc.entities.size();

    PointNumbers numbers(doc);
    std::unordered_set<std::string> descriptions;
    descriptions.reserve(doc.points.size() * 2 + 16);
    for (const CogoPoint& p : doc.points) descriptions.insert(p.description);
    auto inDrawing = [&](const std::string& name) {
        if (descriptions.count(name)) return true;
        // The decimal text of a number: digits with an optional minus, no leading zero.
        if (name.empty() || name.size() > 11) return false;
        const bool minus = name[0] == '-';
        const std::string digits = minus ? name.substr(1) : name;
        if (digits.empty() || (digits[0] == '0' && digits.size() > 1) || (minus && digits == "0")) return false;
        int64_t v = 0;
        for (char ch : digits) {
            if (ch < '0' || ch > '9') return false;
            v = v * 10 + (ch - '0');
        }
        if (minus) v = -v;
        return v >= INT32_MIN && v <= INT32_MAX && numbers.taken(int32_t(v));
    };

    Box box;
    std::vector<Vec2> vertices;
    int created = 0;
    for (size_t i = 0; i < r.points.size(); ++i) {
        const TraversePoint& s = r.points[i];
        vertices.push_back({s.east, s.north});
        box.add(Vec2{s.east, s.north});
        if (i == 0 && c.book.findPoint(s.name)) continue;
        if (inDrawing(s.name)) continue;
        ed.addSurveyPoint(s.name, s.east, s.north, s.hasHeight ? s.height : 0, "EST " + s.name, &numbers);
        ++created;
    }
    ed.addPolyline("LEV-POLIGONAL", vertices, r.kind == 1, 256);
    for (const RadiatedPoint& p : r.radiated) {
        ed.addSurveyPoint(p.name, p.east, p.north, p.hasHeight ? p.height : 0, p.description, &numbers);
        box.add(Vec2{p.east, p.north});
        ++created;
    }

    std::vector<std::vector<std::string>> rows;
    rows.reserve(r.points.size());
    for (size_t i = 0; i < r.points.size(); ++i) {
        const TraversePoint& s = r.points[i];
        rows.push_back({s.name, i == 0 ? std::string() : dmsText(s.azimuth, 0),
                        i == 0 ? std::string() : formatFixed(s.distance, 3), formatFixed(s.east, 3),
                        formatFixed(s.north, 3), heightText(s.hasHeight, s.height)});
    }
    const double h = doc.labelHeight;
    const Vec2 corner = box.valid() ? Vec2{box.xmax + 8 * h, box.ymax} : Vec2{0, 0};
    insertTable(ed, corner, "POLIGONAL - " + stem, {"Estacao", "Azimute", "Distancia (m)", "E (m)", "N (m)", "Cota (m)"},
                rows, {12, 12, 11, 13, 14, 10}, h, "LEV-TABELAS");
    std::vector<std::vector<std::string>> closure;
    for (const std::string& line : r.report) closure.push_back({line});
    insertTable(ed, {corner.x, corner.y - 2.2 * h * double(rows.size() + 4)}, "FECHAMENTO", {"Resultado"}, closure,
                {72}, h, "LEV-TABELAS");

    for (const std::string& line : r.report) ed.print(line);
    ed.print(std::to_string(created) +
             " ponto(s) COGO criados (estacoes e irradiacoes); poligonal na camada LEV-POLIGONAL.");
    doc.meta["LEV:ULTIMA"] = r.report.empty() ? std::string() : r.report.front();
    if (!r.angularOk || !r.linearOk)
        ed.print("ATENCAO: fechamento fora da tolerancia (CONFIGLEVANTAMENTO ajusta os limites conforme a classe da "
                 "NBR 13133).");
    // The entities of this command without a group of their own join the traverse's group.
    for (size_t i = firstEntity; i < doc.entities.size(); ++i)
        if (doc.entities[i].group == 0) doc.entities[i].group = group;
    ed.markChanged(Change::Drawing);
    ed.zoomExtents();
    return kFinish;
}

} // namespace

std::unique_ptr<Command> cFieldBook() {
    auto c = std::make_unique<FieldBookCommand>();
    FieldBookCommand* self = c.get();
    fileFirst(self, "Abrir caderneta de estacao total",
              "Caderneta (*.gsi;*.jxl;*.sdr;*.raw;*.rw5;*.csv;*.txt)|*.gsi;*.jxl;*.jobxml;*.sdr;*.raw;*.rw5;*.csv;*.txt",
              &self->path, [self](Editor& ed) { return loadBook(*self, ed); });
    addOpt(self, "Compensacao", {"Bowditch", "Transito"}, &self->compensation,
           [self](Editor& ed) { return drawTraverse(*self, ed); });
    return c;
}

} // namespace kz::survey
