#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/commands/files/file_commands.h"
#include "core/document/editor/editor.h"
#include "core/document/editor/undo_snapshot.h"
#include "core/document/model/document.h"
#include "core/exchange/exchange_readers.h"
#include "tests/exchange/landxml/landxml_test_support.h"

namespace kztest {
namespace {

// A drawing with something in it, to see that a refused file leaves it as it was.
kz::Document filledDrawing() {
    kz::Document doc;
    kz::Entity e = kz::makeEntity(kz::EntLine, "0");
    e.vertices = {{0, 0, 0}, {1, 1, 0}};
    doc.addEntity(e);
    kz::CogoPoint p;
    p.number = 1;
    doc.points.push_back(p);
    kz::Surface s;
    s.name = "S";
    doc.surfaces.push_back(s);
    doc.assignIds();
    return doc;
}

// Damaged and hostile files: a file cut off inside an element is refused whole with the line of
// that element; elements that are only incomplete are skipped and counted in a note with the line
// of the first; what resolves is kept.
TEST(LandXmlBroken, EachFileGivesItsMessageAndNothingHalfApplied) {
    struct Case {
        const char* file;
        const char* error; // empty: the file is taken
        std::vector<std::string> notes;
        size_t vertices, triangles; // of the one surface taken
    };
    const Case cases[] = {
        {"truncated_p.xml", "truncated_p.xml:4: elemento Surface sem fim (arquivo cortado ou danificado)", {}, 0, 0},
        {"truncated_f.xml", "truncated_f.xml:4: elemento Surface sem fim (arquivo cortado ou danificado)", {}, 0, 0},
        {"p_without_end.xml", "p_without_end.xml:5: elemento P sem fim (arquivo cortado ou danificado)", {}, 0, 0},
        {"tag_cut.xml", "tag_cut.xml:4: elemento Surface sem fim (arquivo cortado ou danificado)", {}, 0, 0},
        {"cgpoint_cut.xml", "cgpoint_cut.xml:5: elemento CgPoint sem fim (arquivo cortado ou danificado)", {}, 0, 0},
        {"pvi_cut.xml", "pvi_cut.xml:5: elemento PVI sem fim (arquivo cortado ou danificado)", {}, 0, 0},
        {"nothing.xml", "nenhuma superficie, ponto, eixo ou feicao no LandXML", {}, 0, 0},
        {"not_xml.bin", "not_xml.bin:3: elemento Surface sem fim (arquivo cortado ou danificado)", {}, 0, 0},
        {"bad_faces.xml",
         "",
         {"bad_faces.xml:7: face F com ponto inexistente ignorada (e mais 1)",
          "bad_faces.xml:9: face F sem tres pontos ignorada", "bad_faces.xml:10: face F com ponto repetido ignorada"},
         4,
         6},
        {"huge_ids.xml",
         "",
         {"huge_ids.xml:5: ponto P sem norte e este ignorado (e mais 2)",
          "huge_ids.xml:6: face F com ponto inexistente ignorada (e mais 2)"},
         3,
         3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        kz::Document doc = filledDrawing();
        const size_t entities = doc.entities.size(), points = doc.points.size();
        const int32_t nextId = doc.nextId;
        int32_t surfaces = -1, read = -1;
        std::string error;
        std::vector<std::string> notes;
        const bool ok = kz::readLandXML(doc, fixture(std::string("broken/") + c.file), surfaces, read, error, &notes);
        if (*c.error) {
            EXPECT_FALSE(ok);
            EXPECT_NE(error.find(c.error), std::string::npos) << error;
            EXPECT_EQ(surfaces, 0);
            EXPECT_EQ(doc.entities.size(), entities);
            EXPECT_EQ(doc.points.size(), points);
            EXPECT_EQ(doc.surfaces.size(), 1u);
            EXPECT_EQ(doc.nextId, nextId);
            continue;
        }
        ASSERT_TRUE(ok) << error;
        ASSERT_EQ(notes.size(), c.notes.size());
        for (size_t i = 0; i < notes.size(); ++i) EXPECT_NE(notes[i].find(c.notes[i]), std::string::npos) << notes[i];
        ASSERT_EQ(doc.surfaces.size(), 1u); // the file's "S" replaced the drawing's
        EXPECT_EQ(doc.surfaces[0].vertices.size(), c.vertices);
        EXPECT_EQ(doc.surfaces[0].triangles.size(), c.triangles);
    }
}

// A face that names a point by a number far beyond the count allocates nothing for it, and a
// very long run of points without faces is triangulated; neither is told how many to expect.
TEST(LandXmlBroken, NoCountIsTrusted) {
    std::string body = "<Surface name=\"S\"><Definition><Pnts>";
    for (int i = 0; i < 2000; ++i)
        body += "<P id=\"" + std::to_string(i * 1000000007LL % 2000000000000LL + 1) + "\">" + std::to_string(i % 40) +
            " " + std::to_string(i / 40) + " 1</P>";
    body += "</Pnts><Faces><F>1 2 1999999999999</F></Faces></Definition></Surface>";
    kz::Document doc;
    kz::LandXmlImport read;
    std::string error;
    ASSERT_TRUE(parseText(doc, landXml(body), read, error)) << error;
    ASSERT_EQ(read.surfaces.size(), 1u);
    EXPECT_EQ(read.surfaces[0].vertices.size(), 2000u);
    ASSERT_EQ(read.notes.size(), 1u);
    EXPECT_NE(read.notes[0].find("ponto inexistente"), std::string::npos);
}

// Points and faces are read side by side; an element that starts inside the one before (a lost
// end tag) makes them read one by one, as the walk over the text reads them.
TEST(LandXmlBroken, AnElementInsideTheOneBeforeIsReadAsTheWalkReadsIt) {
    std::string body = "<Surface name=\"S\"><Definition><Pnts>";
    for (int i = 0; i < 70000; ++i)
        body += "<P id=\"" + std::to_string(i + 1) + "\">" + std::to_string(i % 300) + " " + std::to_string(i / 300) +
            " 1" + (i == 40000 ? "" : "</P>");
    body += "</Pnts><Faces><F>1 2 301</F><F>2 302 301<F>3 4 303</F></Faces></Definition></Surface>";
    kz::Document doc;
    kz::LandXmlImport read;
    std::string error;
    ASSERT_TRUE(parseText(doc, landXml(body), read, error)) << error;
    ASSERT_EQ(read.surfaces.size(), 1u);
    // Point 40,001 lies inside point 40,000's content, which reads its own three numbers.
    EXPECT_EQ(read.surfaces[0].vertices.size(), 69999u);
    EXPECT_EQ(read.surfaces[0].vertices[40000].x, 40001 / 300);
    // The second face swallows the third, and its third token "301<F>3" names no point.
    EXPECT_EQ(read.surfaces[0].triangles.size(), 3u);
    ASSERT_EQ(read.notes.size(), 1u);
    EXPECT_NE(read.notes[0].find("face F com ponto inexistente"), std::string::npos);
}

// IMPLANDXML: one undo step for a whole import; a refused file leaves neither a change nor an
// empty undo step, and says why after "Erro: ".
TEST(LandXmlBroken, TheCommandActionTakesOneUndoStepOrNone) {
    kz::Editor ed;
    ed.history.clear();
    const size_t undo = ed.undoStack.size();
    kz::importLandXmlFile(ed, fixture("broken/truncated_f.xml"));
    EXPECT_EQ(ed.history.back().rfind("Erro: ", 0), 0u) << ed.history.back();
    EXPECT_EQ(ed.undoStack.size(), undo);
    EXPECT_FALSE(ed.modified);

    kz::importLandXmlFile(ed, fixture("broken/bad_faces.xml"));
    EXPECT_EQ(ed.history.back(), "1 superficie(s) e 0 ponto(s) importados.");
    bool warned = false;
    for (const std::string& line : ed.history) warned = warned || line.rfind("Aviso: ", 0) == 0;
    EXPECT_TRUE(warned);
    EXPECT_EQ(ed.undoStack.size(), undo + 1);
    EXPECT_EQ(ed.doc.surfaces.size(), 1u);
    kz::importLandXmlFile(ed, fixture("good/arcs_spirals.xml"));
    EXPECT_EQ(ed.doc.alignments.size(), 4u);
    EXPECT_EQ(ed.undoStack.size(), undo + 2);
}

} // namespace
} // namespace kztest
