// DRENRELATORIO: the calculation memorial of the drainage network as a PDF, and its calculation
// sheet as a ";" CSV beside it.
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "core/commands/api/step_machine.h"
#include "core/commands/api/typed_answer.h"
#include "core/design/drainage/drainage_commands.h"
#include "core/design/drainage/drn_calc.h"
#include "core/design/drainage/drn_labels.h"
#include "core/design/drainage/drn_table_rows.h"
#include "core/design/drainage/drn_vocabulary.h"
#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
#include "core/document/text/accents.h"
#include "core/document/text/number_text.h"
#include "core/host/host.h"
#include "core/io/files/atomic_write.h"
#include "core/io/files/utf8_path.h"
#include "core/pdf/pdf_report.h"
#include "core/tables/insert_table.h"

namespace kz {

namespace {

// kRed colours the calculation rows whose verdict fails, kGrey the closing note on sources; other
// text is black.
constexpr uint32_t kBlack = 0xFF000000u, kGrey = 0xFF505050u, kRed = 0xFFC80000u;

// The path is kept in the command object because both routes fill it, the save dialog in onStart
// and the typed step, and both hand it straight to writeDrainageMemorial.
class ReportCommand : public W {
public:
    std::string path;
};

// Swaps the drawing's extension for "_drenagem.pdf" in the same folder: "obras/rua.kz" proposes
// "obras/rua_drenagem.pdf". A drawing with no path yet gets a bare file name.
std::string proposedPath(const Document& doc) {
    if (doc.filePath.empty()) return "Desenho_drenagem.pdf";
    const size_t slash = doc.filePath.find_last_of("/\\");
    const size_t dot = doc.filePath.rfind('.');
    // A dot counts as an extension only after the last separator. In "obra.v2/rua" the dot belongs
    // to the folder, so the name is kept whole and gives "obra.v2/rua_drenagem.pdf" instead of
    // being cut at "obra".
    const bool hasExt = dot != std::string::npos && (slash == std::string::npos || dot > slash);
    return (hasExt ? doc.filePath.substr(0, dot) : doc.filePath) + "_drenagem.pdf";
}

// What stands where the calculation sheet goes.
enum class CsvBeside { Absent, Ours, Foreign, ReadOnly, Unopenable };

// Our own sheet begins with the header line the memorial writes; anything else at that path is
// somebody else's file. A file without a write permission is kept whoever wrote it: replacing it
// (a new file renamed over it) would also take it from its owner.
CsvBeside csvBeside(const std::string& csv) {
    std::filesystem::path p;
    std::error_code ec;
    if (!pathFromUtf8(csv, p)) return CsvBeside::Unopenable;
    // The overload with an error code reports failure through the returned status instead of
    // throwing. It follows symbolic links, so a link is judged by its target.
    const std::filesystem::file_status st = std::filesystem::status(p, ec);
    if (!std::filesystem::exists(st)) return CsvBeside::Absent;
    // A folder or a device at that path is turned away before any attempt to open and read it.
    if (!std::filesystem::is_regular_file(st)) return CsvBeside::Unopenable;
    using std::filesystem::perms;
    // Tested before the content, so even a sheet of this memorial counts as ReadOnly once nobody
    // may write it. One write bit, whether of owner, group or others, is enough to pass.
    if ((st.permissions() & (perms::owner_write | perms::group_write | perms::others_write)) == perms::none)
        return CsvBeside::ReadOnly;
    std::ifstream in;
    if (!openForReading(csv, in)) return CsvBeside::Unopenable;
    // The expected first line is built from drnCalcColumns, joined by ";" and closed by a line
    // feed: columns A and B would give "A;B" and the line feed. The comparison is exact, so
    // renaming or reordering a column makes sheets written earlier count as Foreign.
    std::string header;
    for (size_t k = 0; k < drnCalcColumns.size(); ++k) {
        if (k) header += ';';
        header.append(drnCalcColumns[k]);
    }
    header += '\n';
    std::string first(header.size(), '\0');
    in.read(first.data(), std::streamsize(first.size()));
    // Trimmed to the bytes really read: an empty or shorter file then differs from the header and
    // is Foreign.
    first.resize(size_t(in.gcount()));
    return first == header ? CsvBeside::Ours : CsvBeside::Foreign;
}

// Network messages come first, then for each reach its enlargement note and its problems, each led
// by the reach's label. Only the fixed phrase is accented here, since layOut prints these lines as
// they are. An empty result makes layOut print the sentence that all reaches comply.
std::vector<std::string> observations(const DrnNetwork& net) {
    std::vector<std::string> out = net.messages;
    for (const DrnReach& r : net.reaches) {
        if (!r.resize.empty()) out.push_back(r.label + accentuate(": secao aumentada ") + r.resize + ".");
        for (const std::string& p : r.problems) out.push_back(r.label + ": " + p + ".");
    }
    return out;
}

// The program's own words of a table header of the memorial shown accented (the CSV beside keeps
// them plain for the sheets that read it).
std::vector<std::string> accented(std::vector<std::string> cells) {
    // The argument is a copy, so the shared header lists keep their plain words.
    for (std::string& c : cells) c = accentuate(c);
    return cells;
}

// The memorial's pages, laid out from the computed network. The program's phrases are shown
// accented; reach and box labels, the property and the notes' labels as they are.
void layOut(PdfReport& report, const Document& doc, const DrnNetwork& net) {
    const DrnConfig& k = net.config;
    report.ownText = accentuate;
    report.title(accentuate("MEMORIAL DE CALCULO - REDE DE DRENAGEM"), 5);
    if (!doc.memorial.propertyName.empty())
        report.keyValue(accentuate("Obra / imovel"), doc.memorial.propertyName, 46);
    report.section(accentuate("1. CRITERIOS"));
    // Accents the whole sentence, so it suits only text made of the program's words and numbers;
    // labels or names typed by the user must not go through it.
    const auto plain = [&report](const std::string& text) {
        report.paragraph(accentuate(text), 3.1, false, false, kBlack);
    };
    // The 360 turns hectares times mm/h into m3/s: C = 0.5, i = 100 and A = 3.6 give 0.5 m3/s.
    plain("Vazao: metodo racional, Q = C . i . A / 360 (A em ha, i em mm/h), com areas e tempos acumulados de "
          "montante para jusante.");
    plain("Chuva (IDF): i = " + fmtComma(k.K, 2) + " . T^" + fmtComma(k.a, 3) + " / (t + " + fmtComma(k.b, 2) + ")^" +
          fmtComma(k.c, 3) + ", com T = " + fmtComma(k.T, 0) + " anos.");
    plain("Tempo de concentracao: " + fmtComma(k.tc0, 1) +
          " min nas cabeceiras, somando o tempo de percurso de cada trecho (L / V).");
    plain("Hidraulica: Manning em regime uniforme; lamina maxima " + fmtComma(k.yD, 2) +
          " do diametro/altura nos condutos fechados e " + fmtComma(k.yO, 2) + " da altura nos canais abertos.");
    // Smin is held in percent already and printed without a factor: 0.5 reads "0,50%".
    plain("Limites: declividade minima " + fmtComma(k.Smin, 2) + "%, velocidade minima " + fmtComma(k.vmin, 2) +
          " m/s, velocidade maxima pelo revestimento, recobrimento minimo " + fmtComma(k.cov, 2) +
          " m, diametro minimo " + fmtComma(k.Dmin, 2) + " m.");
    report.paragraph(accentuate("Resultado: " + drnNetworkSummary(net) + "."), 3.1, true, false, kBlack);

    report.section("2. TRECHOS");
    // The plain rows must stay alive and unaccented through the table call: the row colour
    // compares their last cell with "NAO ATENDE", while the printed cells are an accented copy.
    // The table takes one width for each of the sixteen columns, so a new column needs a new
    // width.
    const std::vector<DrnRow> rows = drnCalcRows(net);
    const std::vector<std::string> headers = accented({drnCalcColumns.begin(), drnCalcColumns.end()});
    // Cells wrap in their columns: every row of the PDF says all that its CSV row says.
    report.table(
        headers, ownWordsAccented(rows, {drnCalcColumns.size() - 1}),
        {9, 17, 7, 7, 8, 9, 7, 8, 8, 8, 7, 7, 9, 10, 10, 11}, 2.0,
        [&rows](int32_t row) { return rows[size_t(row)].back() == "NAO ATENDE" ? kRed : kBlack; }, true);
    // A network without boxes gets no box section. Only the second column holds the program's own
    // words and is accented.
    const std::vector<DrnRow> boxes = drnBoxRows(net);
    if (!boxes.empty()) {
        report.section(accentuate("3. CAIXAS E POCOS"));
        report.table(accented(drnBoxColumns), ownWordsAccented(boxes, {1}), {12, 30, 12, 14, 14, 12, 20, 22}, 2.6, {},
                     true);
    }
    report.section(accentuate("4. OBSERVACOES"));
    const std::vector<std::string> notes = observations(net);
    if (notes.empty()) report.paragraph(accentuate("Todos os trechos atendem aos criterios adotados."), 3.3, false, true, kBlack);
    for (const std::string& note : notes) report.paragraph("- " + note, 3, false, false, kBlack);
    report.paragraph(accentuate("Valores de n e de velocidade maxima conforme o revestimento (Manual de Drenagem de "
                                "Rodovias, DNIT IPR-724). A IDF e os limites devem seguir a norma do orgao local."),
                     2.8, false, true, kGrey);
}

} // namespace

// Turns "obra/memo.pdf" into "obra/memo.csv" and "obra.v2/memo" into "obra.v2/memo.csv". The
// dialog's question and the writer both use this function, so the file asked about is the file
// written.
std::string drnCsvPathBeside(const std::string& pdf) {
    const size_t slash = pdf.find_last_of("/\\");
    const size_t dot = pdf.rfind('.');
    const bool hasExt = dot != std::string::npos && (slash == std::string::npos || dot > slash);
    return (hasExt ? pdf.substr(0, dot) : pdf) + ".csv";
}

// Recalculates the network, saves the PDF, then writes the sheet beside it. The result tells only
// whether the PDF was saved: a sheet that is kept or fails is reported in the closing message and
// still returns true. replaceCsv matters only for a Foreign sheet.
bool writeDrainageMemorial(Editor& ed, const std::string& path, bool replaceCsv) {
    // Taken before the recalculation, so that what it changes in the document can be undone.
    ed.pushUndo();
    DrnNetwork net;
    recalcDrainageNetwork(ed.doc, net);
    PdfReport report(accentuate("Gardelmoran 3D - Memorial de calculo da drenagem"));
    layOut(report, ed.doc, net);
    std::string error;
    // The PDF goes first: if it cannot be saved, the sheet on disk is left as it was.
    if (!report.save(path, &error)) {
        ed.warn("Erro: " + error);
        return false;
    }
    const std::string csv = drnCsvPathBeside(path);
    // Judged here again, whatever the dialog found, because the typed route has made no check and
    // the file may have changed since.
    const CsvBeside beside = csvBeside(csv);
    std::string csvNote;
    if (beside == CsvBeside::Unopenable) {
        csvNote = " (planilha .csv nao gravada: " + csv + " nao pode ser aberta).";
    } else if (beside == CsvBeside::ReadOnly) {
        csvNote = " (a planilha " + csv + " é somente leitura e foi mantida).";
    } else if (beside == CsvBeside::Foreign && !replaceCsv) {
        csvNote = " (a planilha " + csv + " ja existia e foi mantida: nao é uma planilha deste memorial).";
    } else {
        // Reached when the path is free, holds a sheet of this memorial, or holds a foreign file
        // whose replacement was agreed.
        if (writeFileAtomically(csv, drnCalcCsv(net), error))
            csvNote = beside != CsvBeside::Absent ? " (e planilha " + csv + " substituida ao lado)."
                                                  : " (e planilha .csv ao lado).";
        else
            csvNote = " (planilha .csv nao gravada: " + error + ").";
    }
    ed.print("Memorial de calculo gravado: " + path + csvNote + " " + drnNetworkSummary(net) + ".");
    return true;
}

// With file dialogs available, everything happens in onStart, which returns false so that no step
// follows. Without them it returns true and the path is asked for as text. The callbacks hold a
// raw pointer to the command that owns them, so it lives as long as they do.
std::unique_ptr<Command> cDrnReport() {
    auto c = std::make_unique<ReportCommand>();
    ReportCommand* self = c.get();
    c->onStart = [self](Editor& ed) {
        DrnNetwork net;
        // Loaded only to learn whether there are reaches; writeDrainageMemorial does its own
        // calculation.
        loadDrainageNetwork(ed.doc, net);
        if (net.reaches.empty()) {
            ed.warn("Nenhum trecho de drenagem (DRENTRECHO).");
            return false;
        }
        if (!(ed.host && ed.dialogsAllowed() && ed.host->hasFileDialogs())) return true;
        self->path = ed.host->saveFileDialog("Salvar memorial de calculo da drenagem", "PDF (*.pdf)|*.pdf", "pdf",
                                             proposedPath(ed.doc));
        if (self->path.empty()) return false;
        // An earlier sheet of the memorial goes with it; somebody else's file only when told so.
        bool replace = false;
        const std::string csv = drnCsvPathBeside(self->path);
        // ReadOnly and Unopenable raise no question, since the writer keeps those files whatever
        // the answer. Only choice 0, "Substituir", allows replacement.
        if (csvBeside(csv) == CsvBeside::Foreign)
            replace = ed.host->askChoice(accentuate("Memorial de calculo da drenagem"),
                                         "A planilha " + csv + accentuate(" ja existe. Substituir?"),
                                         {"Substituir", "Manter"}) == 0;
        writeDrainageMemorial(ed, self->path, replace);
        return false;
    };
    c->addStep(
        kStepText, [] { return std::string("Arquivo PDF do memorial de calculo"); },
        [self](Editor& ed, const Input& in) -> int32_t {
            if (typedText(in)) {
                self->path = in.text;
                // No one to ask: only a sheet of this memorial is replaced.
                writeDrainageMemorial(ed, self->path, false);
            }
            return kFinish;
        });
    return c;
}

} // namespace kz
