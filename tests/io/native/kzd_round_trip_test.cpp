/*
 * Documents are written as KZD text, read back and compared, mostly against the drawing that
 * test::richDrawing() builds. Some tests compare bytes, which covers whatever the writer puts out;
 * one compares fields, since a value that both writer and reader dropped would still give equal
 * bytes. The remaining tests build small documents for the edge cases: backslashes, numbers that
 * are not finite, an empty drawing and a target that already holds data. The helpers written,
 * readBack and firstDifference carry the data between these steps, and they share no state.
 */
#include "core/io/native/kzd_file.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>

#include "io/native/kzd_fixture.h"

namespace kz {
namespace {

std::string written(const Document& d) {
    std::string out;
    writeKZD(d, out);
    return out;
}

// The first line where two texts differ, or "" when they are equal.
std::string firstDifference(const std::string& a, const std::string& b) {
    // Equal texts leave here, so below this line either some character differs or one text is the
    // beginning of the other.
    if (a == b) return "";
    size_t i = 0, line = 1;
    // After the loop, i is the first differing position, or the length of the shorter text. For
    // "a\nbc" and "a\nbd" it stops at i = 3 with line = 2.
    while (i < a.size() && i < b.size() && a[i] == b[i])
        if (a[i++] == '\n') ++line;
    // Both texts agree before i, so the line holding i starts at the same place in each. The
    // search for a line break runs back from i - 1, because a break at i itself ends the line
    // rather than starting it. In the example above it finds position 1, so the line starts at 2
    // and the two results are "bc" and "bd". At i = 0 there is nothing to search and the line
    // starts at 0.
    auto lineAt = [i](const std::string& s) {
        const size_t from = s.rfind('\n', i == 0 ? 0 : i - 1);
        const size_t start = from == std::string::npos || i == 0 ? 0 : from + 1;
        // When no line break follows, find gives npos and substr cuts the count to the end of the
        // text. A start equal to the size is also valid and gives an empty line, as when one text
        // simply ends earlier.
        return s.substr(start, s.find('\n', start) - start);
    };
    return "line " + std::to_string(line) + ":\n  " + lineAt(a) + "\n  " + lineAt(b);
}

// A failed read is recorded with its error but does not stop the caller, as gtest's fatal
// assertions cannot be used in a function that returns a value. Callers therefore check sizes with
// ASSERT before they index into the result.
Document readBack(const std::string& text, std::vector<std::string>* warnings = nullptr) {
    Document d;
    std::string error;
    KzdReadOptions options;
    options.warnings = warnings;
    EXPECT_TRUE(readKZD(d, text, error, options)) << error;
    return d;
}

TEST(KzdRoundTrip, ARichDrawingReadsBackToTheSameBytes) {
    const std::string first = written(test::richDrawing());
    std::vector<std::string> warnings;
    const Document back = readBack(first, &warnings);
    EXPECT_TRUE(warnings.empty()) << (warnings.empty() ? "" : warnings.front());
    // The comparison is between two outputs of the writer, so the rounding of coordinates does not
    // matter: the second pass must reproduce text that is already rounded.
    EXPECT_EQ(firstDifference(written(back), first), "");
}

TEST(KzdRoundTrip, TheStreamWriterWritesTheSameText) {
    const Document d = test::richDrawing();
    std::ostringstream out;
    EXPECT_TRUE(writeKZD(d, out));
    // The stream overload and the string overload must agree byte for byte. The same text then
    // goes through the stream overload of the reader, so both directions are covered.
    EXPECT_EQ(firstDifference(out.str(), written(d)), "");
    std::istringstream in(out.str());
    Document back;
    std::string error;
    ASSERT_TRUE(readKZD(back, in, error));
    EXPECT_EQ(firstDifference(written(back), out.str()), "");
}

// The text the writer gives for the fixture drawing is kept as a file: a change of format shows
// up here, and the file is also read as it stands.
TEST(KzdRoundTrip, TheWrittenTextMatchesTheKeptFixture) {
    // Binary mode keeps the bytes as stored; in text mode Windows would turn CR LF into LF and
    // hide a difference in line ends.
    std::ifstream in(KZ_TEST_DATA "/native/good/rica.kzd", std::ios::binary);
    ASSERT_TRUE(in) << "tests/data/native/good/rica.kzd";
    std::stringstream kept;
    kept << in.rdbuf();
    EXPECT_EQ(firstDifference(written(test::richDrawing()), kept.str()), "");
}

TEST(KzdRoundTrip, FieldsComeBackAsTheDrawingHeldThem) {
    const Document src = test::richDrawing();
    const Document d = readBack(written(src));

    EXPECT_EQ(d.currentLayer, "Vias");
    EXPECT_DOUBLE_EQ(d.labelHeight, 2.25);
    EXPECT_EQ(d.utmZone, 23);
    EXPECT_EQ(d.meta, src.meta); // "|", LF, CR and ESC survive in properties
    EXPECT_EQ(d.norm.nome, "Perfil da obra");
    EXPECT_DOUBLE_EQ(d.norm.velocidade, 60);
    EXPECT_EQ(d.norm.marcarAPartir, 3);
    EXPECT_EQ(d.legend.title, "Elevação (m)");
    // The size checks that come before indexing are ASSERTs: with an EXPECT the test would go on
    // and could read past the end.
    ASSERT_EQ(d.layers.size(), src.layers.size());
    EXPECT_EQ(d.layers[2].name, "Edificações");
    EXPECT_FALSE(d.layers[2].on);
    EXPECT_TRUE(d.layers[2].locked);
    EXPECT_EQ(d.linetypes.back().dashes, (std::vector<double>{2.5, -0.5, 0, -0.5}));
    ASSERT_EQ(d.dimStyles.size(), 2u);
    EXPECT_EQ(d.dimStyles[1].prefix, "L=");
    EXPECT_TRUE(d.dimStyles[1].textFrame);
    EXPECT_FALSE(d.dimStyles[1].annotative);
    EXPECT_EQ(d.currentDimStyleName, "Arquitetura");
    EXPECT_EQ(d.annotationScale, 500);
    EXPECT_EQ(d.annotationScales, (std::vector<int32_t>{100, 500, 1000}));
    EXPECT_EQ(d.groups, src.groups);
    EXPECT_EQ(d.hatchDefaults.pattern, "AR-CONC");

    ASSERT_EQ(d.entities.size(), src.entities.size());
    for (size_t i = 0; i < d.entities.size(); ++i) {
        const Entity &a = d.entities[i], &b = src.entities[i];
        EXPECT_EQ(a.id, b.id);
        EXPECT_EQ(a.type, b.type);
        EXPECT_EQ(a.layer, b.layer);
        ASSERT_EQ(a.vertices.size(), b.vertices.size());
        for (size_t k = 0; k < a.vertices.size(); ++k) {
            // Coordinates are written with six decimals, so rounding moves a value by up to half
            // of 0.000001, which is the 5e-7 allowed here. For example 7412345.6543211 is written
            // as 7412345.654321.
            EXPECT_NEAR(a.vertices[k].x, b.vertices[k].x, 5e-7);
            EXPECT_NEAR(a.vertices[k].y, b.vertices[k].y, 5e-7);
            EXPECT_NEAR(a.vertices[k].z, b.vertices[k].z, 5e-7);
        }
        EXPECT_EQ(a.loops.size(), b.loops.size());
    }
    EXPECT_EQ(d.entities[4].text, "Rua das Acácias\nLote 12 / Quadra B"); // the break kept, "|" to "/"
    EXPECT_EQ(d.entities[6].dimStyle, "Arquitetura");
    EXPECT_EQ(d.entities[7].loops[1].size(), 3u);
    EXPECT_EQ(d.nextId, src.nextId);

    ASSERT_EQ(d.blocks.size(), 2u);
    EXPECT_EQ(d.blocks[0].entities.size(), 2u);
    EXPECT_TRUE(d.blocks[1].entities.empty());

    ASSERT_EQ(d.sheets.size(), 2u);
    const Sheet& s = d.sheets[0];
    EXPECT_EQ(s.project, "Loteamento São José\nEtapa 2");
    EXPECT_EQ(s.title, "Planta / situação");
    EXPECT_EQ(s.perimeterId, src.sheets[0].perimeterId);
    EXPECT_FALSE(s.mainAnnotative);
    EXPECT_TRUE(s.mainLocked);
    ASSERT_EQ(s.views.size(), 2u);
    EXPECT_EQ(s.views[1].orthophoto, "C:/obras/orto_2024.jpg");
    EXPECT_DOUBLE_EQ(s.views[0].textScale, 1.25);
    ASSERT_EQ(s.paperEntities.size(), 2u);
    EXPECT_EQ(s.paperEntities[1].text, "Nota:\nmedidas em metros");
    EXPECT_TRUE(d.sheets[1].paperEntities.empty());

    ASSERT_EQ(d.corridors.size(), 1u);
    EXPECT_EQ(d.corridors[0].regions.size(), 2u);
    EXPECT_EQ(d.corridors[0].leftEdgeId, src.corridors[0].leftEdgeId);
    EXPECT_TRUE(d.corridors[0].cutToSubgrade);
    ASSERT_EQ(d.structMembers.size(), 2u);
    EXPECT_EQ(d.structMembers[0].name, "V1 térreo");
    EXPECT_DOUBLE_EQ(d.structMembers[0].p1, 85.5);

    // The count must be exactly six, because the table of expected sources below has six rows and
    // is indexed together with the points.
    ASSERT_EQ(d.points.size(), 6u);
    EXPECT_EQ(d.points[1].description, "CERCA/POSTE");
    for (size_t i = 0; i < d.points.size(); ++i) EXPECT_EQ(d.points[i].id, src.points[i].id);
    // Which file drew each point, and under what name, comes back exactly ("|" and "\" kept).
    const std::pair<int32_t, const char*> sources[] = {{kNoSource, ""},     {kNoSource, ""}, {kNoSource, ""},
                                                       {1, "E|1"},          {1, "7"},        {kSourceUnknown, ""}};
    for (size_t i = 0; i < d.points.size(); ++i) {
        EXPECT_EQ(d.points[i].source, sources[i].first) << i;
        EXPECT_EQ(recordName(d, d.points[i]), sources[i].second) << i;
    }
    // What surveys measured of a point comes back with it, and on no other point.
    for (size_t i = 0; i < d.points.size(); ++i) EXPECT_EQ(markOf(d, d.points[i]) != nullptr, i == 4) << i;
    // The loop above uses EXPECT and goes on after a failure, so this check is what stops the test
    // before the pointer is dereferenced.
    ASSERT_NE(markOf(d, d.points[4]), nullptr);
    const PointMark& m = *markOf(d, d.points[4]);
    EXPECT_EQ(m.sigmaCount, 3);
    EXPECT_DOUBLE_EQ(m.sigmaN, 0.0155);
    // The "|" is kept here, although it is also the field separator; in the entity text checked
    // above it comes back as "/".
    EXPECT_EQ(m.antenna, "TRM59800.00|SCIS");
    EXPECT_DOUBLE_EQ(m.antennaHeight, 0.008);
    EXPECT_EQ(m.firstObs, "2024     1    15     0     0    0.0000000");
    ASSERT_EQ(d.pointSources.size(), 1u);
    EXPECT_EQ(d.pointSources[0]->file, "C:\\campo\\obra|2.gsi");
    EXPECT_EQ(d.pointSources[0]->digest, "fnv64:0123456789abcdef");

    ASSERT_EQ(d.surfaces.size(), 2u);
    EXPECT_EQ(d.surfaces[1].id, src.surfaces[1].id);
    const Surface& tn = d.surfaces[0];
    EXPECT_EQ(tn.id, src.surfaces[0].id);
    EXPECT_EQ(tn.triangles, src.surfaces[0].triangles);
    EXPECT_EQ(tn.breaklines.size(), 2u);
    EXPECT_EQ(tn.boundaryKinds, (std::vector<int32_t>{0, 1}));
    EXPECT_EQ(tn.excludeDescriptions, "ARV*;POSTE");
    EXPECT_FALSE(tn.borderEdges.empty()); // rebuilt on reading
    EXPECT_FALSE(tn.contours.empty());
    EXPECT_TRUE(d.surfaces[1].vertices.empty());

    ASSERT_EQ(d.volumeRows.size(), 2u);
    EXPECT_EQ(d.memorial.neighbours, "Rua A\nJoão / Maria\nCórrego do Meio");
    EXPECT_EQ(d.memorial.model, 2);

    ASSERT_EQ(d.alignments.size(), 2u);
    EXPECT_EQ(d.alignments[1].id, src.alignments[1].id);
    const Alignment& a = d.alignments[0];
    EXPECT_EQ(a.id, src.alignments[0].id);
    EXPECT_EQ(a.pis.size(), 4u);
    EXPECT_EQ(a.spiralLengths, (std::vector<double>{0, 30, 0, 0}));
    EXPECT_EQ(a.pvis.size(), 3u);
    EXPECT_EQ(a.profileMarks.size(), 2u);
    EXPECT_DOUBLE_EQ(a.startSlopeElevation, 809.5);
    EXPECT_FALSE(a.elements.empty());
    EXPECT_NEAR(a.endStation(), src.alignments[0].endStation(), 1e-6);
}

TEST(KzdRoundTrip, BackslashesInTextsSurviveAndOldLineBreaksStillRead) {
    Document d;
    Entity text = makeEntity(EntText, "0");
    text.vertices = {{1, 2, 0}};
    // The text holds a backslash followed by P three times, in \Projetos, \Pasta and \P, beside
    // one real line break. That pair is also how a line break is written, so the four can be told
    // apart on reading only if the writer marks real backslashes.
    text.text = "Arquivo em C:\\Projetos\\Pasta\n\\\\servidor\\P";
    d.addEntity(text);
    d.sheets.emplace_back();
    d.sheets[0].project = "D:\\Obras\\Ponte";
    const Document back = readBack(written(d));
    ASSERT_EQ(back.entities.size(), 1u);
    EXPECT_EQ(back.entities[0].text, text.text);
    ASSERT_EQ(back.sheets.size(), 1u);
    EXPECT_EQ(back.sheets[0].project, "D:\\Obras\\Ponte");

    // A file of an earlier version: "\P" was its line break, other backslashes were written bare.
    const Document old = readBack("VORLANDIX|1\nENT|4|0|256|0|0|0|0|2.5|0|1|um\\Pdois em C:\\temp|0|-1|0||1|0|\n"
                                  "1.000000 2.000000 0.000000\nEND\n");
    ASSERT_EQ(old.entities.size(), 1u);
    // The backslash before "temp" is followed by a t and stays as it is: it is neither dropped nor
    // read as a tab.
    EXPECT_EQ(old.entities[0].text, "um\ndois em C:\\temp");
}

TEST(KzdRoundTrip, NumbersThatAreNotFiniteAreWrittenAsZeroAndReported) {
    Document d;
    // A default document sets the baseline: with no such number in it the count must be 0, so the
    // 2 expected below comes from the entity and the point added next.
    KzdWriteReport clean;
    std::string text;
    writeKZD(d, text, &clean);
    EXPECT_EQ(clean.nonFinite, 0u);

    Entity e = makeEntity(EntLine, "0");
    e.vertices = {{1, 2, 0}, {std::numeric_limits<double>::infinity(), 4, 0}};
    d.addEntity(e);
    d.points.push_back({1, std::nan(""), 5, 6, "P", d.nextId++});
    // Both overloads of the writer are run, each with a report of its own, so that the count and
    // line of one cannot stand in for the other's.
    for (bool stream : {false, true}) {
        KzdWriteReport report;
        // Inside the loop this name hides the helper function written().
        std::string written;
        if (stream) {
            std::ostringstream out;
            ASSERT_TRUE(writeKZD(d, out, &report));
            written = out.str();
        } else {
            writeKZD(d, written, &report);
        }
        // One infinity in the line's second vertex and one NaN in the point make 2.
        EXPECT_EQ(report.nonFinite, 2u) << stream;
        // The first is on the entity's second vertex line.
        size_t at = 0;
        // firstLine counts from 1, so firstLine - 1 line breaks are skipped and at ends on the
        // first character of that line. With firstLine = 3 the loop runs twice; with 1 it does not
        // run and at stays 0.
        for (int64_t line = 1; line < report.firstLine; ++line) at = written.find('\n', at) + 1;
        // Only the infinite x becomes zero; the y of 4 on the same line is kept.
        EXPECT_EQ(written.substr(at, written.find('\n', at) - at), "0.000000 4.000000 0.000000") << stream;
    }
}

TEST(KzdRoundTrip, AFreshDrawingWritesAndReadsBack) {
    const std::string first = written(Document{});
    // The header is 12 characters long, its line break included.
    EXPECT_EQ(first.substr(0, 12), "VORLANDIX|1\n");
    EXPECT_EQ(first.substr(first.size() - 4), "END\n");
    EXPECT_EQ(first.find('\r'), std::string::npos);
    EXPECT_EQ(firstDifference(written(readBack(first)), first), "");
}

TEST(KzdRoundTrip, ReadingReplacesTheWholeTarget) {
    // The target starts full, so whatever the reader failed to reset would still be there after
    // reading a file that holds only a header and an end.
    Document target = test::richDrawing();
    target.filePath = "C:/obras/antigo.kzd";
    std::string error;
    ASSERT_TRUE(readKZD(target, "VORLANDIX|1\nEND\n", error));
    EXPECT_TRUE(target.entities.empty());
    EXPECT_TRUE(target.sheets.empty());
    // The path is cleared along with the contents: a caller that wants the drawing to know its
    // file has to set filePath after the read.
    EXPECT_TRUE(target.filePath.empty());
    // The file names no layer, yet layer "0" is there afterwards.
    ASSERT_EQ(target.layers.size(), 1u);
    EXPECT_EQ(target.layers[0].name, "0");
    // The rich drawing has scale 500, so 1000 shows a return to the default and not a value left
    // over.
    EXPECT_EQ(target.annotationScale, 1000);
    EXPECT_EQ(target.surfaceStyles.size(), Document{}.surfaceStyles.size());
}

} // namespace
} // namespace kz
