#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "core/document/model/document.h"
#include "core/document/model/drawing_crs.h"
#include "core/exchange/exchange_readers.h"
#include "core/exchange/landxml/landxml_import.h"
#include "core/exchange/landxml/landxml_point_ids.h"
#include "core/geometry/base/fnv_hash.h"
#include "core/geometry/base/split_ranges.h"
#include "tests/exchange/landxml/landxml_test_support.h"
#include "support/work_threads.h"

namespace kztest {
namespace {

using kz::Document;
using kz::LandXmlImport;

// Parses and applies; the notes and the error when it fails.
bool import(Document& doc, const std::string& body, std::string* error = nullptr,
            std::vector<std::string>* notes = nullptr) {
    LandXmlImport read;
    std::string e;
    if (!parseText(doc, landXml(body), read, e)) {
        if (error) *error = e;
        return false;
    }
    if (notes) *notes = read.notes;
    kz::applyLandXml(doc, std::move(read));
    return true;
}

const kz::Layer* layer(const Document& doc, const std::string& name) { return doc.findLayer(name); }

const char* kSquare = "<Surface name=\"TERRENO\"><Definition surfType=\"TIN\"><Pnts>"
                      "<P id=\"1\">0 0 10</P><P id=\"2\">0 10 11</P><P id=\"3\">10 10 12</P><P id=\"4\">10 0 13</P>"
                      "</Pnts><Faces><F>1 2 3</F><F>1 4 3</F></Faces></Definition></Surface>";

TEST(LandXmlImport, SurfaceWithFacesKeepsItsTrianglesCounterClockwise) {
    Document doc;
    ASSERT_TRUE(import(doc, std::string("<Surfaces>") + kSquare + "</Surfaces>"));
    ASSERT_EQ(doc.surfaces.size(), 1u);
    const kz::Surface& s = doc.surfaces[0];
    EXPECT_EQ(s.name, "TERRENO");
    EXPECT_EQ(s.layer, "C-TOPO");
    EXPECT_EQ(s.styleName, "Padrao");
    ASSERT_EQ(s.vertices.size(), 4u);
    EXPECT_EQ(s.vertices[1], (kz::Vec3{10, 0, 11})); // northing first in the file
    ASSERT_EQ(s.triangles.size(), 6u);
    for (size_t t = 0; t < 2; ++t) {
        const kz::Vec3 &a = s.vertices[size_t(s.triangles[3 * t])], &b = s.vertices[size_t(s.triangles[3 * t + 1])],
                       &c = s.vertices[size_t(s.triangles[3 * t + 2])];
        EXPECT_GT((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x), 0) << "face " << t;
    }
    EXPECT_FALSE(s.borderEdges.empty());
    EXPECT_GT(s.gridColumns, 0);
    EXPECT_NE(s.id, 0);
}

TEST(LandXmlImport, RepeatedIdsInvisibleFacesBreaklinesAndBoundaries) {
    Document doc;
    const std::string body =
        "<Surface name=\"S\"><SourceData>"
        "<Breaklines><Breakline><PntList3D>0 0 1 10 10 2</PntList3D></Breakline>"
        "<Breakline><PntList2D>0 0 5 5</PntList2D></Breakline></Breaklines>"
        "<Boundaries><Boundary bndType=\"outer\"><PntList3D>0 0 0 0 10 0 10 10 0</PntList3D></Boundary>"
        "<Boundary bndType=\"Void\"><PntList2D>1 1 1 2 2 2</PntList2D></Boundary>"
        "<Boundary bndType=\"hide\"><PntList2D>1 1 1 2 2 2</PntList2D></Boundary>"
        "<Boundary bndType=\"outer\"><PntList2D>1 1 2 2</PntList2D></Boundary></Boundaries>"
        "</SourceData><Definition><Pnts><P id=\"a\">0 0 1</P><P id=\"b\">0 10 1</P><P id=\"c\">10 10 1</P>"
        "<P id=\"a\">10 0 1</P></Pnts><Faces><F>a b c</F><F i=\"1\">a b c</F></Faces></Definition></Surface>";
    ASSERT_TRUE(import(doc, body));
    const kz::Surface& s = doc.surfaces.at(0);
    ASSERT_EQ(s.triangles.size(), 3u);
    EXPECT_EQ(s.triangles[0] == 3 || s.triangles[1] == 3 || s.triangles[2] == 3, true); // the later "a"
    ASSERT_EQ(s.breaklines.size(), 1u);                                                 // the 2D one is ignored
    EXPECT_EQ(s.breaklines[0][1], (kz::Vec3{10, 10, 2}));
    ASSERT_EQ(doc.entities.size(), 3u);
    EXPECT_EQ(doc.entities[0].layer, "C-TOPO-CONTORNO");
    EXPECT_TRUE(doc.entities[0].closed);
    EXPECT_EQ(doc.entities[1].layer, "C-TOPO-VAZIO");
    EXPECT_EQ(layer(doc, "C-TOPO-CONTORNO")->color, 6);
    EXPECT_EQ(layer(doc, "C-TOPO-VAZIO")->color, 1); // made by the void one, kept by the hide one
}

// Ids are texts: ids of one prefix and digit count are matched by their number, but never
// confused with the same number written otherwise or with a repeated id's earlier point.
TEST(LandXmlImport, TextIdsOfEveryShapeNameTheirOwnPoints) {
    Document doc;
    const char* const ids[] = {"pt-0000001", "pt-0000002", "pt-01",      "007",        "7",      "x",
                               "pt-0000003", "pt-0000001", "PT-0000002", "pt-000000a", "a&amp;b"};
    std::string pnts;
    for (int k = 0; k < 11; ++k)
        pnts += "<P id=\"" + std::string(ids[k]) + "\">" + std::to_string(k % 3 == 0 ? 0 : 10 * k) + " " +
            std::to_string(k % 3 == 1 ? 0 : 10 * k) + " " + std::to_string(k) + "</P>";
    struct Case {
        const char* face;
        int a, b, c; // indices of the points the face must name (the later of a repeated id)
    };
    const Case cases[] = {
        {"pt-0000002 pt-01 007", 1, 2, 3}, {"7 x pt-0000003", 4, 5, 6},
        {"pt-0000001 7 x", 7, 4, 5},       {"PT-0000002 pt-000000a pt-0000002", 8, 9, 1},
        {"a&amp;b 007 7", 10, 3, 4},
    };
    std::string faces;
    for (const Case& c : cases) faces += std::string("<F>") + c.face + "</F>";
    ASSERT_TRUE(import(doc,
                       "<Surfaces><Surface name=\"S\"><Definition><Pnts>" + pnts + "</Pnts><Faces>" + faces +
                           "</Faces></Definition></Surface></Surfaces>"));
    const kz::Surface& s = doc.surfaces.at(0);
    ASSERT_EQ(s.triangles.size(), 3 * std::size(cases));
    for (size_t t = 0; t < std::size(cases); ++t) {
        std::vector<int> got = {s.triangles[3 * t], s.triangles[3 * t + 1], s.triangles[3 * t + 2]};
        std::vector<int> want = {cases[t].a, cases[t].b, cases[t].c};
        std::sort(got.begin(), got.end());
        std::sort(want.begin(), want.end());
        EXPECT_EQ(got, want) << cases[t].face;
    }
}

// Ids of the first text id's prefix and at most 8 bytes more are looked up by those bytes as a
// number, with no text to compare; longer ones, others and bytes that would read as the empty
// mark go by their text. Each names its own point, a repeated one the later.
TEST(LandXmlImport, IdsOfAPrefixAndAFewBytesAreMatchedAsNumbers) {
    using kz::landxml::PointIds;
    const std::string allOnes = "pt-" + std::string(8, char(0xFF));
    const struct {
        std::string id;
        PointIds::Key::Table table;
        int32_t index; // of the point it names
    } cases[] = {
        {"pt-kqzfab", PointIds::Key::Packed, 5},  {"pt-ab", PointIds::Key::Packed, 1},
        {"pt-", PointIds::Key::Packed, 2},        {"pt-abcdefgh", PointIds::Key::Packed, 6},
        {"pt-abcdefghi", PointIds::Key::Text, 3}, {"qq", PointIds::Key::Text, 4},
        {"17", PointIds::Key::Number, 7},         {allOnes, PointIds::Key::Text, 8},
        {"pt-abc", PointIds::Key::Packed, -1},
    };
    PointIds ids;
    const std::string order[] = {"pt-kqzfab", "pt-ab",       "pt-", "pt-abcdefghi", "qq",
                                 "pt-kqzfab", "pt-abcdefgh", "17",  allOnes};
    for (size_t k = 0; k < std::size(order); ++k) ids.add(order[k], int32_t(k));
    for (const auto& c : cases) {
        EXPECT_EQ(ids.keyOf(c.id).table, c.table) << c.id;
        EXPECT_EQ(ids.find(c.id), c.index) << c.id;
    }
}

// A UUID is looked up by its 128 bits, with no text to compare: lower-case ones and upper-case
// ones in tables apart (the same digits in the two cases are two ids), digits alone with the lower
// case. Ids of mixed case, braces, blanks, no dashes, a letter past f or a dash out of place go by
// their text, as does one of a megabyte. Each
// names its own point, a repeated one the later, and a face names them through the file.
TEST(LandXmlImport, UuidIdsAreMatchedByTheirBits) {
    using kz::landxml::PointIds;
    const struct {
        std::string id;
        PointIds::Key::Table table;
    } kinds[] = {
        {"3f2a9c4e-1b7d-4e8a-9c0f-5d6e7f8a9b0c", PointIds::Key::Uuid},
        {"3F2A9C4E-1B7D-4E8A-9C0F-5D6E7F8A9B0C", PointIds::Key::UpperUuid},
        {"01234567-8901-2345-6789-012345678901", PointIds::Key::Uuid},
        {"3f2a9c4e-1b7d-4e8a-9c0f-5d6e7f8a9b0d", PointIds::Key::Uuid},
        {"3F2a9c4e-1b7d-4e8a-9c0f-5d6e7f8a9b0c", PointIds::Key::Text},
        {"{3f2a9c4e-1b7d-4e8a-9c0f-5d6e7f8a9b0c}", PointIds::Key::Text},
        {"3f2a9c4e-1b7d-4e8a-9c0f-5d6e7f8a9b0g", PointIds::Key::Text},
        {"3f2a9c4e1-b7d-4e8a-9c0f-5d6e7f8a9b0c", PointIds::Key::Text},
        {"3f2a9c4e-1b7d-4e8a-9c0f-5d6e7f8a9b0", PointIds::Key::Text},
        {"3f2a9c4e1b7d4e8a9c0f5d6e7f8a9b0c", PointIds::Key::Text},       // no dashes
        {" 3f2a9c4e-1b7d-4e8a-9c0f-5d6e7f8a9b0c", PointIds::Key::Text},  // a blank before
        {"3f2a9c4e-1b7d-4e8a-9c0f-5d6e7f8a9b0c ", PointIds::Key::Text},  // a blank after
        {"3f2a9c4e-1b7d-4e8a-9c0f-5d6e7f8a9b 0c", PointIds::Key::Text},  // a blank inside
        {"------------------------------------", PointIds::Key::Text},   // 36 dashes
        {std::string(1 << 20, 'q'), PointIds::Key::Text},                // a megabyte
        {std::string(1 << 20, 'q') + "r", PointIds::Key::Text},          // and a byte more
    };
    PointIds ids;
    ids.add("pt-1", 0); // the first text id fixes a prefix that no UUID has
    for (size_t k = 0; k < std::size(kinds); ++k) ids.add(kinds[k].id, int32_t(k + 1));
    ids.add(kinds[2].id, 20); // given again by a later point
    for (size_t k = 0; k < std::size(kinds); ++k) {
        EXPECT_EQ(ids.keyOf(kinds[k].id).table, kinds[k].table) << kinds[k].id;
        EXPECT_EQ(ids.find(kinds[k].id), k == 2 ? 20 : int32_t(k + 1)) << kinds[k].id;
    }
    for (const int k : {0, 1}) {
        const PointIds::Key key = ids.keyOf(kinds[k].id);
        EXPECT_EQ(key.high, 0x3f2a9c4e1b7d4e8aull) << kinds[k].id;
        EXPECT_EQ(key.value, 0x9c0f5d6e7f8a9b0cull) << kinds[k].id;
    }
    EXPECT_EQ(ids.find("3f2a9c4e-1b7d-4e8a-9c0f-5d6e7f8a9b0e"), -1);
    EXPECT_EQ(ids.find("3F2A9C4E-1B7D-4E8A-9C0F-5D6E7F8A9B0D"), -1); // only its lower-case twin is there

    std::string pnts;
    for (size_t k = 0; k < 4; ++k)
        pnts += "<P id=\"" + kinds[k].id + "\">" + std::to_string(10 * (k % 2)) + " " + std::to_string(10 * (k / 2)) +
            " 1</P>";
    Document doc;
    ASSERT_TRUE(import(doc, "<Surfaces><Surface name=\"S\"><Definition><Pnts>" + pnts + "</Pnts><Faces><F>" +
                                kinds[0].id + " " + kinds[1].id + " " + kinds[3].id + "</F><F>" + kinds[1].id + " " +
                                kinds[2].id + " " + kinds[3].id + "</F></Faces></Definition></Surface></Surfaces>"));
    const kz::Surface& s = doc.surfaces.at(0);
    ASSERT_EQ(s.triangles.size(), 6u);
    for (const auto& [t, want] : {std::pair{0, std::vector<int>{0, 1, 3}}, std::pair{1, std::vector<int>{1, 2, 3}}}) {
        std::vector<int> got(s.triangles.begin() + 3 * t, s.triangles.begin() + 3 * t + 3);
        std::sort(got.begin(), got.end());
        EXPECT_EQ(got, want) << t;
    }
}

// Texts of one hash, made to share it: each names its own point, told apart by its bytes, and one
// that no point has names none, in the tables and through a file.
TEST(LandXmlImport, TextIdsSharingAHashAreToldApartByTheirBytes) {
    using kz::landxml::PointIds;
    using kz::landxml::TextSlot;
    // Texts of 16 bytes hash their length, their two words and an empty last word: a second word
    // that undoes the change of the first gives the same hash.
    kz::FnvWords start;
    start.u64(16);
    const uint64_t prime = 1099511628211ull;
    const auto word = [](const std::string& t, size_t at) {
        uint64_t w = 0;
        for (int k = 0; k < 8; ++k) w |= uint64_t(uint8_t(t[at + size_t(k)])) << (8 * k);
        return w;
    };
    const auto text = [](uint64_t w0, uint64_t w1) {
        std::string t(16, ' ');
        for (int k = 0; k < 8; ++k) {
            t[size_t(k)] = char(w0 >> (8 * k));
            t[size_t(k) + 8] = char(w1 >> (8 * k));
        }
        return t;
    };
    const auto plain = [](uint64_t w) {
        for (int k = 0; k < 8; ++k) {
            const char c = char(w >> (8 * k));
            if (c < '!' || c > '~' || std::string("<>&\"'=").find(c) != std::string::npos) return false;
        }
        return true;
    };
    const std::string first = "pontocolinanorte"; // of letters alone: no prefix, no number
    const uint64_t state = (start.value ^ word(first, 0)) * prime ^ word(first, 8);
    std::vector<std::string> twins{first};
    std::mt19937_64 rng(5);
    while (twins.size() < 3) {
        uint64_t w0 = 0;
        for (int k = 0; k < 8; ++k) w0 |= uint64_t('a' + rng() % 26) << (8 * k);
        const uint64_t w1 = state ^ (start.value ^ w0) * prime;
        if (plain(w1)) twins.push_back(text(w0, w1));
    }
    for (const std::string& t : twins) ASSERT_EQ(TextSlot::hashOf(t), TextSlot::hashOf(first)) << t;

    PointIds ids;
    ids.add(twins[0], 0);
    ids.add("x", 1);
    ids.add(twins[1], 2);
    for (const std::string& t : twins) EXPECT_EQ(ids.keyOf(t).table, PointIds::Key::Text) << t;
    EXPECT_EQ(ids.find(twins[0]), 0);
    EXPECT_EQ(ids.find(twins[1]), 2);
    EXPECT_EQ(ids.find(twins[2]), -1);

    const std::string body = "<Surfaces><Surface name=\"S\"><Definition><Pnts><P id=\"" + twins[0] +
        "\">0 0 1</P><P id=\"x\">0 10 1</P><P id=\"" + twins[1] + "\">10 0 1</P><P id=\"y\">10 10 1</P></Pnts><Faces><F>" +
        twins[0] + " x " + twins[1] + "</F><F>x y " + twins[2] + "</F></Faces></Definition></Surface></Surfaces>";
    Document doc;
    std::vector<std::string> notes;
    ASSERT_TRUE(import(doc, body, nullptr, &notes));
    const kz::Surface& s = doc.surfaces.at(0);
    ASSERT_EQ(s.triangles.size(), 3u) << "the face naming a text no point has is left out";
    std::vector<int> got(s.triangles.begin(), s.triangles.end());
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, (std::vector<int>{0, 1, 2}));
}

// A scattered id taken before the ids near the count grew their flat table over it still names
// its point, written as a plain number or with a prefix.
TEST(LandXmlImport, ScatteredIdBelowLaterIdsNamesItsPoint) {
    for (const std::string prefix : {"", "pt-"}) {
        auto id = [&](int v) {
            if (prefix.empty()) return std::to_string(v);
            char b[32];
            std::snprintf(b, sizeof b, "%s%08d", prefix.c_str(), v);
            return std::string(b);
        };
        const int n = 20000;
        std::string pnts;
        for (int k = 0; k < n; ++k) {
            const int v = k == 0 ? 100000 : k == n - 1 ? 100001 : k;
            pnts += "<P id=\"" + id(v) + "\">" + std::to_string(k / 200) + " " + std::to_string(k % 200) + " 1</P>";
        }
        const std::string faces = "<F>" + id(100000) + " " + id(1) + " " + id(200) + "</F><F>" + id(100001) + " " +
            id(n - 2) + " " + id(n - 201) + "</F>";
        Document doc;
        std::vector<std::string> notes;
        ASSERT_TRUE(import(doc,
                           "<Surfaces><Surface name=\"S\"><Definition><Pnts>" + pnts + "</Pnts><Faces>" + faces +
                               "</Faces></Definition></Surface></Surfaces>",
                           nullptr, &notes))
            << prefix;
        const kz::Surface& s = doc.surfaces.at(0);
        ASSERT_EQ(s.triangles.size(), 6u) << prefix;
        std::vector<int> first = {s.triangles[0], s.triangles[1], s.triangles[2]};
        std::sort(first.begin(), first.end());
        EXPECT_EQ(first, (std::vector<int>{0, 1, 200})) << prefix;
    }
}

// A surface large enough that its ids are entered side by side: "pt-" and a scattered 8-digit
// number, or "pt-" and six scattered letters, or plain numbers past 2^32, two ids given again by
// later points, and the faces in shuffled order. Each face names the points its ids name (the
// later of a repeated one), in the file's order, on one thread as on many, and the border is the
// grid's outline.
TEST(LandXmlImport, ScatteredIdsAndShuffledFacesOnAnyThreadCount) {
    for (const bool letters : {false, true}) {
        constexpr int kSide = 300, n = kSide * kSide;
        auto id = [letters](int k) {
            char b[32];
            if (k % 7 == 3) {
                std::snprintf(b, sizeof b, "%lld", 5000000000LL + 13LL * k);
            } else if (letters) {
                long long v = (k * 7919LL + 4321) % 308915776LL;
                std::snprintf(b, sizeof b, "pt-");
                for (int j = 0; j < 6; ++j, v /= 26) b[3 + j] = char('a' + v % 26);
                b[9] = 0;
            } else {
                std::snprintf(b, sizeof b, "pt-%08lld", (k * 7919LL + 4321) % 100000000);
            }
            return std::string(b);
        };
        std::string body = "<Surfaces><Surface name=\"S\"><Definition><Pnts>";
        for (int k = 0; k < n; ++k)
            body += "<P id=\"" + id(k) + "\">" + std::to_string(k / kSide) + " " + std::to_string(k % kSide) + " " +
                std::to_string(k % 11) + "</P>";
        // Points n and n + 1 take the ids of points 10 (a number) and 11 (a text).
        body += "<P id=\"" + id(10) + "\">-5 -5 0</P><P id=\"" + id(11) + "\">-6 -5 0</P></Pnts><Faces>";
        const auto named = [&](int k) { return k == 10 ? n : k == 11 ? n + 1 : k; };
        std::vector<std::vector<int>> want;
        for (int i = 0; i + 1 < kSide; ++i)
            for (int j = 0; j + 1 < kSide; ++j) {
                const int a = i * kSide + j, b = a + 1, c = a + kSide, d = c + 1;
                want.push_back({a, b, d});
                want.push_back({a, d, c});
            }
        std::mt19937 rng(3);
        std::shuffle(want.begin(), want.end(), rng);
        for (const std::vector<int>& f : want) body += "<F>" + id(f[0]) + " " + id(f[1]) + " " + id(f[2]) + "</F>";
        body += "</Faces></Definition></Surface></Surfaces>";

        std::vector<int32_t> firstTriangles;
        for (const unsigned threads : {1u, 8u}) {
            Document doc;
            ASSERT_TRUE(kztest::atWorkThreads(threads, [&] { return import(doc, body); }))
                << threads << (letters ? " letters" : " digits");
            const kz::Surface& s = doc.surfaces.at(0);
            ASSERT_EQ(s.vertices.size(), size_t(n + 2)) << threads << (letters ? " letters" : " digits");
            ASSERT_EQ(s.triangles.size(), 3 * want.size()) << threads << (letters ? " letters" : " digits");
            size_t wrong = 0;
            for (size_t t = 0; t < want.size(); ++t) {
                std::vector<int> got = {s.triangles[3 * t], s.triangles[3 * t + 1], s.triangles[3 * t + 2]};
                std::vector<int> expected = {named(want[t][0]), named(want[t][1]), named(want[t][2])};
                std::sort(got.begin(), got.end());
                std::sort(expected.begin(), expected.end());
                wrong += got != expected;
            }
            EXPECT_EQ(wrong, 0u) << threads << (letters ? " letters" : " digits");
            // Points n and n + 1 stand in the faces for 10 and 11: the mesh is the grid's.
            EXPECT_EQ(s.borderEdges.size(), size_t(4 * (kSide - 1))) << threads << (letters ? " letters" : " digits");
            if (firstTriangles.empty()) firstTriangles = s.triangles;
            else EXPECT_TRUE(s.triangles == firstTriangles) << threads << (letters ? " letters" : " digits");
        }
    }
}

TEST(LandXmlImport, AllFacesInvisibleTriangulatesThePoints) {
    Document doc;
    const std::string body = "<Surface name=\"S\"><Definition><Pnts><P id=\"1\">0 0 1</P><P id=\"2\">0 10 2</P>"
                             "<P id=\"3\">10 10 3</P><P id=\"4\">10 0 4</P></Pnts><Faces><F i=\"1\">1 2 3</F>"
                             "</Faces></Definition></Surface><Surface><Definition><Pnts><P id=\"1\">0 0 1</P>"
                             "<P id=\"2\">1 1 1</P></Pnts></Definition></Surface>";
    std::vector<std::string> notes;
    ASSERT_TRUE(import(doc, body, nullptr, &notes));
    ASSERT_EQ(doc.surfaces.size(), 1u); // the two-point surface is dropped, and said so
    EXPECT_EQ(doc.surfaces[0].triangles.size(), 6u);
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_NE(notes[0].find("t.xml:3: superficie com menos de tres pontos"), std::string::npos) << notes[0];
}

TEST(LandXmlImport, UsSurveyFeetAndFeet) {
    Document doc;
    const std::string surface = "<Surface name=\"S\"><Definition><Pnts><P id=\"1\">0 3937 0</P><P id=\"2\">0 0 0</P>"
                                "<P id=\"3\">3937 0 0</P></Pnts><Faces><F>1 2 3</F></Faces></Definition></Surface>";
    ASSERT_TRUE(import(doc, "<Units><Imperial linearUnit=\"USSurveyFoot\"/></Units>" + surface));
    EXPECT_DOUBLE_EQ(doc.surfaces[0].vertices[0].x, 1200.0);
    Document feet;
    ASSERT_TRUE(import(feet, "<Units><Imperial linearUnit=\"foot\"/></Units>" + surface));
    EXPECT_DOUBLE_EQ(feet.surfaces[0].vertices[0].x, 3937 * 0.3048);
}

TEST(LandXmlImport, CogoPointsNumbersDescriptionsAndGroups) {
    Document doc;
    kz::CogoPoint existing;
    existing.number = 12;
    doc.points.push_back(existing);
    const std::string body = "<CgPoints name=\"Divisa\"><CgPoint name=\"12\">100 200 5</CgPoint>"
                             "<CgPoint name=\"P-7\" code=\"\">101 201</CgPoint>"
                             "<CgPoint name=\"30\" desc=\"marco\" code=\"MC\">102 202 7</CgPoint>"
                             "<CgPoint name=\" +40\" code=\"cerca\">103 203 8</CgPoint>"
                             "<CgPoint pntRef=\"30\"/></CgPoints>";
    std::vector<std::string> notes;
    ASSERT_TRUE(import(doc, body, nullptr, &notes));
    ASSERT_EQ(doc.points.size(), 5u);
    // 30 and 40 keep their numbers; 12, taken, and P-7 then take the next free ones, in the
    // file's order (the one rule of every import).
    const kz::CogoPoint& a = doc.points[1];
    EXPECT_EQ(a.number, 41);
    EXPECT_EQ(a.description, "12");
    EXPECT_EQ(a.easting, 200);
    EXPECT_EQ(a.northing, 100);
    EXPECT_EQ(doc.points[2].number, 42);
    EXPECT_EQ(doc.points[2].description, "P-7");
    EXPECT_EQ(doc.points[3].number, 30);
    EXPECT_EQ(doc.points[3].description, "marco");
    EXPECT_EQ(doc.points[4].number, 40);
    EXPECT_EQ(doc.points[4].description, "cerca");
    ASSERT_EQ(doc.pointGroups.size(), 1u);
    EXPECT_EQ(doc.pointGroups[0].name, "Divisa");
    EXPECT_EQ(doc.pointGroups[0].numberRanges, "30,40-42");
    EXPECT_FALSE(doc.pointGroups[0].allPoints);
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_NE(notes[0].find("sem norte e este"), std::string::npos);

    // The same file again: its points come again under new numbers, merged into the group.
    ASSERT_TRUE(import(doc, body));
    EXPECT_EQ(doc.points.size(), 9u);
    EXPECT_EQ(doc.points[5].number, 43);
    ASSERT_EQ(doc.pointGroups.size(), 1u);
    EXPECT_EQ(doc.pointGroups[0].numberRanges, "30,40-46");
}

TEST(LandXmlImport, SameNamesReplaceSurfacesAndAlignments) {
    Document doc;
    const std::string body = std::string("<Surfaces>") + kSquare +
        "</Surfaces><Alignments><Alignment name=\"E1\">"
        "<CoordGeom><Line><Start>0 0</Start><End>0 100</End></Line></CoordGeom></Alignment>"
        "<Alignment><CoordGeom><Line><Start>0 0</Start><End>100 0</End></Line></CoordGeom>"
        "</Alignment></Alignments>";
    ASSERT_TRUE(import(doc, body));
    ASSERT_TRUE(import(doc, body));
    EXPECT_EQ(doc.surfaces.size(), 1u);
    ASSERT_EQ(doc.alignments.size(), 3u); // E1 replaced; the unnamed ones take EIXO-2 and EIXO-3
    EXPECT_EQ(doc.alignments[0].name, "EIXO-2");
    EXPECT_EQ(doc.alignments[1].name, "E1");
    EXPECT_EQ(doc.alignments[2].name, "EIXO-3");
    EXPECT_EQ(doc.alignments[1].layer, "C-EIXO");
}

// The alignments of the fixture: PIs, radii and spiral lengths as its script computed them, and
// the kernel's curve through them where the alignment holds what the file says.
TEST(LandXmlImport, AlignmentsFromArcsAndSpiralsMatchTheirScript) {
    Document doc;
    int32_t surfaces = -1, points = -1;
    std::string error;
    std::vector<std::string> notes;
    ASSERT_TRUE(kz::readLandXML(doc, fixture("good/arcs_spirals.xml"), surfaces, points, error, &notes)) << error;
    EXPECT_EQ(surfaces, 0);
    EXPECT_EQ(points, 0);
    std::map<std::string, const kz::Alignment*> byName;
    for (const kz::Alignment& a : doc.alignments) byName[a.name] = &a;
    std::ifstream table(fixture("good/arcs_spirals_expected.txt"));
    std::string line;
    int rows = 0;
    while (std::getline(table, line)) {
        std::istringstream in(line);
        std::string kind, name;
        in >> kind >> name;
        if (kind == "pi") {
            size_t index = 0;
            double e = 0, n = 0, r = 0, ls = 0;
            in >> index >> e >> n >> r >> ls;
            ASSERT_TRUE(byName.count(name)) << name;
            const kz::Alignment& a = *byName[name];
            ASSERT_LT(index, a.pis.size()) << name;
            EXPECT_NEAR(a.pis[index].x, e, 1e-4) << name << " " << index;
            EXPECT_NEAR(a.pis[index].y, n, 1e-4) << name << " " << index;
            EXPECT_NEAR(a.radii[index], r, 1e-4) << name << " " << index;
            EXPECT_NEAR(a.spiralLengths[index], ls, 1e-4) << name << " " << index;
            ++rows;
        } else if (kind == "key" && name != "ASSIMETRICO") {
            std::string which;
            double e = 0, n = 0;
            in >> which >> e >> n;
            const kz::Alignment& a = *byName[name];
            bool found = false;
            for (const kz::AlignElement& el : a.elements)
                found = found || std::hypot(el.start.x - e, el.start.y - n) < 1e-4 ||
                    std::hypot(el.end.x - e, el.end.y - n) < 1e-4;
            EXPECT_TRUE(found) << name << " " << which;
            ++rows;
        } else if (kind == "asym") {
            size_t index = 0;
            double in1 = 0, out1 = 0;
            in >> index >> in1 >> out1;
            bool named = false;
            for (const std::string& note : notes)
                named = named ||
                    (note.find("eixo " + name + ", PI " + std::to_string(index)) != std::string::npos &&
                     note.find("entrada (50.000 m) e de saida (90.000 m)") != std::string::npos);
            EXPECT_TRUE(named) << name;
            ++rows;
        }
    }
    EXPECT_EQ(rows, 12 + 12 + 1);
    EXPECT_DOUBLE_EQ(byName["ESPIRAL"]->startStation, 1000);
}

TEST(LandXmlImport, ProfilesByStation) {
    Document doc;
    const std::string body = "<Alignments><Alignment name=\"E\" staStart=\"0\"><CoordGeom><Line><Start>0 0</Start>"
                             "<End>0 500</End></Line></CoordGeom><Profile><ProfAlign name=\"g\">"
                             "<PVI>0 100</PVI><ParaCurve length=\"80\">250 110</ParaCurve>"
                             "<UnsymParaCurve lengthIn=\"10\" lengthOut=\"20\">400 105</UnsymParaCurve>"
                             "<CircCurve length=\"40\" radius=\"900\">150 104</CircCurve><PVI>500</PVI>"
                             "<PVIs>1 2</PVIs></ProfAlign></Profile></Alignment></Alignments>";
    ASSERT_TRUE(import(doc, body));
    const std::vector<kz::Pvi>& p = doc.alignments.at(0).pvis;
    ASSERT_EQ(p.size(), 4u);
    EXPECT_EQ(p[0].station, 0);
    EXPECT_EQ(p[1].station, 150);
    EXPECT_EQ(p[1].curveLength, 40);
    EXPECT_EQ(p[2].station, 250);
    EXPECT_EQ(p[2].curveLength, 80);
    EXPECT_EQ(p[3].station, 400);
    EXPECT_EQ(p[3].curveLength, 0);
}

TEST(LandXmlImport, PlanFeaturesAndParcels) {
    Document doc;
    doc.labelHeight = 2;
    const std::string square = "<CoordGeom><Line><Start>0 0</Start><End>0 10</End></Line><Line><Start>0 10</Start>"
                               "<End>10 10</End></Line><Line><Start>10 10</Start><End>10 0</End></Line>"
                               "<Line><Start>10 0</Start><End>0 0</End></Line></CoordGeom>";
    const std::string body = "<PlanFeatures><PlanFeature name=\"cerca:norte\">" + square +
        "</PlanFeature><PlanFeature><CoordGeom><Line><Start>0 0</Start><End>5 5</End></Line></CoordGeom>"
        "</PlanFeature></PlanFeatures><Parcels><Parcel name=\"L01\">" +
        square + "</Parcel></Parcels>";
    ASSERT_TRUE(import(doc, body));
    ASSERT_EQ(doc.entities.size(), 4u);
    EXPECT_EQ(doc.entities[0].layer, "LX-cerca_norte");
    EXPECT_TRUE(doc.entities[0].closed);
    EXPECT_EQ(doc.entities[0].vertices.size(), 4u);
    EXPECT_EQ(doc.entities[1].layer, "LX-FEICOES");
    EXPECT_FALSE(doc.entities[1].closed);
    EXPECT_EQ(doc.entities[2].layer, "LX-LOTES");
    EXPECT_EQ(doc.entities[3].type, kz::EntText);
    EXPECT_EQ(doc.entities[3].text, "L01");
    EXPECT_EQ(doc.entities[3].height, 3);
    EXPECT_EQ(doc.entities[3].vertices[0], (kz::Vec3{5, 5, 0}));
    EXPECT_EQ(layer(doc, "LX-cerca_norte")->color, 4);
    EXPECT_EQ(layer(doc, "LX-LOTES")->color, 3);
    EXPECT_EQ(layer(doc, "LX-LOTES-TXT")->color, 7);
}

TEST(LandXmlImport, CoordinateSystemGoesThroughTheDrawingSystem) {
    Document doc;
    doc.utmZone = 0;
    std::string error;
    // Alone it brings nothing: the drawing is not touched, its zone included.
    EXPECT_FALSE(import(doc, "<CoordinateSystem epsgCode=\"31983\"/>", &error));
    EXPECT_EQ(error, "nenhuma superficie, ponto, eixo ou feicao no LandXML");
    EXPECT_EQ(doc.utmZone, 0);
    EXPECT_EQ(doc.meta.count("CRS:DEF"), 0u);

    const std::string point = "<CgPoints><CgPoint name=\"1\">7400000 300000 0</CgPoint></CgPoints>";
    struct Case {
        const char* code;
        int zone;
        bool south;
        int datum;
    };
    for (const Case& c : {Case{"31983", 23, true, 0}, Case{"31973", 19, false, 0}, Case{"32719", 19, true, 3},
                          Case{"29193", 23, true, 1}}) {
        Document d;
        d.utmZone = 0;
        ASSERT_TRUE(import(d, std::string("<CoordinateSystem name=\"x\" epsgCode=\"") + c.code + "\"/>" + point));
        EXPECT_EQ(d.utmZone, c.zone) << c.code;
        EXPECT_EQ(d.utmSouth, c.south) << c.code;
        ASSERT_EQ(d.meta.count("CRS:DEF"), 1u) << c.code;
        EXPECT_EQ(kz::drawingCrs(d).datum, c.datum) << c.code;
    }
    Document zoned;
    zoned.utmZone = 22;
    ASSERT_TRUE(import(zoned, "<CoordinateSystem epsgCode=\"31983\"/>" + point));
    EXPECT_EQ(zoned.utmZone, 22);
}

TEST(LandXmlImport, PrefixesLatin1AndPaths) {
    Document doc;
    const std::string body =
        "<lx:CgPoints name=\"Cota\xe7\xe3o\"><lx:CgPoint lx:name=\"5\" desc=\"a\xe9\">1 2 3</lx:CgPoint>"
        "</lx:CgPoints>";
    ASSERT_TRUE(import(doc, body));
    ASSERT_EQ(doc.points.size(), 1u);
    EXPECT_EQ(doc.points[0].description, "a\xc3\xa9");
    EXPECT_EQ(doc.pointGroups.at(0).name, "Cota\xc3\xa7\xc3\xa3o");
    EXPECT_EQ(doc.points[0].number, 5); // attribute prefixes stay, and a ":" before "name=" does not hide it
    EXPECT_EQ(kz::recordName(doc, doc.points[0]), "5"); // the point records the file and its name

    Document untouched;
    int32_t s = 7, p = 7;
    std::string error;
    EXPECT_FALSE(kz::readLandXML(untouched, "/nao/existe.xml", s, p, error));
    EXPECT_EQ(error, "nao foi possivel abrir /nao/existe.xml");
    EXPECT_EQ(s, 0);
    EXPECT_EQ(p, 0);
    // A path that is not UTF-8 is refused with the same message, never with an exception.
    const std::string bad = "/tmp/\xff\xfe.xml";
    EXPECT_NO_THROW(EXPECT_FALSE(kz::readLandXML(untouched, bad, s, p, error)));
    EXPECT_EQ(error, "nao foi possivel abrir " + bad);
}

// Point ids of every kind side by side, held against a plain map of their decoded texts: a prefix
// and letters or digits of any length, the same bytes after another prefix, numbers written with
// leading zeros, bytes above 127, references, ids longer than 8 bytes; and ids that name the same
// number once a prefix or zeros are stripped ("pt-01" and "pt-1", "a1" and "b1", "01" and "1").
// Whichever comes first fixes the shape the reader keys by, so the list of near twins leads each
// round turned by a step. Small surfaces, and ones of more than two blocks of ids a thread on 1
// and 8 threads.
TEST(LandXmlImport, IdsOfEveryKindMatchAsTheirTexts) {
    std::mt19937 rng(99);
    auto letters = [&](size_t n) {
        std::string s;
        for (size_t k = 0; k < n; ++k) s += char('a' + rng() % 3);
        return s;
    };
    auto idOf = [&](int kind) -> std::string {
        std::string s;
        const char* prefix = kind == 1 ? "xx-" : (kind == 4 || kind == 5 || kind == 6) ? "" : "pt-";
        s.append(prefix);
        switch (kind) {
        case 0: s.append(letters(rng() % 11)); break;        // prefix and 0..10 letters
        case 1: s.append(letters(rng() % 6)); break;         // the same bytes after another prefix
        case 2: s.append(std::to_string(rng() % 50)); break; // prefix and digits of any length
        case 3: {
            char b[16];
            std::snprintf(b, sizeof b, "%07u", unsigned(rng() % 60));
            s.append(b);
            break;
        }
        case 4: s.append(std::to_string(rng() % 40)); break; // plain numbers
        case 5:
            s.append("0");
            s.append(std::to_string(rng() % 40));
            break;                                                  // numbers written otherwise
        case 6: s.append(letters(rng() % 9)); break;                // no prefix, 0..8 letters
        case 7: s.append(size_t(1 + rng() % 8), char(0xC3)); break; // bytes above 127
        case 8:
            s.append("a&amp;");
            s.append(letters(rng() % 4));
            break; // decoded text
        default:
            s.append(letters(8));
            s.append(letters(1 + rng() % 3));
            break; // longer than 8 bytes
        }
        return s;
    };
    const std::vector<std::string> twins = {"pt-01", "pt-1", "a1",    "b1",  "pt-001", "1",    "01",      "pt-",
                                            "a",     "b",    "pt-10", "a01", "pt-a",   "xx-1", "a&amp;1", "pt-0000001"};
    for (int round = 0; round < 8; ++round) {
        // Past two blocks of ids a thread (2 x 32,768) the keys are made side by side.
        const int n = round < 6 ? 400 : 70000;
        std::vector<std::string> ids;
        std::map<std::string, int> named; // decoded text -> the later point
        auto decode = [](const std::string& s) {
            std::string o;
            for (size_t k = 0; k < s.size(); ++k) {
                o.push_back(s[k]);
                if (s.compare(k, 5, "&amp;") == 0) k += 4;
            }
            return o;
        };
        std::string pnts;
        for (int k = 0; k < n; ++k) {
            std::string id = idOf(int((rng() + round) % 10));
            if (size_t(k) < twins.size()) id = twins[(size_t(k) + size_t(round)) % twins.size()];
            if (k == 0 && round % 3 == 1) id = "pt-";
            if (k == 0 && round % 3 == 2) id = "";
            ids.push_back(id);
            named[decode(id)] = k;
            // Rows of 250 points a metre apart, so that the faces of neighbours below stay small.
            pnts += "<P id=\"" + id + "\">" + std::to_string(7500000 + k / 250) + " " +
                std::to_string(500000 + k % 250 + int(rng() % 100) / 200.0) + " 1</P>";
        }
        std::string faces;
        std::vector<std::vector<int>> want;
        // As many faces as points, each naming the ids of a point, its neighbour and the one above.
        for (int f = 0; want.size() < size_t(n) && f < 4 * n; ++f) {
            std::string t[3];
            std::vector<int> w;
            const size_t at = rng() % ids.size(), corner[3] = {at, (at + 1) % ids.size(), (at + 250) % ids.size()};
            for (int j = 0; j < 3; ++j) {
                t[j] = size_t(f) < twins.size() ? twins[(size_t(f) + size_t(j)) % twins.size()] : ids[corner[j]];
                if (t[j].empty()) t[j] = "pt-zz"; // never an empty token
                auto it = named.find(decode(t[j]));
                w.push_back(it == named.end() ? -1 : it->second);
            }
            if (w[0] < 0 || w[1] < 0 || w[2] < 0 || w[0] == w[1] || w[1] == w[2] || w[0] == w[2]) continue;
            std::sort(w.begin(), w.end());
            want.push_back(w);
            faces += "<F>" + t[0] + " " + t[1] + " " + t[2] + "</F>";
        }
        const std::string body = "<Surfaces><Surface name=\"S\"><Definition><Pnts>" + pnts + "</Pnts><Faces>" + faces +
            "</Faces></Definition></Surface></Surfaces>";
        for (unsigned threads : {1u, 8u}) {
            if (n < 70000 && threads > 1) continue; // too few to split
            Document doc;
            ASSERT_TRUE(kztest::atWorkThreads(threads, [&] { return import(doc, body); })) << round;
            const kz::Surface& s = doc.surfaces.at(0);
            ASSERT_EQ(s.triangles.size(), 3 * want.size()) << round << " threads " << threads;
            size_t wrong = 0;
            for (size_t f = 0; f < want.size(); ++f) {
                std::vector<int> got = {s.triangles[3 * f], s.triangles[3 * f + 1], s.triangles[3 * f + 2]};
                std::sort(got.begin(), got.end());
                wrong += got != want[f];
            }
            EXPECT_EQ(wrong, 0u) << round << " threads " << threads;
        }
    }
}
} // namespace
} // namespace kztest
