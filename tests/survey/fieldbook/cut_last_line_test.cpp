// A field book the end of its file cut inside its last line (a copy cut off, a full disk) gives
// no number cut short: every good fixture of the six formats, cut at every byte of its last line
// (of its last record, for JobXML), reads either as the file without that line, the line named
// as cut, or with the line's numbers as the whole file has them (a cut inside a description or
// after the last number).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "core/io/files/atomic_write.h"
#include "tests/survey/fieldbook/book_readers.h"

namespace {

using Reader = kztest::BookReader;

bool readCsvPacked(std::string_view text, kz::FieldBook& book, std::string& error) {
    return kz::readFieldBookCsv(text, book, error, true);
}

struct Read {
    bool ok = false;
    kz::FieldBook book;
};

Read readWith(Reader read, std::string_view text) {
    Read r;
    std::string error;
    r.ok = read(text, r.book, error);
    return r;
}

// The numbers and names of two books agree (descriptions aside: a cut may shorten one).
bool sameNumbers(const Read& a, const Read& b) {
    if (a.ok != b.ok || a.book.observations.size() != b.book.observations.size() ||
        a.book.knownPoints.size() != b.book.knownPoints.size() || a.book.azimuths != b.book.azimuths)
        return false;
    for (size_t i = 0; i < a.book.observations.size(); ++i) {
        const kz::Observation &x = a.book.observations[i], &y = b.book.observations[i];
        if (x.station != y.station || x.target != y.target || x.hz != y.hz || x.zenith != y.zenith ||
            x.distance != y.distance || x.instrumentHeight != y.instrumentHeight || x.targetHeight != y.targetHeight ||
            x.kind != y.kind || x.distanceIsHorizontal != y.distanceIsHorizontal)
            return false;
    }
    for (size_t i = 0; i < a.book.knownPoints.size(); ++i) {
        const kz::KnownPoint &x = a.book.knownPoints[i], &y = b.book.knownPoints[i];
        if (x.name != y.name || x.east != y.east || x.north != y.north || x.hasHeight != y.hasHeight ||
            (x.hasHeight && x.height != y.height))
            return false;
    }
    return true;
}

std::string fixture(const std::string& name) {
    std::string bytes, error;
    EXPECT_TRUE(kz::readWholeFile(std::string(KZ_TEST_DATA) + "/" + name, bytes, error, size_t(1) << 20)) << error;
    return bytes;
}

TEST(CutLastLine, NoReaderTakesANumberTheEndOfTheFileCutShort) {
    const struct {
        const char* file;
        Reader read;
    } books[] = {
        {"fieldbook_csv/good/ponto_virgula_cabecalho.csv", readCsvPacked},
        {"fieldbook_csv/good/tabulacao.csv", readCsvPacked},
        {"gsi/good/gsi8_gon.gsi", kz::readGsi},
        {"gsi/good/gsi16_pes.gsi", kz::readGsi},
        {"jobxml/good/estacao_total.jxl", kz::readJobXml},
        {"jobxml/good/so_gnss.jxl", kz::readJobXml},
        {"raw/good/gon_metros.raw", kz::readNikonRaw},
        {"raw/good/graus_pes_us.raw", kz::readNikonRaw},
        {"rw5/good/metros_sem_jb.rw5", kz::readRw5},
        {"rw5/good/pes.rw5", kz::readRw5},
        {"sdr/good/sdr2x_v03.sdr", kz::readSdr},
        {"sdr/good/sdr33_16.sdr", kz::readSdr},
    };
    for (const auto& b : books) {
        SCOPED_TRACE(b.file);
        std::string text = fixture(b.file);
        // The last line (the last record of a JobXML), without the line end the file has: the
        // last that gives the book something, what follows it left out of the file (a JobXML's
        // records after it are kept, to be cut too).
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
        const bool xml = std::string_view(b.file).starts_with("jobxml");
        Read whole = readWith(b.read, text + "\n"); // a book of known points alone is refused, and read
        size_t start = xml ? text.rfind("<PointRecord") : text.rfind('\n') + 1;
        while (start != std::string::npos && start > 0 && sameNumbers(whole, readWith(b.read, text.substr(0, start)))) {
            if (xml) {
                start = text.rfind("<PointRecord", start - 1);
                continue;
            }
            text.resize(start - 1);
            while (!text.empty() && text.back() == '\r') text.pop_back();
            start = text.rfind('\n') + 1;
            whole = readWith(b.read, text + "\n");
        }
        ASSERT_NE(start, std::string::npos);
        ASSERT_GT(start, 0u);
        const int64_t lastLine = int64_t(std::count(text.begin(), text.begin() + std::ptrdiff_t(start), '\n')) + 1;
        const Read without = readWith(b.read, text.substr(0, start));
        size_t leftOut = 0;
        for (size_t end = start + 1; end < text.size(); ++end) {
            const std::string cut = text.substr(0, end);
            SCOPED_TRACE("cut after \"" + text.substr(start, end - start) + "\"");
            const Read r = readWith(b.read, cut);
            const bool asWithout = sameNumbers(r, without), asWhole = sameNumbers(r, whole);
            EXPECT_TRUE(asWithout || asWhole) << "a number cut short was taken";
            if (r.book.cutLine != 0) {
                // A JobXML's records after the last that gives something may be the one cut.
                if (xml) {
                    EXPECT_GE(r.book.cutLine, lastLine);
                } else {
                    EXPECT_TRUE(asWithout);
                    EXPECT_EQ(r.book.cutLine, lastLine);
                }
                ++leftOut;
            }
        }
        EXPECT_GT(leftOut, 0u);
    }
}

} // namespace
