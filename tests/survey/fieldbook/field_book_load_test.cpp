/*
 * Checks how a field book file is recognised and passed to the reader for its format. Detection is
 * tested alone with a path and a text, without touching the disk, while the loader tests write
 * real files into a temporary folder and read them back. The loader adds to the book it is given,
 * so several tests start from a book that already holds something. Failures are told apart by
 * their message: an unreadable path, an unknown format, or the error of the reader that was
 * chosen.
 */
#include "core/survey/fieldbook/field_book_load.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/temp_folder.h"

namespace fs = std::filesystem;

namespace {

// A folder of this test process's own, removed at the end.
class FieldBookLoad : public ::testing::Test {
protected:
    // Writes the bytes unchanged, making folders in the name as needed, and returns the path as
    // UTF-8. The stream is a temporary that closes at the end of its statement, so the file is
    // complete before a test loads it.
    std::string write(const fs::path& name, const std::string& bytes) {
        const fs::path p = dir_ / name;
        fs::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << bytes;
        return kztest::TempFolder::utf8(p);
    }
    kztest::TempFolder scratch_;
    // Must stay below scratch_: members are initialised in the order they are declared, and this
    // one calls into the folder object.
    const fs::path& dir_ = scratch_.path();
};

TEST(FieldBookDetect, RulesInOrder) {
    const std::string gsi = "110001+0000000A 84..10+00100000 85..10+00200000\n";
    const std::string gsi16 = "*110001+000000000000000A 84..10+0000000000100000\n";
    // An empty format means the file is refused. Both path and text count, and their order
    // matters: "JB," in a .sdr file is still SDR33, but in a .raw file it makes the book RW5.
    struct {
        const char* path;
        std::string text;
        const char* format;
    } cases[] = {
        {"c:/campo/dia1.gsi", "qualquer coisa", "GSI"},
        {"DIA1.Gsi", "", "GSI"},
        {"job.jxl", "", "JobXML"},
        {"job.JobXML", "", "JobXML"},
        {"exportado.xml", "<?xml version=\"1.0\"?>\n<JOBFile jobName=\"a\">", "JobXML"},
        {"exportado.xml", "<jobfile>", ""}, // case-sensitive: no job, and no CSV by its extension
        {"a.sdr", "", "SDR33"},
        {"a.txt", "00NMSDR33 V04\n", "SDR33"},
        {"a.rw5", "", "RW5"},
        {"a.txt", "JB,NMlote\n", "RW5"},
        {"a.txt", "MO,UN1\nOC,OPA\n", "RW5"},
        {"a.Raw", "", "Nikon RAW"},
        {"a.txt", "CO,Nikon RAW data format V2.00\n", "Nikon RAW"},
        {"a.txt", "linha\nCO,Angle Units: Gon\n", "Nikon RAW"},
        {"a.txt", "11+ curto", "CSV"}, // 16 bytes or fewer
        {"a.txt", gsi, "GSI"},
        {"a.txt", gsi16, "GSI"},
        {"a.txt", gsi16 + ";", "CSV"},
        {"a.txt", "110001 0000000A 84..10 00100000\n", "CSV"}, // no "+"
        {"a.txt", " " + gsi, "CSV"},                           // begins with a blank
        {"a.csv", "E1;E2;0;90;10\n", "CSV"},
        {"a", "", "CSV"},
        {"", "", "CSV"},
        {"a.TXT", "E1;E2;0;90;10\n", "CSV"},
        // A book of another program is not read as CSV, whatever its lines look like.
        {"levantamento.fbk", "NEZ 1 1000.000 2000.000 100.000\nSTN 1 1.550\nF1 VA 2 100.000 90.0000 45.0000\n", ""},
        {"a.FBK", "", ""},
        {"dados.dat", "E1;E2;0;90;10\n", ""},
        {"a.fbk", gsi16, "GSI"}, // the content still tells a format the program reads
        // The extension comes from the file name only: a dot in a folder name plays no part.
        {"/campo/dia1.gsi/caderneta", "E1;E2;0;90;10;1;2;3\n", "CSV"},
        {"C:\\obra.raw\\caderneta", "E1;E2;0;90;10;1;2;3\n", "CSV"},
        {"/campo.v2/caderneta.sdr", "", "SDR33"},
        {"/campo/.gsi", "", "GSI"},
        // The first rule that holds wins.
        {"a.gsi", "<JOBFile", "GSI"},
        {"a.sdr", "JB,", "SDR33"},
        {"a.raw", "JB,x\n", "RW5"},
    };
    // Two paths here rule out a plain use of std::filesystem for the extension: it gives none for
    // a name like ".gsi", and outside Windows it does not split at the backslash in
    // "C:\obra.raw\caderneta".
    for (const auto& c : cases)
        EXPECT_EQ(kz::detectFieldBookFormat(c.path, c.text), c.format) << c.path << " | " << c.text;
}

TEST_F(FieldBookLoad, UnreadablePathsLeaveTheBookAlone) {
    // Filled with one sight and an unlikely skipped count, so that clearing or resetting the book
    // would show.
    kz::FieldBook book;
    book.observations.push_back({});
    book.skipped = 3;
    // A missing file, a folder and an empty path all get the same message, which ends with the
    // path as it was given.
    for (const std::string& path : {kztest::TempFolder::utf8(dir_ / "nao_existe.gsi"), kztest::TempFolder::utf8(dir_), std::string()}) {
        std::string error;
        EXPECT_FALSE(kz::loadFieldBook(path, book, error));
        EXPECT_EQ(error, "nao foi possivel ler " + path);
    }
    EXPECT_EQ(book.observations.size(), 1u);
    EXPECT_EQ(book.skipped, 3);
}

// Loads two files of different formats into one book. The blank sight put in first stays at index
// 0, the GSI sight lands at 1 and the CSV sight at 2.
TEST_F(FieldBookLoad, RunsTheDetectedReaderAndAppends) {
    kz::FieldBook book;
    book.observations.push_back({});
    // Text left from before, to show that a successful load does not clear the error; callers have
    // to go by the return value.
    std::string error = "antes";
    // GSI text under a name whose folder holds a dot: told by its content.
    const std::string gsi = write(fs::path("dia.1") / "caderneta.txt",
                                  "110001+0000000A 84..10+00100000 85..10+00200000\n"
                                  "110001+0000000R 21.322+00000000 31..00+00050000\n");
    ASSERT_TRUE(kz::loadFieldBook(gsi, book, error));
    EXPECT_EQ(error, "antes"); // untouched on success
    ASSERT_EQ(book.observations.size(), 2u);
    EXPECT_EQ(book.observations[1].station, "A");
    EXPECT_EQ(book.knownPoints.size(), 1u);

    // Plain numbers of the CSV reader are packed degrees-minutes-seconds.
    const std::string csv = write(u8"poligonal ção.csv", "E1;E2;10.3;90;10\n");
    ASSERT_TRUE(kz::loadFieldBook(csv, book, error));
    ASSERT_EQ(book.observations.size(), 3u);
    // 10.3 is read as 10 degrees 30 minutes, which is 10.5 degrees and not 10.3.
    EXPECT_NEAR(book.observations[2].hz, 10.5 * 3.141592653589793 / 180, 1e-15);
}

TEST_F(FieldBookLoad, AnUnknownFormatIsRefusedNamingTheFormatsRead) {
    // The last line has an unreadable angle, yet the expected message speaks only of the format,
    // because no reader is run on a refused file.
    const std::string fbk = "NEZ 1 1000.000 2000.000 100.000\nSTN 1 1.550\nPRISM 1.600\n"
                            "F1 VA 2 100.000 90.0000 45.0000\nF1 VA 3 x 90.0000 145.0000\n";
    for (const char* name : {"levantamento.fbk", "curto.FBK"}) {
        SCOPED_TRACE(name);
        // The longer name gets the full book and the other just seven bytes, so the refusal is
        // shown not to depend on the amount of text.
        const std::string path = write(name, std::string(name)[0] == 'l' ? fbk : "F1 VA 2");
        kz::FieldBook book;
        std::string error;
        EXPECT_FALSE(kz::loadFieldBook(path, book, error));
        // Cut from the name as written: the message keeps ".FBK" in capitals although detection
        // ignores case.
        const std::string ext = std::string(name).substr(std::string(name).rfind('.'));
        EXPECT_EQ(error, path + ": formato de caderneta nao reconhecido (" + ext +
                             "); formatos lidos: GSI (.gsi), JobXML (.jxl, .jobxml), SDR33 (.sdr), RW5 (.rw5), "
                             "Nikon RAW (.raw) e CSV (.csv, .txt)");
        EXPECT_TRUE(book.observations.empty());
        EXPECT_TRUE(book.knownPoints.empty());
    }
}

// An empty file is readable and still picks its reader by extension, so each message shows which
// reader ran. Reader messages arrive unchanged, without the path that an unknown format puts in
// front.
TEST_F(FieldBookLoad, ReaderFailuresComeBackWithTheirMessage) {
    struct {
        const char* name;
        std::string text;
        const char* error;
        size_t observations;
    } cases[] = {
        {"vazio.txt", "", "nenhuma observacao reconhecida (estacao;visado;Hz;Z;DI;AI;AP;descricao;tipo)", 0},
        {"vazio.gsi", "", "nenhuma observacao (WI 21) encontrada no arquivo GSI", 0},
        {"vazio.jxl", "", "nenhuma observacao de estacao total (PointRecord com Circle) no JobXML", 0},
        {"vazio.sdr", "", "nenhuma observacao (registro 09) encontrada no arquivo SDR", 0},
        {"vazio.raw", "", "nenhuma observacao (SS/F1/F2) encontrada no arquivo Nikon RAW", 0},
        {"vazio.rw5", "", "nenhuma observacao (SS/TR/BD/FD) encontrada no arquivo RW5", 0},
        {"meio.rw5", "OC,OPA\nSS,FPR,AR0,SD1\nSS,FPB,AR0,SD1x\n", "linha 3: distancia invalida (SD)", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        kz::FieldBook book;
        std::string error;
        EXPECT_FALSE(kz::loadFieldBook(write(c.name, c.text), book, error));
        EXPECT_EQ(error, c.error);
        EXPECT_EQ(book.observations.size(), c.observations); // what was read before the failure stays
    }
}

} // namespace
