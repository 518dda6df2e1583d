/*
 * Checks the text form of drawing styles by writing it from one document and reading it into
 * another, from strings, fixture files and a path that cannot be written. Reading merges into the
 * styles the document already holds and returns how many records it merged, or -1 with a message
 * when it refuses the input. Each test builds its own documents, so no test depends on another.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/document/model/document.h"
#include "core/host/process_state.h"
#include "core/io/styles/style_file.h"
#include "support/temp_folder.h"

namespace {

std::string fixture(const std::string& name) { return std::string(KZ_TEST_DATA) + "/styles/" + name; }

TEST(StyleFile, ExportThenImportRestoresEveryStyle) {
    kz::Document from;
    // A value moved off its default, so an import that merely put default styles back would fail
    // the check below.
    from.surfaceStyles[0].minorInterval = 0.25;
    // The title holds the same '|' that parts the fields, and the style count must still come out
    // whole with it in the text.
    from.legend.title = "Cota | (m)";
    const std::string text = kz::styleFileText(from);
    EXPECT_EQ(text.substr(0, 13), "KZD-STYLES|1\n");
    kz::Document into;
    // Emptied so that the sizes compared below come from the text alone, not from the styles a new
    // document starts with.
    into.surfaceStyles.clear();
    into.pointStyles.clear();
    std::string error;
    EXPECT_EQ(kz::readStyleText(into, text, error), int32_t(from.surfaceStyles.size() + from.pointStyles.size()));
    ASSERT_EQ(into.surfaceStyles.size(), from.surfaceStyles.size());
    EXPECT_EQ(into.surfaceStyles[0].minorInterval, 0.25);
    EXPECT_EQ(into.legend.title, kz::LegendSettings{}.title); // the legend never changes on import
}

TEST(StyleFile, AnEmptyDrawingWritesTheTagAndTheLegendOnly) {
    kz::Document doc;
    doc.surfaceStyles.clear();
    doc.pointStyles.clear();
    const std::string text = kz::styleFileText(doc);
    EXPECT_EQ(text, "KZD-STYLES|1\nLEGEND|1|0|Cota (m)|1|1\n");
    std::string error;
    kz::Document into;
    // Zero is a valid read that found no styles, unlike the -1 of a refused file.
    EXPECT_EQ(kz::readStyleText(into, text, error), 0);
}

TEST(StyleFile, FixturesMergeByExactName) {
    const struct {
        const char* file;
        int32_t merged;
        bool addsObraNova;
    } rows[] = {
        {"good/dois_estilos.kzs", 2, true},
        {"good/crlf_outra_versao.kzs", 1, true},
        {"broken/cortado.kzs", 0, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.file);
        kz::Document doc;
        const size_t before = doc.surfaceStyles.size();
        std::string error;
        EXPECT_EQ(kz::readStyleFile(doc, fixture(row.file), error), row.merged) << error;
        EXPECT_EQ(doc.findSurfaceStyle("Obra Nova") != nullptr, row.addsObraNova);
        EXPECT_EQ(doc.surfaceStyles.size(), before + (row.addsObraNova ? 1 : 0));
        EXPECT_EQ(doc.findSurfaceStyle("obra nova"), nullptr); // letter case matters
    }
}

TEST(StyleFile, DamagedFilesLeaveTheDrawingUntouched) {
    for (const char* file : {"broken/sem_tag.kzs", "broken/vazio.kzs"}) {
        SCOPED_TRACE(file);
        kz::Document doc;
        const size_t before = doc.surfaceStyles.size();
        std::string error;
        EXPECT_EQ(kz::readStyleFile(doc, fixture(file), error), -1);
        EXPECT_EQ(error, "arquivo de estilos invalido");
        EXPECT_EQ(doc.surfaceStyles.size(), before);
    }
    kz::Document doc;
    std::string error;
    EXPECT_EQ(kz::readStyleFile(doc, fixture("nao_existe.kzs"), error), -1);
    EXPECT_EQ(error, "nao foi possivel abrir " + fixture("nao_existe.kzs"));
}

TEST(StyleFile, ASecondRecordOfTheSameNameOverwritesTheFirst) {
    const std::string line = "STYLE|Dupla|1|0|0|1|1|0.5|2.5|0|0|0|0|0|1|2|0.18|0.35|-1|150|0|0|0|0|2|0.45\n";
    std::string second = line;
    // Only the minor interval and the field after it change; the name stays "Dupla", which makes
    // the records collide.
    second.replace(second.find("0.5|2.5"), 7, "0.2|1.0");
    kz::Document doc;
    const size_t before = doc.surfaceStyles.size();
    std::string error;
    EXPECT_EQ(kz::readStyleText(doc, "KZD-STYLES\n" + line + second, error), 2);
    EXPECT_EQ(doc.surfaceStyles.size(), before + 1);
    EXPECT_DOUBLE_EQ(doc.findSurfaceStyle("Dupla")->minorInterval, 0.2);
}

TEST(StyleFile, AnUnwritablePathIsReported) {
    kz::Document doc;
    std::string error;
    const kztest::TempFolder folder;
    const std::string path = folder / "nao_existe/e.kzs";
    EXPECT_FALSE(kz::writeStyleFile(doc, path, error));
    EXPECT_EQ(error, "nao foi possivel gravar " + path + " (pasta inexistente)");
}

} // namespace
