#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "core/commands/api/command.h"
#include "core/document/model/document.h"
#include "core/document/model/drawing_crs.h"
#include "core/document/model/entity.h"
#include "core/document/model/point_mark.h"
#include "core/exchange/png/png_writer.h"
#include "core/exchange/text/sigef_text.h"
#include "core/io/clipboard/clipboard_text.h"
#include "survey/commands/survey_files.h"
#include "survey/commands/survey_session.h"
#include "survey/sigef/sigef_ods_read.h"

namespace kztest {
namespace {

// Three marks of a collector's list with precisions of their own (sigma E 0,01, 0,02 and 0,03 m).
const char* kMarks = "Nome;Codigo;Latitude;Longitude;Altura elipsoidal;Sigma E;Sigma N;Sigma h;Solucao\n"
                     "1;MARCO;-22,9000;-47,0600;650,5;0,010;0,011;0,012;FIXED\n"
                     "2;MARCO;-22,9000;-47,0590;651,0;0,020;0,021;0,022;FIXED\n"
                     "3;MARCO;-22,9010;-47,0595;652,0;0,030;0,031;0,032;FIXED\n";

class PointMarks : public SurveySession {
protected:
    void SetUp() override {
        SurveySession::SetUp();
        ed->doc.utmZone = 23;
        ed->doc.utmSouth = true;
    }
    kz::CogoPoint* numbered(int32_t number) {
        for (kz::CogoPoint& p : ed->doc.points)
            if (p.number == number) return &p;
        return nullptr;
    }
    void importMarks(const std::string& text) {
        line("IMPGNSS");
        line(writeFile(dir, "coletora.csv", text));
        ASSERT_FALSE(running());
    }
    // The user gives the point another number in the properties grid.
    void renumber(int32_t from, int32_t to) {
        ed->selection = {numbered(from)->id};
        ed->setPropertyValue("pt:num", std::to_string(to));
        ed->selection.clear();
    }
    // The closed perimeter through the marks, as the user draws it over them.
    int32_t perimeterThrough(const std::vector<kz::Vec2>& corners) {
        kz::Entity e = kz::makeEntity(kz::EntPolyline, "0");
        for (const kz::Vec2& c : corners) e.vertices.push_back({c.x, c.y, 0});
        e.closed = true;
        return ed->doc.addEntity(std::move(e)).id;
    }
    std::string sigefSheet(int32_t id) {
        const std::string out = dir / "lote.ods";
        std::filesystem::remove(out);
        line("PLANILHASIGEF");
        pick(id);
        answer({"", "", "", "", ""});
        line(out);
        EXPECT_FALSE(running());
        return out;
    }
    TempFolder dir;
};

struct MarkCase {
    const char* what;
    bool renumbered; // 1 -> 101, then 2 -> 1
    bool described;  // the marks' descriptions rewritten
    bool reopened;   // saved and opened again
    bool pasted;     // cut and pasted into a new drawing
};

// Each mark's precisions are its own: PLANILHASIGEF gives every vertex those of the mark standing
// there and counts them, whatever numbers the marks took since, across a save, and in the drawing
// they were pasted into.
TEST_F(PointMarks, PrecisionsGoWithTheirMarkWhateverItsNumber) {
    const MarkCase cases[] = {
        {"como lidos", false, false, false, false},
        {"renumerados 1 -> 101 e 2 -> 1", true, false, false, false},
        {"descricoes reescritas", false, true, false, false},
        {"renumerados, salvos e reabertos", true, false, true, false},
        {"renumerados e colados em outro desenho", true, false, false, true},
    };
    for (const MarkCase& c : cases) {
        SCOPED_TRACE(c.what);
        ed->doc = kz::Document();
        ed->doc.utmZone = 23;
        ed->doc.utmSouth = true;
        importMarks(kMarks);
        // Where each mark stands, by the name its list gave it, and the sigma E it has there.
        std::vector<kz::Vec2> at;
        for (int32_t n : {1, 2, 3}) at.push_back({numbered(n)->easting, numbered(n)->northing});
        const char* sigmaE[] = {"0,01", "0,02", "0,03"};
        if (c.renumbered) {
            renumber(1, 101);
            renumber(2, 1);
        }
        if (c.described)
            for (kz::CogoPoint& p : ed->doc.points) p.description = "MARCO DE CONCRETO";
        if (c.reopened) {
            const std::string path = dir / "obra.kzd";
            ASSERT_TRUE(ed->saveDrawing(path));
            ASSERT_TRUE(ed->openDrawing(path));
        }
        if (c.pasted) {
            std::set<int32_t> ids;
            for (const kz::CogoPoint& p : ed->doc.points) ids.insert(p.id);
            kz::Document clip;
            ASSERT_TRUE(
                kz::readClipboardText(kz::clipboardText(kz::clipboardDocument(ed->doc, ids), {0, 0}), clip, nullptr));
            kz::Document fresh;
            fresh.utmZone = 23;
            fresh.utmSouth = true;
            kz::pasteClipboardDocument(fresh, clip, {0, 0});
            ed->doc = std::move(fresh);
        }
        const size_t from = mark();
        const std::string out = sigefSheet(perimeterThrough(at));
        EXPECT_TRUE(printedSince(from,
                                 "3 vertice(s) com as precisoes do GNSS (IMPGNSS); os demais com os sigmas do "
                                 "CONFIGLEVANTAMENTO."));
        const OdsRows rows = odsSheets(readFile(out))["perimetro_1"];
        ASSERT_EQ(rows.size(), 14u);
        for (size_t k = 0; k < 3; ++k) {
            double lat = 0, lon = 0;
            ASSERT_TRUE(kz::drawingToGeo(ed->doc, at[k].x, at[k].y, lat, lon));
            bool found = false;
            for (size_t r = 11; r < rows.size(); ++r) {
                if (rows[r].size() < 3 || rows[r][1] != kz::sigefDmsText(lon, true)) continue;
                found = true;
                EXPECT_EQ(rows[r][2], sigmaE[k]) << "mark " << k + 1;
            }
            EXPECT_TRUE(found) << "mark " << k + 1;
        }
    }
}

// The marks' photo, named as the marks were named in the field.
std::string writePhoto(const std::string& path) {
    std::vector<uint32_t> px(size_t(24) * 16, 0xFF336699u);
    const std::vector<uint8_t> png = kz::encodePng(px.data(), 24, 16, false);
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(png.data()), long(png.size()));
    return path;
}

// A mark the import renumbered because its number was taken is found by the name its list gave
// it: asked for that name, MONOGRAFIA asks which point is meant, naming both, and prints the one
// chosen with its own precisions and the photo of its name.
TEST_F(PointMarks, MonographAsksBetweenTheNumberAndTheMarkRecordedUnderIt) {
    addCogoPoint(ed->doc, 5, 290500, 7465500, 0, "poste de outra obra");
    importMarks("Nome;Codigo;Latitude;Longitude;Altura elipsoidal;Sigma E;Sigma N;Sigma h;Solucao\n"
                "5;MARCO;-22,9;-47,06;650,5;0,012;0,015;0,031;FIXED\n");
    ASSERT_NE(numbered(6), nullptr); // 5 was taken
    std::filesystem::create_directory(dir / "fotos");
    writePhoto(dir / "fotos/5.png");
    struct Case {
        const char* typed;
        const char* chosen;  // the answer to the question; nullptr when none is asked
        bool routine;        // typed by a routine, which cannot be asked
        const char* printed; // what the PDF names the monument
        bool sigmas;         // the PDF holds the mark's precisions
    } cases[] = {
        {"5", "6", false, "Marco 6 - 5 MARCO", true},
        {"5", "5", false, "Marco 5 - poste de outra obra", false},
        {"6", nullptr, false, "Marco 6 - 5 MARCO", true},
        {"5", nullptr, true, "Marco 6 - 5 MARCO", true},
    };
    // Both named with their numbers and where each came from; the mark's own name, the one typed,
    // is what the question asks about.
    constexpr const char* kAsked = "Mais de um ponto do desenho responde ao número 5 de marco (5: ponto 5, sem arquivo "
                                   "de origem; 6: ponto 6, de coletora.csv): qual é o marco?";
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.typed) + (c.chosen ? c.chosen : "") + (c.routine ? " (rotina)" : ""));
        const std::string out = dir / "marcos.pdf";
        std::filesystem::remove(out);
        const size_t from = mark();
        if (c.routine) {
            // A routine cannot be asked: it says which point it took, naming the others.
            ed->lispEval("(command \"MONOGRAFIA\" \"5\" \"\" \"\" \"" + dir / "fotos" + "\" \"" + out + "\")");
            EXPECT_TRUE(printedSince(from, "Sem pergunta (rotina ou script): " + std::string(kAsked) +
                                               " -> tomado 5: ponto 6, de coletora.csv (o único com precisões GNSS)."))
                << ::testing::PrintToString(since(from));
        } else {
            line("MONOGRAFIA");
            line(c.typed);
            if (c.chosen) {
                EXPECT_EQ(prompt(), std::string(kAsked) + " [5/6]");
                line(c.chosen);
            }
            EXPECT_EQ(prompt(), "Tipo de marco <Marco de concreto>");
            answer({"", "", dir / "fotos", out});
        }
        EXPECT_FALSE(running());
        EXPECT_TRUE(printedSince(from, "Monografia gravada: " + out + " (1 marco(s), 1 com foto)."));
        const std::string texts = pdfPageTexts(readFile(out));
        EXPECT_NE(texts.find(c.printed), std::string::npos) << texts;
        EXPECT_EQ(texts.find("Sigma E / N (m) 0,012 / 0,015") != std::string::npos, c.sigmas) << texts;
    }
}

} // namespace
} // namespace kztest
