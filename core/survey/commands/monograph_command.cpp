// MONOGRAFIA: one A4 page per survey monument with its SIRGAS 2000 coordinates and precisions, a
// location sketch drawn from the drawing beside an optional photo, the access description and the
// technician's signature.
#include <algorithm>
#include <cmath>
#include <filesystem>

#include "core/commands/api/step_machine.h"
#include "core/commands/api/typed_answer.h"
#include "core/coords/crs_def.h"
#include "core/document/editor/editor.h"
#include "core/document/model/cogo_point.h"
#include "core/document/model/point_mark.h"
#include "core/document/model/point_numbers.h"
#include "core/document/model/point_source.h"
#include "core/document/model/point_origin_text.h"
#include "core/document/model/typed_point.h"
#include "core/document/model/document.h"
#include "core/document/model/drawing_crs.h"
#include "core/document/text/accents.h"
#include "core/document/text/number_text.h"
#include "core/host/host.h"
#include "core/imagery/ortho_cache.h"
#include "core/imagery/raster/decode_image.h"
#include "core/io/files/atomic_write.h"
#include "core/io/files/same_path.h"
#include "core/io/files/utf8_path.h"
#include "core/paint/painter.h"
#include "core/pdf/pdf_report.h"
#include "core/survey/commands/lat_lon_text.h"
#include "core/survey/commands/monograph.h"
#include "core/survey/commands/survey_builders.h"
#include "core/survey/commands/survey_report.h"
#include "core/survey/commands/survey_steps.h"

namespace kz {

namespace {

constexpr double kMm = 3.7795;
constexpr size_t kRangeLimit = 5000;
constexpr int32_t kPhotoSide = 1400;

// Blanks, a sign and the digits at the start of the text; 0 without a digit. Saturates at the
// limits of int32.
int32_t leadingInt(const std::string& s) {
    size_t i = 0;
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
    int64_t v = 0;
    for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) v = std::min<int64_t>(v * 10 + (s[i] - '0'), INT32_MAX);
    return int32_t(negative ? -v : v);
}

} // namespace

std::vector<int32_t> parseMonumentNumbers(const std::string& text) {
    std::string t = text;
    for (char& c : t)
        if (c == ';' || c == ' ' || c == '\t') c = ',';
    std::vector<int32_t> out;
    size_t from = 0;
    while (from <= t.size()) {
        const size_t comma = t.find(',', from);
        const std::string piece = t.substr(from, comma == std::string::npos ? std::string::npos : comma - from);
        from = comma == std::string::npos ? t.size() + 1 : comma + 1;
        if (piece.empty()) continue;
        const size_t dash = piece.find('-', 1);
        if (dash == std::string::npos) {
            out.push_back(leadingInt(piece));
            continue;
        }
        int64_t a = leadingInt(piece.substr(0, dash)), b = leadingInt(piece.substr(dash + 1));
        if (a > b) std::swap(a, b);
        for (int64_t n = a; n <= b && out.size() < kRangeLimit; ++n) out.push_back(int32_t(n));
    }
    return out;
}

Raster shrinkPhoto(const Raster& photo) {
    const int32_t larger = std::max(photo.width, photo.height);
    if (larger <= kPhotoSide) return photo;
    const int32_t k = (larger + kPhotoSide - 1) / kPhotoSide;
    Raster out;
    out.width = photo.width / k;
    out.height = photo.height / k;
    out.pixels.resize(size_t(out.width) * size_t(out.height));
    for (int32_t j = 0; j < out.height; ++j)
        for (int32_t i = 0; i < out.width; ++i)
            out.pixels[size_t(j) * size_t(out.width) + size_t(i)] =
                photo.pixels[size_t(j) * size_t(k) * size_t(photo.width) + size_t(i) * size_t(k)];
    return out;
}

void drawMonumentSketch(Painter& painter, double x, double y, double w, double h, bool hasPhoto, Editor& editor,
                        const CogoPoint& point, const Raster& photo) {
    const double c = hasPhoto ? w / 2 - 2 * kMm : w;
    const double smaller = std::min(c, h) / kMm;
    const double l = std::ceil(80000 / std::max(smaller, 1e-6));
    int32_t m = 0;
    for (int32_t s : {100, 200, 250, 500, 750, 1000, 1500, 2000, 2500, 5000, 10000, 20000, 25000, 50000})
        if (s >= l) {
            m = s;
            break;
        }
    if (m == 0) m = l > 1e9 ? 1000000000 : int32_t(l);

    Sheet sheet;
    sheet.paperIndex = 4;
    sheet.frameTemplate = 7;
    sheet.mainPlan = false;
    sheet.northArrow = false;
    sheet.graphicScale = false;
    SheetView view;
    view.name = "CROQUI";
    view.x = 0;
    view.y = 0;
    view.width = c / kMm;
    view.height = h / kMm;
    view.center = {point.easting, point.northing};
    view.scale = m;
    view.kind = 0;
    view.textScale = 1;
    view.rotation = 0;
    // The image the drawing's sheet views show, but never one that lies on the network: the path
    // came with the drawing.
    for (const Sheet& s : editor.doc.sheets)
        for (const SheetView& v : s.views)
            if (!v.orthophoto.empty()) view.orthophoto = v.orthophoto;
    if (isNetworkPath(view.orthophoto)) view.orthophoto.clear();
    sheet.views.push_back(view);

    const int32_t style = editor.paperSpace.plotStyleOverride;
    const bool figure = editor.paperSpace.sheetAsFigure;
    editor.paperSpace.plotStyleOverride = 1;
    editor.paperSpace.sheetAsFigure = true;
    editor.drawSheet(painter, sheet, {x, y}, kMm, true);
    editor.paperSpace.plotStyleOverride = style;
    editor.paperSpace.sheetAsFigure = figure;

    const uint32_t black = 0xFF000000u;
    const double cx = x + c / 2, cy = y + 6 * kMm + (h - 6 * kMm) / 2;
    const std::vector<Vec2> marker = {
        {cx, cy - 2.6 * kMm}, {cx + 2.2 * kMm, cy + 1.4 * kMm}, {cx - 2.2 * kMm, cy + 1.4 * kMm}};
    painter.fillPolygon(marker, 0xFF0000D2u);
    painter.setPen(black, 0.8, false);
    painter.polyline(marker, true);
    const double d = x + c - 8 * kMm, top = y + 9 * kMm;
    painter.fillPolygon({{d, top}, {d + 2.2 * kMm, top + 8 * kMm}, {d, top + 6 * kMm}}, black);
    const std::vector<Vec2> left = {{d, top}, {d - 2.2 * kMm, top + 8 * kMm}, {d, top + 6 * kMm}};
    painter.fillPolygon(left, 0xFFFFFFFFu);
    painter.setPen(black, 0.8, false);
    painter.polyline(left, true);
    painter.setBold(true);
    painter.text(d - painter.textWidth("N", 3 * kMm) / 2, top - 0.8 * kMm, "N", 3 * kMm, 0, black);
    painter.setBold(false);
    painter.text(x + 2 * kMm, y + h - 2 * kMm, "ESC. 1:" + std::to_string(m), 2.4 * kMm, 0, black);
    painter.setPen(black, 0.8, false);
    painter.polyline({{x, y}, {x + c, y}, {x + c, y + h}, {x, y + h}}, true);
    if (!hasPhoto || photo.width < 1 || photo.height < 1) return;
    const double px = x + w / 2 + 2 * kMm, pw = w / 2 - 2 * kMm;
    const double f = std::min(h / photo.height, pw / photo.width);
    const double iw = photo.width * f, ih = photo.height * f;
    painter.image(photo.pixels.data(), photo.width, photo.height, px + (pw - iw) / 2, y + (h - ih) / 2, iw, ih);
    painter.setPen(black, 0.8, false);
    painter.polyline({{px, y}, {px + pw, y}, {px + pw, y + h}, {px, y + h}}, true);
}

MonumentCoordinates monumentCoordinates(const Document& doc, const CogoPoint& p) {
    MonumentCoordinates out;
    // A point at elevation 0 has no height (as a traverse reads it): none is printed for it.
    const std::string height = isGivenHeight(p.elevation) ? formatComma(p.elevation, 3) : accentuate("nao informada");
    const CrsDef crs = drawingCrs(doc);
    out.title = "COORDENADAS (" + drawingSystemName(doc) + ")";
    out.rows.push_back({"E (m)", formatComma(p.easting, 3), "N (m)", formatComma(p.northing, 3)});
    if (!crs.isGeoreferenced()) {
        out.rows.push_back({"Cota (m)", height, "", ""});
        return out;
    }
    out.geographic = drawingToGeo(doc, p.easting, p.northing, out.lat, out.lon);
    // Latitude and longitude are always given on SIRGAS 2000: the page says so, and from what.
    const bool converted = crs.datum == 1 || crs.datum == 2;
    out.rows.push_back(
        {"Lat/long", "SIRGAS 2000", converted ? "Convertidas de" : "", converted ? datumName(crs.datum) : ""});
    const std::string none = accentuate("(sem conversao)");
    out.rows.push_back({"Latitude", out.geographic ? latLonText(out.lat, false) : none, "Longitude",
                        out.geographic ? latLonText(out.lon, true) : none});
    if (crs.kind == 0)
        out.rows.push_back({"Fuso / MC",
                            std::to_string(crs.zone) + (crs.south ? " S" : " N") + "  /  " +
                                std::to_string(6 * crs.zone - 183) + "\xC2\xB0",
                            "Altitude (m)", height});
    else out.rows.push_back({"Altitude (m)", height, "", ""});
    return out;
}

} // namespace kz

namespace kz::survey {

namespace {

struct MonographCommand : W {
    std::string numbers, kind{"Marco de concreto"}, access, photo, out;
    bool dialogs = false; // taken at the start: a command typed with "-" asks on the command line only
    // The numbers as typed, the points each answers to (ids, drawing order) and the one taken
    // (0 none); for the numbers answered by more than one point, by their place in the list, a
    // question asked in turn.
    std::vector<int32_t> typed;
    std::vector<std::vector<int32_t>> answering;
    std::vector<int32_t> taken;
    std::vector<size_t> toAsk;
    std::vector<PointQuestion> questions;
};

// What a run that cannot be asked takes, and why: the one point holding GNSS precisions, else as
// every command that picks a typed point takes one (typedPointRule).
int ruleChoice(const Document& doc, int32_t n, const std::vector<const CogoPoint*>& points, std::string& why) {
    int withSigmas = -1, count = 0;
    for (size_t i = 0; i < points.size(); ++i) {
        double e = 0, no = 0, h = 0;
        if (markSigmas(doc, *points[i], e, no, h)) withSigmas = int(i), ++count;
    }
    if (count == 1) {
        why = "o único com precisões GNSS";
        return withSigmas;
    }
    return typedPointRule(points, std::to_string(n), why);
}

// The points chosen for the numbers asked, once every question is settled.
int32_t takeChosen(MonographCommand& c, int32_t afterChoice) {
    for (size_t k = 0; k < c.toAsk.size(); ++k) {
        const size_t at = c.toAsk[k];
        const int chosen = c.questions[k].chosen;
        c.taken[at] = chosen >= 0 && size_t(chosen) < c.answering[at].size() ? c.answering[at][size_t(chosen)] : 0;
    }
    return afterChoice;
}

// The typed numbers resolved: one point each, or asked among those that answer (told by rule
// in a run that cannot be asked).
int32_t resolveMonuments(MonographCommand& c, Editor& ed, int32_t askStep, int32_t afterChoice) {
    c.typed = parseMonumentNumbers(c.numbers);
    c.answering.clear();
    c.taken.clear();
    c.toAsk.clear();
    c.questions.clear();
    for (size_t i = 0; i < c.typed.size(); ++i) {
        std::vector<int32_t> ids;
        const std::vector<const CogoPoint*> points = pointsAnsweringNumber(ed.doc, c.typed[i]);
        for (const CogoPoint* p : points) ids.push_back(p->id);
        c.taken.push_back(ids.size() == 1 ? ids.front() : 0);
        c.answering.push_back(std::move(ids));
        if (points.size() < 2) continue;
        const std::string n = std::to_string(c.typed[i]);
        PointQuestion q = candidateQuestion(ed.doc, n, "ao número " + n + " de marco", points, "qual é o marco?");
        q.unasked = ruleChoice(ed.doc, c.typed[i], points, q.unaskedWhy);
        c.toAsk.push_back(i);
        c.questions.push_back(std::move(q));
    }
    return askQuestions(ed, c.questions, askStep, [&c, afterChoice](Editor&) { return takeChosen(c, afterChoice); });
}

bool isFolder(const std::string& path) {
    std::filesystem::path p;
    std::error_code ec;
    return !path.empty() && pathFromUtf8(path, p) && std::filesystem::is_directory(p, ec);
}

bool isFile(const std::string& path) {
    std::filesystem::path p;
    std::error_code ec;
    return pathFromUtf8(path, p) && std::filesystem::is_regular_file(p, ec);
}

// The monument's photo, read and shrunk; an empty raster when there is none or it does not read.
// In a folder the photo is named as the user named the mark, else by its number, else by the
// name its file gave it (a mark renumbered on import keeps the name it was photographed under);
// `used` gets the file taken.
Raster photoOf(const MonographCommand& c, bool folder, bool first, const std::vector<std::string>& names,
               std::string& used) {
    std::string path;
    if (folder) {
        for (const std::string& name : names) {
            for (const char* ext : {".jpg", ".jpeg", ".png", ".JPG", ".JPEG", ".PNG"}) {
                const std::string candidate = c.photo + "/" + name + ext;
                if (isFile(candidate)) {
                    path = candidate;
                    break;
                }
            }
            if (!path.empty()) break;
        }
    } else if (first) {
        path = c.photo;
    }
    used = path;
    Raster photo;
    if (path.empty()) return photo;
    std::string bytes, error;
    if (!readWholeFile(path, bytes, error, size_t(512) << 20)) return photo;
    Raster decoded;
    if (!decodeImage(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), decoded, nullptr)) return photo;
    bytes.clear();
    return shrinkPhoto(decoded);
}

std::string number3(double v) { return formatComma(v, 3); }

void writeMonograph(Editor& ed, const MonographCommand& c) {
    std::vector<const CogoPoint*> monuments;
    std::vector<std::string> typedNames;
    for (size_t i = 0; i < c.taken.size(); ++i)
        if (const CogoPoint* p = c.taken[i] != 0 ? ed.doc.findPoint(c.taken[i]) : nullptr) {
            monuments.push_back(p);
            typedNames.push_back(std::to_string(c.typed[i]));
        }
    if (monuments.empty()) {
        ed.warn("Nenhum dos pontos informados existe no desenho.");
        return;
    }
    const MemorialSettings& m = ed.doc.memorial;
    // The report's own words are shown accented; the property, the monuments' descriptions and the
    // typed access text as they are.
    PdfReport pdf("Gardelmoran 3D - Monografia de marcos" + (m.propertyName.empty() ? "" : " - " + m.propertyName));
    pdf.ownText = accentuate;
    const bool folder = isFolder(c.photo);
    size_t photos = 0;
    std::vector<std::string> photoNotes;
    for (size_t i = 0; i < monuments.size(); ++i) {
        const CogoPoint& p = *monuments[i];
        if (i > 0) pdf.newPage();
        pdf.title("MONOGRAFIA DE MARCO", 5);
        pdf.paragraph("Marco " + std::to_string(p.number) + (p.description.empty() ? "" : " - " + p.description), 4.2,
                      true, false, 0xFF000000u);
        pdf.section(accentuate("IDENTIFICACAO"));
        pdf.keyValue("Tipo", c.kind, 46);
        if (!m.propertyName.empty()) pdf.keyValue(accentuate("Imovel"), m.propertyName, 46);
        if (!m.owner.empty()) pdf.keyValue(accentuate("Proprietario"), m.owner, 46);
        if (!m.municipality.empty())
            pdf.keyValue(accentuate("Municipio / UF"), m.municipality + (m.state.empty() ? "" : " / " + m.state), 46);
        pdf.keyValue("Data", m.placeAndDate.empty() ? todayText() : m.placeAndDate, 46);
        const MonumentCoordinates coordinates = monumentCoordinates(ed.doc, p);
        pdf.section(coordinates.title);
        std::vector<std::vector<std::string>> rows = coordinates.rows;
        double se = 0, sn = 0, sh = 0;
        if (markSigmas(ed.doc, p, se, sn, sh))
            rows.push_back({"Sigma E / N (m)", number3(se) + " / " + number3(sn), "Sigma h (m)", number3(sh)});
        pdf.table({"", "", "", ""}, rows, {28, 44, 28, 44}, 3.0);
        pdf.section("CROQUI E FOTO");
        std::vector<std::string> names{typedNames[i]};
        for (std::string other : {std::to_string(p.number), recordName(ed.doc, p)})
            if (!other.empty() && std::find(names.begin(), names.end(), other) == names.end())
                names.push_back(std::move(other));
        std::string photoFile;
        const Raster photo = photoOf(c, folder, i == 0, names, photoFile);
        const bool hasPhoto = photo.width >= 1 && photo.height >= 1;
        if (hasPhoto) ++photos;
        // A photo found under another name than the mark's number says which it was.
        if (hasPhoto && folder && fileStem(photoFile) != std::to_string(p.number))
            photoNotes.push_back("Marco " + std::to_string(p.number) + ": foto " + photoFile + ".");
        pdf.figure(88, [&](pdfw::PdfPainter& painter, double x, double y, double w, double h) {
            drawMonumentSketch(painter, x, y, w, h, hasPhoto, ed, p, photo);
        });
        if (!c.access.empty()) {
            pdf.section(accentuate("DESCRICAO E ACESSO"));
            pdf.paragraph(c.access, 3.2, false, true, 0xFF000000u);
        }
        pdf.signature(m.technician.empty() ? accentuate("Responsavel tecnico") : m.technician, m.councilNumber,
                      m.artTrt.empty() ? std::string() : "ART/TRT " + m.artTrt);
    }
    std::string error;
    if (!pdf.save(c.out, &error)) {
        ed.warn("Erro: " + error);
        return;
    }
    for (const std::string& note : photoNotes) ed.print(note);
    ed.print("Monografia gravada: " + c.out + " (" + std::to_string(monuments.size()) + " marco(s), " +
             std::to_string(photos) + " com foto).");
}

} // namespace

std::unique_ptr<Command> cMonograph() {
    auto c = std::make_unique<MonographCommand>();
    MonographCommand* self = c.get();
    c->onStart = [self](Editor& ed) {
        self->dialogs = ed.dialogsAllowed();
        if (!ed.doc.points.empty()) return true;
        ed.warn("Nenhum ponto COGO no desenho.");
        return false;
    };
    // Step 0 the numbers, step 1 (only where a number answers to more than one point) which
    // point is the mark, asked for each such number in turn; nothing is settled for the user
    // but by a routine, which says what it took.
    constexpr int32_t kKindStep = 2;
    constexpr int32_t kAskStep = 1;
    addTxt(c.get(), "Numeros dos pontos dos marcos (ex.: 1,5,10-12)", &c->numbers,
           [self](Editor& ed) { return resolveMonuments(*self, ed, kAskStep, kKindStep); });
    addQuestions(self, &self->questions, [self](Editor&) -> int32_t { return takeChosen(*self, kKindStep); });
    addTxt(c.get(), "Tipo de marco", &c->kind, {});
    addTxt(c.get(), "Descricao do local e itinerario de acesso", &c->access, {});
    auto write = [self](Editor& ed) {
        if (samePath(self->out, ed.doc.filePath) || (!self->photo.empty() && samePath(self->out, self->photo))) {
            ed.warn("Erro ao gravar " + self->out + " (e o desenho aberto ou a foto)");
            return;
        }
        writeMonograph(ed, *self);
    };
    c->addStep(
        kStepText,
        [] {
            return std::string(
                "Foto (arquivo JPG/PNG ou pasta com fotos nomeadas pelo numero do ponto; Enter = sem foto)");
        },
        [self, write](Editor& ed, const Input& in) -> int32_t {
            if (typedText(in)) self->photo = in.text;
            if (self->photo.size() >= 2 && self->photo.front() == '"' && self->photo.back() == '"')
                self->photo = self->photo.substr(1, self->photo.size() - 2);
            if (self->dialogs && ed.askReportPath("Salvar monografia", "PDF (*.pdf)|*.pdf", "pdf", self->out, write))
                return kFinish;
            return kNext;
        });
    addSaveStep(c.get(), "Arquivo PDF da monografia", &c->out, write, &c->photo);
    return c;
}

} // namespace kz::survey
