// The profile file of a new drawing against the golden file made with coreutils printf '%.6g'.
#include <gtest/gtest.h>

#include "core/document/records/norm_text.h"
#include "support/peer_table.h"

namespace {

TEST(NormFile, TheDefaultProfileFileIsTheGoldenFile) {
    const std::string golden = kztest::readWhole(kztest::dataPath("norm/good/default.kzn"));
    ASSERT_FALSE(golden.empty());
    EXPECT_EQ(kz::normToText(kz::NormProfile(), '\n'), golden);
    kz::NormProfile back;
    // Moved off its default first, so the comparison below shows that reading the file really sets
    // this value.
    back.velocidade = 1;
    ASSERT_TRUE(kz::normFromText(golden, back));
    EXPECT_EQ(kz::normToText(back, ';'), kz::normToText(kz::NormProfile(), ';'));
}

#ifndef _WIN32
// Compares three sources with each other: the script's output, the stored file and the text the
// code writes. A stored file that no longer matches its script fails here even if the code agrees
// with it.
TEST(NormFile, TheGoldenFileIsWhatPrintfWrites) {
    if (!kztest::haveTool("printf")) GTEST_SKIP() << "no printf";
    const kztest::ToolRun run =
        kztest::runTool("sh " + kztest::quoted(kztest::dataPath("norm/good/make_default_kzn.sh").string()));
    ASSERT_EQ(run.status, 0) << run.out;
    EXPECT_EQ(run.out, kztest::readWhole(kztest::dataPath("norm/good/default.kzn")));
    EXPECT_EQ(kz::normToText(kz::NormProfile(), '\n'), run.out);
}
#endif

} // namespace

namespace {

TEST(NormFile, ANameEndingInBlanksReadsBackAsWritten) {
    kz::NormProfile p;
    // The semicolon, carriage return and space at the end are dropped from the name. Writing the
    // result again must give identical text, so repeated saving does not change the file.
    p.nome = "Escritorio;\r ";
    const std::string text = kz::normToText(p, '\n');
    kz::NormProfile back;
    ASSERT_TRUE(kz::normFromText(text, back));
    EXPECT_EQ(back.nome, "Escritorio");
    EXPECT_EQ(kz::normToText(back, '\n'), text);
}

} // namespace
