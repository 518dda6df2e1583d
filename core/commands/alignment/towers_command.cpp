/*
 * Collects tower entries along a chosen alignment, then draws, tabulates and optionally exports
 * them. cTowers gathers name and station pairs, typed or read from a list file, into one vector
 * that both sources share. Enter turns that vector into rows with towerRows, and the rows feed the
 * drawn symbols, the printed table and the CSV report. The undo step, the ids and the source
 * reading must be taken before the first object is added, because the drawing is recorded against
 * that earlier state.
 */
#include <cmath>
#include <cstdio>
#include <fstream>

#include "core/commands/alignment/alignment_commands.h"
#include "core/commands/api/step_machine.h"
#include "core/document/editor/editor.h"
#include "core/document/editor/surface_rebuild.h"
#include "core/document/model/drawn_sources.h"
#include "core/document/model/document.h"
#include "core/document/text/csv_text.h"
#include "core/document/text/number_text.h"
#include "core/document/text/text.h"
#include "core/document/text/typed_values.h"
#include "core/geometry/alignment/towers.h"
#include "core/geometry/base/geom2d.h"
#include "core/host/host.h"
#include "core/io/files/atomic_write.h"
#include "core/io/files/utf8_path.h"

namespace kz {

namespace {

// Entries one run takes at most; a longer file is read up to it.
constexpr size_t kMaxTowerEntries = 100000;

// Symbol sizes follow the label text height u, so a tower keeps its proportion to the labels. The
// square carries the tower's elevation, while the arm and both texts lie at height 0.
void addTowerObjects(Document& doc, const TowerRow& r, double stationLength) {
    const double u = doc.labelTextHeight(), H = 2 * u;
    // An azimuth runs clockwise from north, but cos and sin need an angle counterclockwise from
    // the x axis. An azimuth of 90 degrees, due east, gives phi = 0.
    const double phi = kPi / 2 - r.azimuth, d = r.deflection;
    const std::string layer = "LT-TORRES", textLayer = "LT-TORRES-TXT";
    Entity square = makeEntity(EntPolyline, layer);
    for (int k = 0; k < 4; ++k) {
        // Corners lie at 45 degrees and then every 90 degrees from the line's direction. A half
        // diagonal of 0.7071 * H makes each side about H long, with two sides parallel to the
        // line.
        double th = kPi / 4 + phi + k * kPi / 2;
        square.vertices.push_back(
            {r.point.x + 0.7071 * H * std::cos(th), r.point.y + 0.7071 * H * std::sin(th), r.elevation});
    }
    square.closed = true;
    doc.addEntity(std::move(square));
    // With no deflection the arm is square to the line; otherwise it is turned by half the
    // deflection, so 10 degrees turns it by 5. It reaches 1.8 * H to either side of the tower.
    const double beta = phi + kPi / 2 + d / 2;
    Entity arm = makeEntity(EntLine, layer);
    arm.vertices = {{r.point.x + 1.8 * H * std::cos(beta), r.point.y + 1.8 * H * std::sin(beta), 0},
                    {r.point.x - 1.8 * H * std::cos(beta), r.point.y - 1.8 * H * std::sin(beta), 0}};
    doc.addEntity(std::move(arm));
    // The label starts beyond the arm's reach, 2.2 * H to the left of the line's direction and H
    // back along it. For a line running east that is (x - H, y + 2.2 * H).
    Vec2 at{r.point.x + 2.2 * H * std::cos(phi + kPi / 2) - H * std::cos(phi),
            r.point.y + 2.2 * H * std::sin(phi + kPi / 2) - H * std::sin(phi)};
    Entity name = makeEntity(EntText, textLayer);
    name.vertices = {toVec3(at)};
    name.text = r.number;
    name.height = 1.3 * u;
    doc.addEntity(std::move(name));
    Entity station = makeEntity(EntText, textLayer);
    station.vertices = {{at.x, at.y - 1.6 * u, 0}};
    station.text = stationText(r.station, stationLength);
    if (r.hasElevation) station.text += "  Z " + formatComma(r.elevation, 2);
    station.height = 0.8 * u;
    doc.addEntity(std::move(station));
}

std::string tableLine(const TowerRow& r, double span, double stationLength) {
    char line[512];
    std::string z = r.hasElevation ? formatComma(r.elevation, 3) : "-";
    std::string deflection = r.deflection == 0 ? "-" : withDecimalComma(formatDms(r.deflection));
    // The name is cut to 200 bytes so that a long one cannot push the other columns out of the
    // buffer; snprintf bounds the whole line as well.
    std::snprintf(line, sizeof line, "%-7s %-12s %13s %14s %9s  %-14s %-10s %8s", r.number.substr(0, 200).c_str(),
                  stationText(r.station, stationLength).c_str(), formatComma(r.point.x, 3).c_str(),
                  formatComma(r.point.y, 3).c_str(), z.c_str(), withDecimalComma(formatAzimuth(r.azimuth)).c_str(),
                  deflection.c_str(), formatComma(span, 2).c_str());
    return line;
}

} // namespace

// Writes name and station only on success, so the caller's values survive a refused entry. The
// name is taken as typed, blanks included, and anything after a second separator is ignored.
bool parseTowerEntry(const std::string& text, double stationLength, std::string& name, double& station) {
    // The comma separates only when the text has neither a semicolon nor a tab, which leaves it
    // free as a decimal mark. "T1;12,5" gives the value "12,5", but "T1,12,5" gives "12" and drops
    // the rest.
    char sep = text.find(';') != std::string::npos ? ';' : text.find('\t') != std::string::npos ? '\t' : ',';
    size_t first = text.find(sep);
    if (first == std::string::npos) return false;
    size_t second = text.find(sep, first + 1);
    std::string value = text.substr(first + 1, second == std::string::npos ? std::string::npos : second - first - 1);
    double s = 0;
    if (!parseStationValue(value, stationLength, s)) return false;
    name = text.substr(0, first);
    station = s;
    return true;
}

std::string towerCsv(const std::vector<TowerRow>& rows, double stationLength) {
    std::string out = "TORRE;ESTACA;PROGRESSIVA;E;N;Z;AZIMUTE;DEFLEXAO;VAO_RE\n";
    for (size_t i = 0; i < rows.size(); ++i) {
        const TowerRow& r = rows[i];
        // The span is measured back to the previous row, so it depends on the order of the rows;
        // the first tower has none and gets 0.
        double span = i == 0 ? 0.0 : r.station - rows[i - 1].station;
        const std::string fields[] = {
            neutraliseFormula(r.number), stationText(r.station, stationLength),
            formatFixed(r.station, 3),   formatFixed(r.point.x, 3),
            formatFixed(r.point.y, 3),   r.hasElevation ? formatFixed(r.elevation, 3) : std::string(),
            formatAzimuth(r.azimuth),    r.deflection == 0 ? std::string() : formatDms(r.deflection),
            formatFixed(span, 2)};
        // The count must match both the fields array and the header's nine columns.
        for (size_t f = 0; f < 9; ++f) {
            if (f) out += ';';
            out += csvField(fields[f]);
        }
        out += '\n';
    }
    return out;
}

std::unique_ptr<Command> cTowers() {
    struct C : W {
        int32_t alignment = -1;
        std::vector<TowerStation> entries;
        std::string lastFile;
    };
    auto c = std::make_unique<C>();
    C* self = c.get();
    c->onStart = [self](Editor& e) {
        if (e.doc.alignments.empty()) {
            e.print("Crie o eixo da LT com ALINHAMENTO (raio 0).");
            return false;
        }
        // With a single alignment there is nothing to choose, so the command begins at the second
        // step and skips the click.
        if (e.doc.alignments.size() == 1) {
            self->alignment = 0;
            self->firstStep = 1;
        }
        return true;
    };
    c->addP("Clique sobre o eixo da LT",
            [self](Editor& e, const Input& in) -> int32_t { return takeAlignmentAt(e, in, self->alignment); });
    // Looks the interval up at each call instead of keeping it, and gives 0 when no valid
    // alignment is chosen.
    auto stationLength = [self](const Editor& e) {
        return self->alignment >= 0 && size_t(self->alignment) < e.doc.alignments.size()
            ? e.doc.alignments[size_t(self->alignment)].stationInterval
            : 0.0;
    };
    auto offer = [self, stationLength](const Editor& e, const std::string& text) {
        std::string name;
        double station = 0;
        // False stands for a full list as well as for an unreadable entry, so both lead to the
        // same format message.
        if (self->entries.size() >= kMaxTowerEntries || !parseTowerEntry(text, stationLength(e), name, station))
            return false;
        self->entries.push_back({name, station});
        return true;
    };
    auto readFile = [self, stationLength](Editor& e, const std::string& path) {
        self->lastFile = path;
        std::ifstream in;
        size_t count = 0;
        // File entries are added after those already typed and count towards the same limit. A
        // file that cannot be opened is reported as 0 towers read.
        if (openForReading(path, in)) count = readTowerList(in, stationLength(e), self->entries, kMaxTowerEntries);
        e.print(std::to_string(count) + " torres lidas de " + path);
    };
    c->addStep(
        kStepText,
        [self] {
            return "Torre: numero,estaca (ex.: T1,0 | 0/2,12+5) [Arquivo] (" + std::to_string(self->entries.size()) +
                " lancadas, Enter = gerar)";
        },
        [self, offer, readFile, stationLength](Editor& e, const Input& in) -> int32_t {
            if (in.kind == kInputText) {
                std::string up = upperAscii(trim(in.text));
                if (up == "A" || up == "ARQUIVO") {
                    std::string path = e.host
                        ? e.host->openFileDialog("Lista de torres (num;estaca)", "Texto (*.txt;*.csv)|*.txt;*.csv")
                        : std::string();
                    if (path.empty()) e.print("Digite o caminho: ARQ caminho");
                    else readFile(e, path);
                } else if (in.text.size() > 4 && upperAscii(in.text.substr(0, 4)) == "ARQ ") {
                    // The path is what follows the four characters "ARQ ", in its typed case; only
                    // the keyword is compared in upper case.
                    readFile(e, in.text.substr(4));
                } else if (!offer(e, in.text)) {
                    e.print("Formato: numero,estaca");
                }
                return kStay;
            }
            // Reached by input that is not text, such as Enter. The index is tested again here
            // because the document may have changed since the alignment was chosen.
            if (self->entries.empty() || self->alignment < 0 || size_t(self->alignment) >= e.doc.alignments.size())
                return kFinish;
            e.pushUndo();
            e.doc.assignIds();                  // recorded with the ids of what they are placed from
            const SourceReading reading(e.doc); // what the towers are placed from
            const Alignment& al = e.doc.alignments[size_t(self->alignment)];
            int32_t t = terrainSurfaceIndex(e);
            // When no terrain surface is found the first surface stands in for it; without
            // surfaces the pointer is null and towerRows gets no surface.
            const Surface* surface = e.doc.surfaces.empty() ? nullptr : &e.doc.surfaces[size_t(t < 0 ? 0 : t)];
            std::vector<TowerRow> rows = towerRows(al, surface, self->entries);
            const double length = al.stationLength();
            e.doc.ensureLayer("LT-TORRES", 6);
            e.doc.ensureLayer("LT-TORRES-TXT", 7);
            e.print("TORRE   ESTACA          E              N             Z        AZIMUTE        DEFLEXAO   VAO-RE");
            // Taken before the first object is added, so that recordDrawingSince can tell this
            // run's objects from older ones by their ids.
            const int32_t firstId = e.doc.nextId;
            for (size_t i = 0; i < rows.size(); ++i) {
                addTowerObjects(e.doc, rows[i], length);
                e.print(tableLine(rows[i], i == 0 ? 0.0 : rows[i].station - rows[i - 1].station, length));
            }
            // Placed along the alignment at the surface's heights: marked out of date when either changes.
            const Alignment& placed = e.doc.alignments[size_t(self->alignment)];
            recordDrawingSince(e.doc, firstId, "TORRES", "torres do eixo " + placed.name, "TORRES", reading);
            if (e.host) {
                std::string path =
                    e.host->saveFileDialog("Salvar relatorio de torres (CSV)", "CSV (*.csv)|*.csv", "csv");
                std::string error;
                // An empty path means no file was chosen. The drawn towers stay in the document
                // whether or not the report is written.
                if (path.empty()) {
                } else if (writeFileAtomically(path, towerCsv(rows, length), error)) {
                    e.print("Relatorio gravado: " + path);
                } else {
                    e.warn("Erro: " + error);
                }
            }
            return kFinish;
        });
    return c;
}

} // namespace kz
