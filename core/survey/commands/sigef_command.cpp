// PLANILHASIGEF: the closed perimeter polyline as SIGEF vertex rows, written in the program's own
// spreadsheet, checked against the SIGEF rules and, when a model is named, filled into a copy of
// the official INCRA model.
#include <cmath>
#include <limits>

#include "core/commands/api/step_machine.h"
#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
#include "core/document/model/drawing_crs.h"
#include "core/document/model/point_mark.h"
#include "core/document/text/number_text.h"
#include "core/document/text/text.h"
#include "core/exchange/text/sigef_text.h"
#include "core/host/host.h"
#include "core/imagery/ortho_cache.h"
#include "core/io/files/same_path.h"
#include "core/survey/commands/sigef_vertices.h"
#include "core/survey/commands/survey_builders.h"
#include "core/survey/commands/survey_steps.h"
#include "core/survey/memorial/memorial_vertices.h"
#include "core/survey/memorial/vertex_height.h"
#include "core/survey/sigef/height_kind.h"
#include "core/survey/sigef/sigef_records.h"
#include "core/survey/sigef/sigef_sheet.h"
#include "core/survey/sigef/sigef_template.h"

namespace kz::survey {

namespace {

// Turns a picked closed polyline into rows with geographic position, height, precisions and
// neighbour, then orders, numbers and writes them. The steps gather the codes and the output path,
// and writeSigefSheet does the work from there. It calls sigefVerticesOf for the rows, numbers
// them after ordering, writes the spreadsheet, reports missing heights and rule warnings, and last
// tries the official model. The two files are independent: a failure with the model leaves the
// spreadsheet already written in place. The model's path is remembered in the drawing's metadata.
constexpr double kMaxFirstNumber = 999999999; // with a ring's vertices after it, still a 32-bit number

struct SigefCommand : W {
    // The id rather than a pointer; writeSigefSheet looks the entity up again when the sheet is
    // written.
    int32_t polylineId = 0;
    std::string credential{"XXXX"};
    std::string vertexType{"M"};
    std::string method{"PG1"};
    std::string limitType{"LA1"};
    // Filled either by the save dialog in askOutput or by the typed path of the last step.
    std::string outputPath;
    // A double because the number step works on doubles; truncatedNumber makes it whole before the
    // codes are built.
    double firstNumber = 1.0;
    bool dialogs = false; // taken at the start: a command typed with "-" asks on the command line only
};

// The memorial's neighbour of each side (its one reading of the neighbour lines), given to the
// ring vertex that starts that side in ring order, whichever way the memorial runs: SIGEF's
// order then carries each text with its side. Sides are matched by their places in the ring,
// not by position, so a ring that visits one spot twice keeps every side's text.
std::vector<std::string> neighboursOfRing(const Document& doc, int32_t polylineId, const std::vector<Vec2>& ring) {
    // One empty text for each ring vertex, so an early return still gives a list that can be
    // indexed by ring position.
    std::vector<std::string> out(ring.size());
    const std::vector<MemorialVertex> memorial = memorialVertices(doc, polylineId);
    const std::vector<size_t> places = memorialRingPlaces(doc, polylineId);
    const size_t n = ring.size();
    // Without a one-to-one match between memorial vertices and ring places the texts cannot be
    // assigned to sides, so they are left blank.
    if (places.size() != memorial.size() || places.size() != n) return out;
    for (size_t k = 0; k < n; ++k) {
        if (memorial[k].neighbour.empty()) continue;
        // a and b are the ring places of the two ends of a side. If the memorial runs backwards
        // over four vertices, places 0, 3, 2, 1, its first side goes from 0 to 3; in ring order
        // that side starts at 3, so the text goes to out[3]. Ends that are not neighbours in the
        // ring get no text.
        const size_t a = places[k], b = places[(k + 1) % n];
        if ((a + 1) % n == b) out[a] = memorial[k].neighbour;
        else if ((b + 1) % n == a) out[b] = memorial[k].neighbour;
    }
    return out;
}

// The path of the filled model beside the own spreadsheet: up to the last "." of the path, then
// "_modelo.ods".
std::string modelCopyPath(const std::string& outputPath) {
    // "lote.ods" gives "lote_modelo.ods"; a path without a dot gets the ending added whole.
    const size_t dot = outputPath.rfind('.');
    return (dot == std::string::npos ? outputPath : outputPath.substr(0, dot)) + "_modelo.ods";
}

// Drops the fraction, so 7.9 gives 7, and holds the result within one thousand million either way,
// because converting a double outside the integer's range is undefined. NaN and infinity give 1.
int32_t truncatedNumber(double value) {
    if (!std::isfinite(value)) return 1;
    const double t = std::trunc(value);
    if (t > 1e9) return 1000000000;
    if (t < -1e9) return -1000000000;
    return int32_t(t);
}

// The host is tested first because it may be null; the later calls go through it.
bool canAsk(Editor& ed) { return ed.host && ed.host->hasFileDialogs() && ed.dialogsAllowed(); }

// Starts from the path remembered in the drawing and lets a dialog replace it. fromDrawing tells
// the caller which of the two it got, since the network check applies only to a remembered path.
std::string modelToUse(Editor& ed, const SigefCommand& c, bool& fromDrawing) {
    const auto it = ed.doc.meta.find("SIGEF:MODELO");
    std::string model = it == ed.doc.meta.end() ? std::string() : it->second;
    fromDrawing = true;
    if (c.dialogs && canAsk(ed)) {
        // The answer replaces the remembered path for this run even when it is empty, so
        // cancelling means that no model is filled. The stored path itself is not erased.
        model = ed.host->openFileDialog("Modelo oficial do SIGEF para preencher (Cancelar = nao usar)",
                                        "Planilha ODS (*.ods)|*.ods");
        fromDrawing = false;
    }
    return model;
}

// Runs after the program's own spreadsheet has been written, so its early returns cost the user
// only the filled model.
void fillModel(Editor& ed, const SigefCommand& c, const SigefHeader& header, const std::vector<SigefParcel>& parcels) {
    bool fromDrawing = true;
    const std::string model = modelToUse(ed, c, fromDrawing);
    if (model.empty()) {
        ed.print("Para preencher o modelo oficial do SIGEF direto, escolha o arquivo do modelo quando for pedido (o "
                 "caminho fica guardado no desenho). Valide no menu Sigef do LibreOffice.");
        return;
    }
    // A path that came with the drawing is outside text: it is not followed onto the network.
    if (fromDrawing && isNetworkPath(model)) {
        ed.warn("Modelo oficial nao preenchido (o caminho guardado no desenho aponta para a rede: " + model +
                 "; escolha o modelo de novo para usa-lo). A planilha propria foi gravada normalmente.");
        return;
    }
    // The result goes to a separate path beside the spreadsheet, not to the model's own path, so
    // the model can serve again.
    const std::string copy = modelCopyPath(c.outputPath);
    std::vector<std::string> warnings;
    std::string error;
    if (!fillSigefTemplate(model, copy, header, parcels, warnings, error)) {
        ed.warn("Modelo oficial nao preenchido (" + error + "). A planilha propria foi gravada normalmente.");
        return;
    }
    // Remembered only after a successful fill, so a path that failed does not replace one that
    // worked.
    ed.doc.meta["SIGEF:MODELO"] = model;
    ed.markChanged(Change::Drawing); // kept with the drawing, without an undo step of its own
    ed.print("Modelo oficial preenchido: " + copy + ". Abra no LibreOffice e valide no menu Sigef.");
    for (const std::string& w : warnings) ed.warn("Aviso: " + w);
}

} // namespace

// The vertices of the ring as SIGEF rows, before they are put in SIGEF order.
std::vector<SigefVertex> sigefVerticesOf(const Document& doc, const Entity& polyline, const std::string& vertexType,
                                         const std::string& method, const std::string& limitType, double sigmaH,
                                         double sigmaV, size_t& withGnss) {
    const std::vector<Vec2> ring = polygonRing(polyline);
    const std::vector<std::string> neighbours = neighboursOfRing(doc, polyline.id, ring);
    const double undulation = undulationToAdd(doc);
    // Runs parallel to the ring: entry i is the point standing at vertex i, or null where there is
    // none.
    const std::vector<const CogoPoint*> standing = pointsAt(doc, ring);
    std::vector<SigefVertex> out;
    // An output count, reset here so that the caller gets the number for this ring alone.
    withGnss = 0;
    for (size_t i = 0; i < ring.size(); ++i) {
        const Vec2 p = ring[i];
        SigefVertex v;
        double lat = 0, lon = 0;
        // Drawing coordinates become latitude and longitude; when the conversion fails the row
        // keeps the defaults of SigefVertex.
        if (drawingToGeo(doc, p.x, p.y, lat, lon)) {
            v.latitude = lat;
            v.longitude = lon;
        }
        // Height and precisions come from one and the same point.
        const CogoPoint* c = standing[i];
        // The ring index can run past the polyline's stored vertices, and then 0 is passed as the
        // vertex's own z instead of reading beyond the list.
        const double z = vertexHeight(doc, p, i < polyline.vertices.size() ? polyline.vertices[i].z : 0, c);
        // The general sigmas go in first and are replaced as a set when the point has its own, so
        // a row does not mix the two sources.
        v.sigmaLongitude = v.sigmaLatitude = sigmaH;
        v.sigmaHeight = sigmaV;
        if (c) {
            double se = 0, sn = 0, sh = 0;
            if (markSigmas(doc, *c, se, sn, sh)) {
                v.sigmaLongitude = se;
                v.sigmaLatitude = sn;
                v.sigmaHeight = sh;
                ++withGnss;
            }
        }
        v.height = z + undulation; // NaN, no height, stays NaN
        v.method = upperAscii(method);
        v.limitType = upperAscii(limitType);
        // Only the first character counts, in upper case: "p" gives 'P', and an empty text gives
        // 'M'.
        v.type = vertexType.empty() ? 'M' : upperAsciiByte(vertexType[0]);
        v.description = neighbours[i];
        // The code is still blank here. It depends on the final order, so writeSigefSheet assigns
        // it after sorting.
        out.push_back(std::move(v));
    }
    return out;
}

// Builds the warning from the vertices' codes, so it has to run after numbering. An empty result
// means that no height is missing, and the caller then prints nothing.
std::string verticesWithoutHeight(const std::vector<SigefVertex>& vertices) {
    std::vector<std::string> codes;
    for (const SigefVertex& v : vertices)
        if (!isVertexHeight(v.height)) codes.push_back(v.code);
    if (codes.empty()) return {};
    std::string listed;
    for (size_t i = 0; i < codes.size(); ++i) listed += (i == 0 ? "" : ", ") + codes[i];
    return std::to_string(codes.size()) +
        " vertice(s) sem altitude (sem ponto com cota, sem cota na polilinha e fora da superficie do terreno): " +
        listed + ". A celula da altitude ficou vazia; informe a altitude antes de enviar ao SIGEF.";
}

namespace {

// The order of steps matters: sort, number, write, report, then fill the model. Nothing after the
// write changes the rows, so the messages describe what is in the file.
void writeSigefSheet(Editor& ed, const SigefCommand& c) {
    const Entity* e = ed.doc.findEntity(c.polylineId);
    if (!e) return;
    const auto remembered = ed.doc.meta.find("SIGEF:MODELO");
    // The output may not be the remembered official model: writing there would destroy the
    // template that fillModel reads.
    if (remembered != ed.doc.meta.end() && samePath(remembered->second, c.outputPath)) {
        ed.warn("Erro: a planilha nao pode ser gravada sobre o modelo oficial do SIGEF (" + c.outputPath + ").");
        return;
    }
    // General precisions from the drawing's settings, 0.05 and 0.1 when unset; they serve the
    // vertices whose point brings none.
    const double sigmaH = ed.numSetting("LEV:SIGMAH", 0.05);
    const double sigmaV = ed.numSetting("LEV:SIGMAV", 0.1);
    size_t withGnss = 0;
    std::vector<SigefVertex> vertices =
        sigefVerticesOf(ed.doc, *e, c.vertexType, c.method, c.limitType, sigmaH, sigmaV, withGnss);
    orderSigefVertices(vertices); // each neighbour text stays with its side
    int32_t n = truncatedNumber(c.firstNumber);
    // Numbers follow the sorted order, not the order of drawing: a first number of 5 on four
    // vertices gives 5, 6, 7 and 8.
    for (SigefVertex& v : vertices) v.code = sigefVertexCode(c.credential, v.type, n++);

    const MemorialSettings& m = ed.doc.memorial;
    SigefHeader header;
    header.serviceNature = "Particular";
    header.personType = "Fisica";
    header.ownerName = m.owner;
    header.denomination = m.propertyName;
    header.situation = "Imovel Registrado";
    header.areaNature = "Particular";
    header.registration = m.registration;
    // Written as "municipality/state", with the slash left out when the state is blank.
    header.municipality = m.state.empty() ? m.municipality : m.municipality + "/" + m.state;
    SigefParcel parcel;
    parcel.denomination = m.propertyName.empty() ? "Parcela 1" : m.propertyName;
    parcel.number = "001";
    parcel.side = "Externo";
    // The local list is emptied by the move; from here on the rows are read through parcel.
    parcel.vertices = std::move(vertices);
    // The list holds a copy of the parcel, so parcel.vertices can still be counted and checked
    // below.
    const std::vector<SigefParcel> parcels{parcel};

    std::string error;
    // A failed write ends the work here, so no model is filled without the spreadsheet beside it.
    if (!writeSigefOds(c.outputPath, header, parcels, error)) {
        ed.warn("Erro: " + error);
        return;
    }
    // Decides how the message explains the height column: ellipsoidal heights are the drawing's
    // own, others are said to have the undulation N added, with its mean shown to three decimals.
    const bool ellipsoidal = drawingHeightKind(ed.doc) == HeightKind::Ellipsoidal;
    ed.print("Planilha SIGEF gravada: " + c.outputPath + " (" + std::to_string(parcel.vertices.size()) +
             " vertices, sentido horario a partir do mais ao norte, coordenadas geograficas SIRGAS 2000, " +
             (ellipsoidal ? std::string("h = cota (altitudes elipsoidais)")
                          : "h = cota + N " + formatComma(meanUndulation(ed.doc), 3) + " m") +
             ").");
    if (withGnss > 0)
        ed.print(std::to_string(withGnss) +
                 " vertice(s) com as precisoes do GNSS (IMPGNSS); os demais com os sigmas do CONFIGLEVANTAMENTO.");
    LineKind nearKind = LineKind::Plain;
    if (const std::string near = pointsAtNote(ed.doc, polygonRing(*e), {}, &nearKind); !near.empty())
        ed.print(near, nearKind);
    if (const std::string none = verticesWithoutHeight(parcel.vertices); !none.empty())
        ed.warn("ATENCAO: " + none);
    // The rules are checked after writing and give warnings only; the file stays so that the user
    // can correct it.
    for (const std::string& w : validateSigef(parcels)) ed.warn("Aviso SIGEF: " + w);
    fillModel(ed, c, header, parcels);
}

// Chooses between the two ways of naming the output. Without dialogs it returns kNext, which leads
// to the typed path; with them the dialog settles it and the command ends, writing nothing if it
// is cancelled.
int askOutput(Editor& ed, SigefCommand* c) {
    if (!c->dialogs || !canAsk(ed)) return kNext;
    const std::string path = ed.host->saveFileDialog("Gravar planilha SIGEF", "Planilha ODS (*.ods)|*.ods", "ods");
    if (!path.empty()) {
        c->outputPath = path;
        writeSigefSheet(ed, *c);
    }
    return kFinish;
}

} // namespace

// Builds the steps in the order the data is needed, with the checks that refuse a value placed on
// the step that asks for it.
std::unique_ptr<Command> cSigef() {
    auto c = std::make_unique<SigefCommand>();
    SigefCommand* self = c.get();
    c->onStart = [self](Editor& ed) {
        self->dialogs = canAsk(ed);
        // UTM zones run from 1 to 60. Without a valid one the vertices could not be given a
        // latitude and longitude, so the command does not start.
        if (ed.doc.utmZone >= 1 && ed.doc.utmZone <= 60) return true;
        ed.warn(kNoUtmZone);
        return false;
    };
    c->addStep(
        kStepPick, [] { return std::string("Selecione a polilinha fechada do perimetro do imovel"); },
        [self](Editor& ed, const Input& in) -> int32_t {
            if (in.kind != kInputPicked) return kFinish;
            const Entity* e = ed.doc.findEntity(in.objectId);
            if (!isClosedPolyline(e)) {
                ed.print("Selecione uma polilinha fechada.");
                // Another kind of object keeps the same step open for a new pick, while ending the
                // selection without a pick closes the command.
                return kStay;
            }
            self->polylineId = in.objectId;
            return kNext;
        });
    // Refused here, before anything is written: codes the official sheet would not take.
    addCheckedTxt(c.get(), "Codigo do credenciado INCRA (3 ou 4 caracteres)", &c->credential, sigefCredentialError);
    addCheckedTxt(c.get(), "Tipo dos vertices (M marco, P ponto, V virtual)", &c->vertexType, sigefVertexTypeError);
    addCheckedNum(
        c.get(), "Numero do primeiro vertice", &c->firstNumber,
        [](double v) -> const char* {
            // The check truncates just as truncatedNumber does later, so both see the same number:
            // 0.5 becomes 0 and is refused, 12.7 counts as 12. NaN fails the comparison and is
            // refused.
            const double t = std::trunc(v);
            return t >= 1 && t <= kMaxFirstNumber
                ? nullptr
                : "Numero do primeiro vertice invalido: use um inteiro de 1 a 999999999.";
        },
        true);
    addTxt(c.get(), "Metodo de posicionamento (codigo do Manual Tecnico do INCRA)", &c->method, {});
    // The last code asked for; its callback opens the save dialog or passes on to the typed path
    // below.
    addTxt(c.get(), "Tipo de limite (codigo do Manual Tecnico do INCRA)", &c->limitType,
           [self](Editor& ed) { return askOutput(ed, self); });
    // Reached only when askOutput returned kNext, that is, when no dialog can be used.
    addTxt(c.get(), "Arquivo .ods de saida", &c->outputPath, [self](Editor& ed) {
        // An empty path ends the command without writing a file.
        if (!self->outputPath.empty()) writeSigefSheet(ed, *self);
        return kFinish;
    });
    return c;
}

} // namespace kz::survey
