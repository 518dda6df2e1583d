// IMPLAS and IMPMDT: a LAS point cloud thinned to a grid, or a GeoTIFF elevation model sampled
// every so many pixels, triangulated into a new surface of the drawing.
#include <cmath>
#include <cstdint>

#include "core/commands/api/step_machine.h"
#include "core/coords/crs_def.h"
#include "core/coords/utm_range.h"
#include "core/document/editor/change_within_memory.h"
#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
#include "core/document/model/drawing_crs.h"
#include "core/document/text/number_text.h"
#include "core/geometry/tin/surface.h"
#include "core/imagery/tiff/tiff_source.h"
#include "core/survey/commands/survey_builders.h"
#include "core/survey/commands/survey_steps.h"
#include "core/survey/dem/dem_reader.h"
#include "core/survey/pointcloud/las_reader.h"

namespace kz::survey {

namespace {

// 72,000,000 bytes of 3D coordinates, 24 bytes a point.
constexpr size_t kMaxLasGridPoints = 3000000;
// Divides the pixel count in automaticStep. It is a target for the sampling step chosen there, not
// a limit on a step the user types.
constexpr double kDemTargetSamples = 400000;

// The steps write into these fields and importLas reads them at the end. `mode` is the position in
// the option list of cImportLAS, so reordering that list changes what importLas does.
struct LasCommand : W {
    std::string path;
    double cell = 1.0;
    int mode = 0; // 0 "Solo", 1 "Menor", 2 "Media"
};

// `step` is a double because the number step writes through a double pointer; importDem turns it
// into an integer, and 0 asks for the automatic step.
struct DemCommand : W {
    std::string path;
    double step = 0;
};

// fileFirst needs a callable follow-up; this one only moves on to the step after the path.
int goOn(Editor&) { return kNext; }

// The records a LAS header claims beyond those its file holds (a writer that died, a copy cut
// short): said whether or not the rest was read.
// A record the end of the point data cut, and points beyond the header's box, likewise.
void printMissingLasPoints(Editor& ed, const LasInfo& info) {
    // The test also keeps the subtraction from going below zero. A header that declares 1000
    // points over a file with 940 reports 60 absent.
    if (info.declaredCount > info.pointCount)
        ed.warn("Aviso: o cabecalho LAS declara " + std::to_string(info.declaredCount) + " pontos e o arquivo tem " +
                 std::to_string(info.pointCount) + ": " + std::to_string(info.declaredCount - info.pointCount) +
                 " ponto(s) declarado(s) nao estao no arquivo.");
    if (info.cutRecordBytes > 0)
        ed.warn("Aviso: o arquivo LAS termina dentro de um registro (" + std::to_string(info.cutRecordBytes) +
                 " bytes dele): o registro cortado ficou de fora.");
    // The header's own lengths and counts against each other and the bytes.
    if (info.vlrEnd > info.pointOffset)
        ed.warn("Aviso: os " + std::to_string(info.vlrCount) +
                " registro(s) de comprimento variável que o cabeçalho LAS conta terminam no byte " +
                std::to_string(info.vlrEnd) + ", depois do início dos pontos (byte " + std::to_string(info.pointOffset) +
                "): os pontos foram lidos a partir do byte " + std::to_string(info.pointOffset) +
                ", dentro dos limites do cabeçalho.");
    if (info.legacyCount > 0)
        ed.warn("Aviso: o cabeçalho LAS conta " + std::to_string(info.declaredCount) + " pontos no campo de 64 bits e " +
                std::to_string(info.legacyCount) + " no campo antigo de 32 bits; o arquivo tem " +
                std::to_string(info.pointCount) + " registro(s) inteiro(s), todos lidos.");
    if (info.offBoxCount > 0)
        ed.warn("Aviso: " + std::to_string(info.offBoxCount) + " de " + std::to_string(info.examinedCount) +
                " registro(s) LAS lido(s) fora dos limites que o cabeçalho declara (além de um passo da escala), "
                "contados todos, usados ou não na superfície.");
}

// The surface built, and the system it gives a drawing that has none, put in as one undo step
// inside the memory guard: memory running out leaves the drawing as it was, its system included.
bool addSurfaceWithinMemory(Editor& ed, const std::string& path, Surface&& built, const CrsDef* crs) {
    std::string error;
    if (changeWithinMemory(ed, error, path + ": ",
                           "memória insuficiente para pôr a superfície no desenho: o desenho ficou como estava", [&] {
                               // Runs inside the guard, with `built` captured by reference and
                               // moved from here, so the caller's surface is used up after a
                               // success. A null `crs` leaves the drawing's system as it is.
                               if (crs) setDrawingCrs(ed.doc, *crs);
                               ed.addPointSurface(std::move(built));
                               ed.markChanged(Change::Drawing);
                           }))
        return true;
    ed.warn("Erro: " + error);
    return false;
}

// Reads and thins the cloud, triangulates it, puts the surface in the drawing, and only then
// reports. Each failure returns kFinish before the drawing is changed, so there is nothing to roll
// back here.
int importLas(LasCommand& c, Editor& ed) {
    std::vector<Vec3> points;
    LasInfo info;
    std::string error;
    // The reading stops as soon as the grid passes the limit: a cell too small for the cloud is
    // refused without reading the rest of the file.
    if (!loadLas(c.path, c.cell, c.mode == 0, c.mode == 2, points, info, error, kMaxLasGridPoints)) {
        // Passing the limit gets its own message because the user can cure it with a larger cell;
        // other failures show the reader's text.
        if (info.overCellLimit)
            ed.warn("Grade com mais de " + std::to_string(kMaxLasGridPoints) +
                     " pontos: aumente o tamanho da celula.");
        else ed.warn("Erro: " + error);
        // `info` is used even after a failed read, since what the header claims may explain the
        // failure.
        printMissingLasPoints(ed, info);
        return kFinish;
    }
    // Taken now because `points` is moved into buildPointSurface below, and the count is still
    // needed for the summary.
    const size_t n = points.size();
    // Applies the same limit to a read that succeeded; exactly 3,000,000 points still pass.
    if (n > kMaxLasGridPoints) {
        ed.warn("Grade com " + std::to_string(n) + " pontos: aumente o tamanho da celula.");
        return kFinish;
    }
    Surface built;
    if (!ed.buildPointSurface(c.path, std::move(points), built)) return kFinish;
    if (!addSurfaceWithinMemory(ed, c.path, std::move(built), nullptr)) return kFinish;
    // `built` has been moved away, so the name is read back from the drawing, where the new
    // surface is the last one.
    const std::string& name = ed.doc.surfaces.back().name;
    const bool ground = info.groundCount > 0;
    const std::string groundPart = ground ? ", " + std::to_string(info.groundCount) + " de solo (classe 2)"
                                          : std::string(", sem classificacao de solo");
    // Mode 0 on a cloud with no ground points is described as the lowest elevation of each cell,
    // matching the warning below.
    const char* modeText = c.mode == 2 ? "media" : (c.mode == 0 && ground ? "so solo" : "menor cota da celula");
    // The version is held as tens and units: 12 prints as 1.2.
    ed.print("LAS " + formatFixed(info.version / 10.0, 1) + " formato " + std::to_string(info.pointFormat) + ": " +
             std::to_string(info.pointCount) + " pontos lidos" + groundPart + " -> " + std::to_string(n) +
             " vertices na superficie " + name + " (celula " + formatComma(c.cell, 2) + " m, " + modeText + ").");
    if (c.mode == 0 && !ground)
        ed.warn(
            "A nuvem nao tem classe de solo: usada a menor cota de cada celula (filtro simples; arvores e telhados "
            "podem sobrar em celulas sem chao visivel).");
    printMissingLasPoints(ed, info);
    ed.zoomExtents();
    return kFinish;
}

// The sampling step that keeps a model of that size at about 400,000 samples or fewer.
int32_t automaticStep(int64_t columns, int64_t rows) {
    // The step thins both axes, hence the square root. A 5000 x 4000 model has 20,000,000 pixels;
    // divided by 400,000 that is 50, whose root 7.07 rounds up to 8, giving 625 x 500 = 312,500
    // samples. Multiplying as doubles avoids an integer overflow on huge sizes.
    const double s = std::ceil(std::sqrt(double(columns) * double(rows) / kDemTargetSamples));
    // An empty model gives 0 and is raised to 1, since a step below 1 would not advance. The upper
    // bound, 2^30, is applied before the cast because converting a double too large for int32_t is
    // undefined.
    return s < 1 ? 1 : (s > 1073741824.0 ? 1073741824 : int32_t(s));
}

// Settles the sampling step, reads the model, converts geographic samples to the drawing's grid,
// then builds and inserts the surface. The drawing is touched only by addSurfaceWithinMemory, so
// every earlier return leaves it as it was.
int importDem(DemCommand& c, Editor& ed) {
    // The fraction is dropped, so 3.9 samples every 3 pixels, while 0.5, a negative number or a
    // non-finite one ends up as 0 and selects the automatic step.
    const double answer = std::isfinite(c.step) ? std::trunc(c.step) : 0;
    int32_t s = answer > 1073741824.0 ? 1073741824 : int32_t(answer < 0 ? 0 : answer);
    std::string error;
    if (s < 1) {
        // The directory alone tells the size: the raster is decoded once, below.
        FileTiffSource source;
        DemInfo probe;
        if (!source.open(c.path)) {
            ed.warn("Erro: nao foi possivel ler " + c.path);
            return kFinish;
        }
        // A failed probe is tolerated when it still found a width, because only the size is needed
        // here; loadDem then decides whether the file can be read.
        if (!readDemInfo(source, c.path, probe, error) && probe.width <= 0) {
            ed.warn("Erro: " + error);
            return kFinish;
        }
        s = automaticStep(probe.width, probe.height);
        // Clears what a tolerated probe failure may have left, so it cannot mix with loadDem's
        // message.
        error.clear();
    }
    std::vector<Vec3> samples;
    DemInfo info;
    if (!loadDem(c.path, s, samples, info, error)) {
        ed.warn("Erro: " + error);
        return kFinish;
    }
    std::string epsgText = info.epsg != 0 ? "EPSG " + std::to_string(info.epsg) : std::string("sem EPSG");
    Document& doc = ed.doc;
    bool setZone = false;
    CrsDef zoneCrs;
    int64_t unconverted = 0, outOfZone = 0;
    if (info.geographic) {
        CrsDef target = drawingCrs(doc);
        // A zone is chosen from the model only when the drawing has neither a zone nor another
        // georeference; otherwise the samples go to the system the drawing already has.
        if (doc.utmZone == 0 && !isGeoreferenced(doc)) {
            // Takes the centre of the model, with rows running south from the origin. An origin at
            // longitude -48 with 1000 columns of 0.001 degree gives -47.5, which falls in zone 23.
            const double lon = info.originX + info.pixelSizeX * info.width * 0.5;
            const double lat = info.originY - info.height * info.pixelSizeY * 0.5;
            zoneCrs = CrsDef{};
            zoneCrs.kind = 0;
            zoneCrs.datum = 0;
            const int32_t zone = utmZoneOf(lon);
            const bool south = lat < 0;
            // The first argument is the zone's central meridian: 6 x 23 - 183 = -45 degrees.
            zoneCrs.setDefaults(6.0 * zone - 183, south ? -1 : 1);
            zoneCrs.zone = zone;
            zoneCrs.south = south;
            target = zoneCrs;
            // Only noted here; the drawing gets the system together with the surface, so a failure
            // in between does not leave it with a zone and no terrain.
            setZone = true;
        }
        // Compacts the vector in place. `kept` never runs ahead of the sample being read, so a
        // write lands only on that sample or on one already handled, and the resize waits until
        // the loop is over.
        size_t kept = 0;
        const bool utm = target.kind == 0;
        for (const Vec3& p : samples) {
            double e = 0, n = 0;
            // Samples of a geographic model hold longitude in x and latitude in y, and geoToGrid
            // takes latitude first, hence the swapped order.
            if (!target.geoToGrid(p.y, p.x, e, n) || !std::isfinite(e) || !std::isfinite(n)) {
                ++unconverted;
                continue;
            }
            // The range test applies to UTM targets alone; a sample that converts but lands
            // outside the zone's usable range is counted apart from one that does not convert.
            if (utm && !withinUtmRange(e, n, target.south)) {
                ++outOfZone;
                continue;
            }
            samples[kept++] = {e, n, p.z};
        }
        samples.resize(kept);
        // Reached when each sample was dropped for either reason, so no empty surface is built.
        if (samples.empty()) {
            ed.warn("Erro: nenhuma amostra do MDT converte para as coordenadas do desenho.");
            return kFinish;
        }
        epsgText += ", geografico -> UTM " + std::to_string(target.zone) + (target.south ? "S" : "N");
    }
    // Counted after the dropped samples are gone and before the vector is moved away, so the
    // summary gives the points handed to the surface.
    const size_t count = samples.size();
    Surface built;
    if (!ed.buildPointSurface(c.path, std::move(samples), built)) return kFinish;
    if (!addSurfaceWithinMemory(ed, c.path, std::move(built), setZone ? &zoneCrs : nullptr)) return kFinish;
    ed.print("MDT " + std::to_string(info.width) + " x " + std::to_string(info.height) + " pixels (" + epsgText +
             "), passo " + std::to_string(s) + " -> superficie " + doc.surfaces.back().name + " com " +
             std::to_string(count) + " pontos.");
    if (info.lostBlocks > 0)
        ed.warn("Aviso: " + std::to_string(info.lostBlocks) +
                 " bloco(s) do MDT sem dados ou incompleto(s) no arquivo: suas celulas ficaram sem pontos.");
    if (!info.tagsOutside.empty()) ed.warn("Aviso: MDT com " + info.tagsOutside + ".");
    if (info.undecodedBlocks > 0)
        ed.warn("Aviso: " + std::to_string(info.undecodedBlocks) + " bloco(s) do MDT que nao decodificam inteiros (" +
                 info.undecodedWhy + "): suas celulas ficaram sem pontos.");
    if (unconverted > 0)
        ed.warn(std::to_string(unconverted) +
                 " amostra(s) sem conversao para as coordenadas do desenho deixada(s) de fora.");
    if (outOfZone > 0)
        ed.warn("ATENCAO: " + std::to_string(outOfZone) +
                 " amostra(s) deixada(s) de fora: fora da faixa util do fuso " + std::to_string(doc.utmZone) +
                 (doc.utmSouth ? "S" : "N") + " (" + utmRangeText(doc.utmSouth) + ").");
    // These codes follow 31960 + zone for southern zones 18 to 25: 31983 is zone 23, so a drawing
    // in zone 22, which expects 31982, gets the warning. Geographic models are exempt because they
    // were converted above. The surface is already in the drawing with the model's own
    // coordinates.
    if (!info.geographic && doc.utmZone != 0 && doc.utmSouth && info.epsg >= 31978 && info.epsg <= 31985 &&
        info.epsg != 31960 + doc.utmZone)
        ed.warn("Atencao: o MDT esta no fuso " + std::to_string(info.epsg - 31960) + "S (EPSG " +
                 std::to_string(info.epsg) + ") e o desenho no fuso " + std::to_string(doc.utmZone) +
                 "S: use CONVERTERDATUM.");
    ed.zoomExtents();
    return kFinish;
}

} // namespace

// Gives code outside this unnamed namespace the same step rule the import uses.
int32_t demAutomaticStep(int64_t columns, int64_t rows) { return automaticStep(columns, rows); }

// The import runs from the last step's follow-up, once path, cell and mode are all stored; an
// invalid option keeps the step and imports nothing. The lambdas hold the raw `self`, valid
// because the command owns its steps.
std::unique_ptr<Command> cImportLAS() {
    auto c = std::make_unique<LasCommand>();
    LasCommand* self = c.get();
    fileFirst(self, "Importar nuvem de pontos LAS", "Nuvem de pontos (*.las)|*.las", &self->path, goOn);
    self->addNum("Tamanho da celula da grade (m)", &self->cell);
    addOpt(self, "Pontos usados", {"Solo", "Menor", "Media"}, &self->mode,
           [self](Editor& ed) { return importLas(*self, ed); });
    return c;
}

std::unique_ptr<Command> cImportDEM() {
    auto c = std::make_unique<DemCommand>();
    DemCommand* self = c.get();
    fileFirst(self, "Importar MDT GeoTIFF (drone, SRTM, ALOS, Copernicus)", "GeoTIFF (*.tif;*.tiff)|*.tif;*.tiff",
              &self->path, goOn);
    // Enter keeps the starting 0, so the default is the automatic step. The follow-up starts the
    // import as soon as this number is accepted.
    self->addWholeNum("Passo de amostragem em pixels (0 = automatico, ate 400 mil pontos)", &self->step,
                      [self](Editor& ed) { return importDem(*self, ed); });
    return c;
}

} // namespace kz::survey
