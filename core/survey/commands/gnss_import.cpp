// IMPGNSS: a GNSS collector's point list imported as COGO points with their precisions kept for
// the SIGEF spreadsheet and the monument monograph, or a RINEX observation header read into one
// approximate point.
#include <cmath>
#include <limits>

#include "core/commands/api/step_machine.h"
#include "core/coords/crs_def.h"
#include "core/coords/ellipsoid.h"
#include "core/coords/utm_range.h"
#include "core/document/editor/change_within_memory.h"
#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
#include "core/document/model/drawing_crs.h"
#include "core/document/model/point_mark.h"
#include "core/document/text/number_text.h"
#include "core/exchange/text/sigef_text.h"
#include "core/io/files/atomic_write.h"
#include "core/io/files/content_digest.h"
#include "core/survey/commands/lat_lon_text.h"
#include "core/survey/commands/survey_builders.h"
#include "core/survey/commands/survey_points.h"
#include "core/survey/commands/survey_steps.h"
#include "core/survey/gnss/gnss_csv.h"
#include "core/survey/gnss/rinex_header.h"
#include "core/survey/text/lines_fields.h"
#include "core/tables/insert_table.h"

namespace kz {

// Reads a GNSS file whole and branches on its text: a RINEX header yields one approximate point,
// other text is read as a collector's list. Both branches convert geographic positions to the
// drawing's system, refuse or leave out what cannot be placed, and add points tagged with the
// file's path and digest. Precisions or station data are then attached to the added points as
// marks. A drawing without a zone takes one from the file inside the same undo step, before its
// points are added.
std::string latLonText(double degrees, bool isLongitude) {
    const std::string dms = sigefDmsText(degrees, isLongitude);
    std::string words[4];
    size_t w = 0, from = 0;
    // Cuts the text at single spaces into at most four words: degrees, minutes, seconds and
    // hemisphere letter. A text of "22 10 5 S" comes out as 22°10'5" S.
    while (w < 4) {
        const size_t sp = dms.find(' ', from);
        words[w++] = dms.substr(from, sp == std::string::npos ? std::string::npos : sp - from);
        if (sp == std::string::npos) break;
        from = sp + 1;
    }
    if (w < 4) return dms; // "nan" and its kind: nothing to split
    return words[0] + "\xC2\xB0" + words[1] + "'" + words[2] + "\" " + words[3];
}

} // namespace kz

namespace kz::survey {

namespace {

// 512 shifted left by 20 bits is 536,870,912 bytes, or 512 MiB. The file is held in memory as one
// string, so the size is limited at reading.
constexpr size_t kMaxGnssFileBytes = size_t(512) << 20;

struct GnssCommand : W {
    std::string path;
};

bool hasZone(const Document& doc) { return doc.utmZone >= 1; }

std::string zoneText(const Document& doc) { return std::to_string(doc.utmZone) + (doc.utmSouth ? "S" : "N"); }

// Works in two passes over the list: the first converts and filters the positions, the second
// pairs the numbers given with their source points to build marks, counts and table rows. The
// counters live outside the guarded change because the messages are printed only after it has
// succeeded.
int importCollector(Editor& ed, const std::string& path, const std::string& text) {
    std::vector<GnssPoint> points;
    std::string error;
    size_t unread = 0, cut = 0;
    if (!readGnssCsv(text, points, error, &unread, &cut)) {
        ed.warn("Erro: " + error);
        return kFinish;
    }
    // The zone, the points and their table as one undo step inside the memory guard: a list of
    // millions of points draws as many rows, and memory running out anywhere in it leaves the
    // drawing as it was, its zone included, said as a message; an undo takes the zone back too.
    size_t withSigmas = 0, overLimit = 0, notFixed = 0, skipped = 0, outOfZone = 0, imported = 0;
    uint64_t renumbered = 0;
    CrsDef crs;
    std::string memory;
    const bool done = changeWithinMemory(
        ed, memory, path + ": ",
        "memória insuficiente para criar os pontos e desenhar a tabela GNSS: o desenho ficou como estava", [&] {
            if (!hasZone(ed.doc))
                for (const GnssPoint& p : points)
                    if (std::isfinite(p.latitude) && std::isfinite(p.longitude)) {
                        // The first point with a finite latitude and longitude decides for the
                        // whole list. Later points in a neighbouring zone are still converted into
                        // this one, and a list with only grid coordinates sets no zone.
                        ed.doc.utmZone = utmZoneOf(p.longitude);
                        ed.doc.utmSouth = p.latitude < 0;
                        break;
                    }
            // Read after the zone may have been set, so that it describes the system the points
            // are placed in. It is declared outside the lambda because the out-of-zone message
            // needs its hemisphere.
            crs = drawingCrs(ed.doc);
            ed.doc.ensureLayer("LEV-TABELAS", 7);
            std::vector<std::vector<std::string>> rows;
            rows.reserve(points.size());
            // Starting from minus infinity lets the first point set the maximum even when
            // coordinates are negative. The values are used only when at least one point was
            // imported.
            double maxE = -std::numeric_limits<double>::infinity(), maxN = maxE;
            Box imports;
            // The UTM range test below applies only to a UTM drawing with a valid zone; in another
            // system, such as a local plane, the limits would have no meaning.
            const bool utm = crs.kind == 0 && crs.zone >= 1 && crs.zone <= 60;
            // The points placed first, then numbered together: a point named 7 keeps 7 even when one
            // before it in the file needs a free number.
            std::vector<NamedPoint> placed;
            // Runs parallel to placed, so index i names the same point in both. It holds pointers
            // into points, which must not be resized or reordered while they are in use.
            std::vector<const GnssPoint*> sources;
            placed.reserve(points.size());
            sources.reserve(points.size());
            for (const GnssPoint& p : points) {
                // Grid coordinates from the file are only the fallback: a finite latitude and
                // longitude replace them with the converted position.
                double e = p.east, n = p.north;
                if (std::isfinite(p.latitude) && std::isfinite(p.longitude)) {
                    // A point the drawing's system cannot place is left out rather than stored in degrees.
                    if (!geoToDrawing(ed.doc, p.latitude, p.longitude, e, n) || !std::isfinite(e) ||
                        !std::isfinite(n)) {
                        ++skipped;
                        continue;
                    }
                } else if (!std::isfinite(e) || !std::isfinite(n)) {
                    ++skipped;
                    continue;
                }
                // Far off the zone's central meridian (a longitude typed wrong, most often) the grid
                // position means nothing: such a point is left out, not stored thousands of km away.
                if (utm && !withinUtmRange(e, n, crs.south)) {
                    ++outOfZone;
                    continue;
                }
                // A height that is not finite is stored as elevation 0, so the point is still
                // imported with its plan position.
                placed.push_back({p.name, e, n, std::isfinite(p.height) ? p.height : 0, p.code});
                sources.push_back(&p);
            }
            PointNumbers numbers(ed.doc);
            const SourceFile list{path, contentDigest(text)};
            // Taken before the points are added, this is the index of the first new one. It
            // advances only for points that received a number, which keeps it in step when an
            // entry of given is 0.
            size_t at = ed.doc.points.size(); // the points added follow in the order of the list
            const std::vector<int32_t> given = addNamedPoints(ed.doc, placed, numbers, &list);
            for (size_t i = 0; i < placed.size(); ++i) {
                const int32_t number = given[i];
                if (number == 0) continue;
                const GnssPoint& p = *sources[i];
                const double e = placed[i].easting, n = placed[i].northing, z = placed[i].elevation;
                ++imported;
                CogoPoint& added = ed.doc.points[at++];
                // The precisions are the point's own: they stay with it whatever number it is given.
                if (p.sigmaEast > 0 || p.sigmaNorth > 0 || p.sigmaHeight > 0) {
                    // One positive sigma is enough to keep all three, so a zero beside it is
                    // stored as it stands. With none positive the point gets no mark.
                    PointMark mark;
                    mark.sigmaCount = 3;
                    mark.sigmaE = p.sigmaEast;
                    mark.sigmaN = p.sigmaNorth;
                    mark.sigmaH = p.sigmaHeight;
                    setPointMark(ed.doc, added, std::move(mark));
                    ++withSigmas;
                }
                // The horizontal precision combines both axes: 0.4 and 0.4 give about 0.57 and are
                // counted, while 0.3 and 0.4 give 0.5, which is not above the limit.
                if (std::hypot(p.sigmaEast, p.sigmaNorth) > 0.5) ++overLimit;
                // Upper-casing makes the search for FIX ignore case. An empty solution is not
                // counted, because the file then says nothing about it.
                const std::string solution = upperAscii(p.solution);
                if (!solution.empty() && solution.find("FIX") == std::string::npos) ++notFixed;
                rows.push_back({std::to_string(number), formatComma(e, 3), formatComma(n, 3), formatComma(z, 3),
                                formatComma(p.sigmaEast, 3), formatComma(p.sigmaNorth, 3),
                                formatComma(p.sigmaHeight, 3), p.solution, p.code});
                maxE = std::max(maxE, e);
                maxN = std::max(maxN, n);
                imports.add(Vec2{e, n});
            }
            // The table starts eight label heights to the right of the easternmost imported point,
            // level with the northernmost. The widths must stay in the order and number of the
            // nine headings.
            const double h = ed.doc.labelTextHeight();
            const std::vector<double> widths{8, 13, 14, 10, 7, 7, 7, 9, 12};
            if (imported > 0) {
                insertTableBeside(
                    ed, {maxE + 8 * h, maxN}, imports, OwnText("PONTOS GNSS - {}", {fileStem(path)}),
                    {"Ponto", "E (m)", "N (m)", "h (m)", "Sig. E", "Sig. N", "Sig. h", "Solucao", "Codigo"}, rows,
                    widths, h, "LEV-TABELAS");
            }
            // The numbering object ends with the lambda, so its count is copied out for the
            // warning printed later.
            renumbered = numbers.renumbered();
            ed.markChanged();
        });
    if (!done) {
        ed.warn("Erro: " + memory);
        return kFinish;
    }
    ed.print(std::to_string(imported) + " ponto(s) GNSS importados (" + drawingSystemZoneName(ed.doc) + "), " +
             std::to_string(withSigmas) + " com precisoes guardadas para a planilha SIGEF e a monografia.");
    if (renumbered > 0) ed.warn("ATENCAO: " + renumberedText(renumbered) + ".");
    if (unread > 0)
        ed.warn("ATENCAO: " + std::to_string(unread) +
                 " linha(s) do arquivo nao lidas: sem nome do ponto ou sem coordenadas legiveis.");
    if (cut > 0) ed.warn("ATENCAO: " + path + ": " + cutLineText(int64_t(cut)) + ".");
    if (skipped > 0)
        ed.warn("ATENCAO: " + std::to_string(skipped) +
                 " ponto(s) deixados de fora: suas coordenadas nao convertem no sistema do desenho.");
    if (outOfZone > 0)
        ed.warn("ATENCAO: " + std::to_string(outOfZone) + " ponto(s) deixados de fora: fora da faixa util do fuso " +
                 zoneText(ed.doc) + " (" + utmRangeText(crs.south) + "); confira a longitude e o fuso.");
    if (overLimit > 0)
        ed.warn("ATENCAO: " + std::to_string(overLimit) +
                 " ponto(s) com precisao horizontal acima de 0,50 m (limite do INCRA para limites artificiais).");
    if (notFixed > 0) ed.warn("ATENCAO: " + std::to_string(notFixed) + " ponto(s) sem solucao FIXA.");
    ed.print("A cota e a altura do arquivo (geralmente elipsoidal no GNSS): use ALTGEOIDE para converter em "
             "ortometrica.");
    ed.zoomExtents();
    return kFinish;
}

// Checks everything that can refuse the point first, and touches the drawing only after pushUndo.
// Warnings about a cut or unfinished header do not stop the import, but a missing approximate
// position does.
int importRinex(Editor& ed, const std::string& path, const std::string& text) {
    RinexStation s;
    std::string error;
    if (!readRinexHeader(text, s, error)) {
        ed.warn("Erro: " + error);
        return kFinish;
    }
    std::string line = "RINEX " + s.version + ": marco " + (s.markerName.empty() ? "(sem nome)" : s.markerName) +
        ", receptor " + s.receiverType + ", antena " + s.antennaType + " (altura " + formatComma(s.antennaDeltaH, 3) +
        " m)";
    if (!s.firstObs.empty()) line += ", inicio " + s.firstObs;
    if (s.interval > 0) line += ", intervalo " + formatComma(s.interval, 1) + " s";
    ed.print(line + ".");
    if (s.cutLine > 0) ed.warn("ATENCAO: " + path + ": " + cutLineText(s.cutLine) + ".");
    if (!s.headerEnded)
        ed.warn("ATENCAO: " + path + ": o cabeçalho RINEX termina sem END OF HEADER: o arquivo pode estar truncado.");
    if (!s.hasApproxPosition) {
        ed.warn("O cabecalho nao traz a posicao aproximada (APPROX POSITION XYZ): processe o arquivo no IBGE-PPP e "
                 "importe o resultado.");
        return kFinish;
    }
    double lat = 0, lon = 0, h = 0;
    // The header gives an earth-centred X, Y, Z position in metres; the drawing needs latitude and
    // longitude first, then its own projection. The finite test below catches input that has no
    // usable result.
    ecefToGrs80({s.approxX, s.approxY, s.approxZ}, lat, lon, h);
    if (!std::isfinite(lat) || !std::isfinite(lon) || !std::isfinite(h)) {
        ed.warn("Erro: a posicao aproximada do cabecalho nao pode ser convertida.");
        return kFinish;
    }
    // The zone is only taken once the point is sure to be made, so a refusal changes nothing.
    Document probe;
    // The probe carries just the metadata and zone needed for the conversion, so a candidate zone
    // can be tried without touching the real drawing or copying its entities.
    probe.meta = ed.doc.meta;
    probe.utmZone = hasZone(ed.doc) ? ed.doc.utmZone : utmZoneOf(lon);
    probe.utmSouth = hasZone(ed.doc) ? ed.doc.utmSouth : lat < 0;
    double e = 0, n = 0;
    if (!geoToDrawing(probe, lat, lon, e, n) || !std::isfinite(e) || !std::isfinite(n)) {
        ed.warn("Erro: a posicao aproximada do cabecalho nao converte no sistema do desenho. Nada foi criado.");
        return kFinish;
    }
    const CrsDef crs = drawingCrs(probe);
    // The range is tested against the probe's system, which has the same zone the drawing will
    // hold once the point is added.
    if (crs.kind == 0 && !withinUtmRange(e, n, crs.south)) {
        ed.warn("Erro: a posicao aproximada do cabecalho cai fora da faixa util do fuso " + zoneText(probe) +
                 ". Nada foi criado.");
        return kFinish;
    }
    // The zone is taken inside the undo step, so that an undo takes it back with the point.
    ed.pushUndo();
    // A zone already set is kept, even when the station's longitude falls in another one.
    if (!hasZone(ed.doc)) {
        ed.doc.utmZone = probe.utmZone;
        ed.doc.utmSouth = probe.utmSouth;
    }
    PointNumbers numbers(ed.doc);
    const SourceFile header{path, contentDigest(text)};
    const int32_t number = ed.addSurveyPoint(s.markerName.empty() ? "RINEX" : s.markerName, e, n, h,
                                             "RINEX " + s.markerName + " (aprox.)", &numbers, &header);
    PointMark station;
    station.hasStation = true;
    station.receiver = s.receiverType;
    station.antenna = s.antennaType;
    station.antennaHeight = s.antennaDeltaH;
    station.firstObs = s.firstObs;
    station.lastObs = s.lastObs;
    // A number of 0 means no point was added, and back() would then be some other point. The mark
    // is moved in, so station must not be read after this.
    if (number != 0) setPointMark(ed.doc, ed.doc.points.back(), std::move(station));
    ed.markChanged();
    ed.print("Ponto " + std::to_string(number) +
             " criado com a posicao APROXIMADA do cabecalho (precisao de metros): " + latLonText(lat, false) + "  " +
             latLonText(lon, true) + ", h " + formatComma(h, 2) + " m.");
    if (numbers.renumbered() > 0)
        ed.warn("ATENCAO: o numero " + s.markerName + " do marco ja estava em uso; o ponto recebeu o numero " +
                 std::to_string(number) + " e o nome do marco esta na descricao.");
    ed.print("Para coordenadas de precisao, processe o RINEX no IBGE-PPP (ou com uma base) e importe o resultado com "
             "IMPGNSS (CSV) ou digite em PONTO3D.");
    ed.zoomExtents();
    return kFinish;
}

int importGnss(Editor& ed, const std::string& path) {
    std::string text, error;
    // The text is read once and passed on, so the parser and the content digest work on the same
    // bytes.
    if (!readWholeFile(path, text, error, kMaxGnssFileBytes)) {
        // Too large or out of memory say so; any other failure is the plain one.
        ed.warn("Erro: " + (error == "nao foi possivel abrir " + path ? "nao foi possivel ler " + path : error));
        return kFinish;
    }
    // This label belongs to the first header line of a RINEX file. It is searched for in the
    // content, so the file's extension plays no part in the choice.
    if (text.find("RINEX VERSION / TYPE") != std::string::npos) return importRinex(ed, path, text);
    return importCollector(ed, path, text);
}

} // namespace

std::unique_ptr<Command> cImportGnss() {
    auto c = std::make_unique<GnssCommand>();
    // The step callback keeps this raw pointer. It stays valid when the unique_ptr is returned,
    // since moving that pointer does not move the command.
    GnssCommand* self = c.get();
    fileFirst(c.get(), "Importar pontos GNSS (CSV da coletora ou RINEX)",
              "GNSS (*.csv;*.txt;*.obs;*.rnx;*.??o)|*.csv;*.txt;*.obs;*.rnx;*.*o|Todos (*.*)|*.*", &c->path,
              [self](Editor& ed) { return importGnss(ed, self->path); });
    return c;
}

} // namespace kz::survey
