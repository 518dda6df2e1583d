#include "core/survey/fieldbook/field_book_identity.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "core/survey/fieldbook/field_book_load.h"
#include "tests/support/temp_folder.h"
#include "tests/survey/six_formats.h"

namespace {

using kztest::kBookFormats;
using kztest::sixFormats;

kz::FieldBook load(const std::string& path) {
    kz::FieldBook book;
    std::string error;
    EXPECT_TRUE(kz::loadFieldBook(path, book, error)) << path << ": " << error;
    return book;
}

std::string bytesOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

struct SameBookCase {
    const char* name;
    const char* other; // the fixture compared with irradiada_desenho, without its extension
    bool same;         // the same observations
    size_t shared;     // observations the two share
};

// What a book observed, whatever format it was written in and whatever its control: the six
// formats of one traverse are one book, the book with its known points given another copy of
// it; the book edited by one more side shot shares all but that one; another day's book of the
// same traverse shares none.
TEST(FieldBookIdentity, ABookIsWhatItObservedInEveryFormat) {
    const SameBookCase cases[] = {
        {"the same traverse with its start in the book", "irradiada", true, 31},
        {"one side shot more", "irradiada_editada_desenho", false, 31},
        {"another day's book", "irradiada_dia2_desenho", false, 0},
        {"another traverse", "poligonal_desenho", false, 0},
    };
    const kz::FieldBook csv = load(sixFormats("irradiada_desenho.csv"));
    ASSERT_EQ(csv.observations.size(), 31u);
    const std::string identity = kz::observedIdentity(csv);
    ASSERT_EQ(identity.rfind("obs1:", 0), 0u);
    ASSERT_EQ(identity.size(), 21u);
    for (const char* ext : kBookFormats) {
        SCOPED_TRACE(ext);
        const kz::FieldBook book = load(sixFormats(std::string("irradiada_desenho") + ext));
        EXPECT_EQ(kz::observedIdentity(book), identity);
        for (const SameBookCase& c : cases) {
            SCOPED_TRACE(c.name);
            const kz::FieldBook other = load(sixFormats(std::string(c.other) + ext));
            EXPECT_EQ(kz::observedIdentity(other) == identity, c.same);
            EXPECT_EQ(kz::sharedObservations(kz::observationDigests(book), kz::observationDigests(other)), c.shared);
        }
    }
}

// The bytes of a book laid out otherwise (line ends CR LF or LF, in another folder) are the same
// book; a reading changed by 0.1" or 0.1 mm is another observation.
TEST(FieldBookIdentity, LineEndsAreNoObservationAReadingIs) {
    kztest::TempFolder dir;
    for (const char* ext : kBookFormats) {
        SCOPED_TRACE(ext);
        const std::string original = bytesOf(sixFormats(std::string("irradiada_desenho") + ext));
        std::string other;
        const bool crlf = original.find("\r\n") != std::string::npos;
        for (char c : original) {
            if (crlf && c == '\r') continue;
            if (!crlf && c == '\n') other += '\r';
            other += c;
        }
        const std::string path = dir / (std::string("outra") + ext);
        std::ofstream(path, std::ios::binary) << other;
        EXPECT_EQ(kz::observedIdentity(load(path)),
                  kz::observedIdentity(load(sixFormats(std::string("irradiada_desenho") + ext))));
    }
    kz::FieldBook book = load(sixFormats("irradiada_desenho.csv"));
    const std::string identity = kz::observedIdentity(book);
    const std::vector<uint64_t> digests = kz::observationDigests(book);
    struct Change {
        const char* name;
        void (*apply)(kz::Observation&);
    } changes[] = {
        {"horizontal reading 0.1\"", [](kz::Observation& o) { o.hz += 0.1 / 206264.80624709636; }},
        {"zenith 0.1\"", [](kz::Observation& o) { o.zenith += 0.1 / 206264.80624709636; }},
        {"distance 0.1 mm", [](kz::Observation& o) { o.distance += 0.0001; }},
        {"instrument height 0.1 mm", [](kz::Observation& o) { o.instrumentHeight += 0.0001; }},
        {"target height 0.1 mm", [](kz::Observation& o) { o.targetHeight += 0.0001; }},
        {"target renamed", [](kz::Observation& o) { o.target += "x"; }},
        {"taken for the backsight", [](kz::Observation& o) { o.kind = 'R'; }},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.name);
        kz::FieldBook changed = book;
        c.apply(changed.observations[1]);
        EXPECT_NE(kz::observedIdentity(changed), identity);
        EXPECT_EQ(kz::sharedObservations(digests, kz::observationDigests(changed)), digests.size() - 1);
    }
    // A description, a known point, a fixed azimuth and the foresight mark are no observation.
    kz::FieldBook same = book;
    same.observations[1].description = "outra";
    same.observations[1].kind = 'V';
    same.knownPoints.push_back({"A", 1, 2, 3, true});
    same.azimuths["A>R"] = 1;
    EXPECT_EQ(kz::observedIdentity(same), identity);
    EXPECT_EQ(kz::observedIdentity(kz::FieldBook{}), "");
}

} // namespace
