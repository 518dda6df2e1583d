/*
 * Tests the rules applied to SIGEF records without writing any spreadsheet. The validation cases
 * start from a square that raises no warning, spoil one aspect of it and compare the full list of
 * warnings. The ordering tests check that a ring ends up clockwise from its northernmost vertex,
 * and that limit types and neighbours stay with their sides when the direction is reversed. The
 * last test covers which kinds of drawing height get the mean geoid undulation added.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/document/model/document.h"
#include "core/survey/sigef/height_kind.h"
#include "core/survey/sigef/sigef_records.h"

namespace {

// The defaults describe a vertex that passes the checks, so a test names only what matters to it.
// One sigma serves both longitude and latitude; 0.05 in each gives a combined 0.071, well under
// the 0.50 limit.
kz::SigefVertex vertex(const std::string& code, double lon, double lat, const std::string& method = "PG1",
                       const std::string& limit = "LA1", char type = 'M', double sigma = 0.05,
                       const std::string& neighbour = "Rua A") {
    kz::SigefVertex v;
    v.code = code;
    v.longitude = lon;
    v.latitude = lat;
    v.method = method;
    v.limitType = limit;
    v.type = type;
    v.sigmaLongitude = v.sigmaLatitude = sigma;
    v.sigmaHeight = 0.1;
    v.description = neighbour;
    return v;
}

// A clockwise square in degrees whose every check passes.
std::vector<kz::SigefVertex> cleanSquare() {
    // Runs from the north-west corner to the north-east, south-east and south-west. The cases
    // below index into this order, so vertices[2] is ABCD-M-3.
    return {vertex("ABCD-M-1", -47.0, -22.0), vertex("ABCD-M-2", -46.99, -22.0), vertex("ABCD-M-3", -46.99, -22.01),
            vertex("ABCD-M-4", -47.0, -22.01)};
}

kz::SigefParcel parcel(std::vector<kz::SigefVertex> v, const std::string& number = "001") {
    kz::SigefParcel p;
    p.number = number;
    p.vertices = std::move(v);
    return p;
}

} // namespace

TEST(SigefValidation, CleanParcelsAndNoParcelsWarnNothing) {
    EXPECT_TRUE(kz::validateSigef({}).empty());
    EXPECT_TRUE(kz::validateSigef({parcel(cleanSquare())}).empty());
}

// Follows the offending code in the warning, so the cases put the code in front of it.
const std::string kOutOfForm = ": codigo fora do padrao do SIGEF (credenciado de 3 ou 4 letras ou algarismos, tipo M, "
                               "P ou V e numero, ex.: ABCD-M-1).";

TEST(SigefValidation, WarningsOfTheRules) {
    struct Case {
        const char* what;
        std::function<void(std::vector<kz::SigefParcel>&)> change;
        std::vector<std::string> expected;
    };
    // Each expected list is complete and in order, so an extra warning fails a case just as a
    // missing one does. Where a code is empty the warning names the vertex by its position from 1,
    // "#2" for vertices[1], and of two equal codes only the later is reported.
    const std::vector<Case> cases = {
        {"two vertices", [](auto& p) { p[0].vertices.resize(2); }, {"Parcela 001: precisa de pelo menos 3 vertices."}},
        {"counter-clockwise",
         [](auto& p) { std::reverse(p[0].vertices.begin(), p[0].vertices.end()); },
         {"Parcela 001: vertices no sentido anti-horario (o SIGEF pede horario)."}},
        {"empty codes",
         [](auto& p) { p[0].vertices[1].code = p[0].vertices[2].code = ""; },
         {"#2: codigo do vertice muito curto.", "#3: codigo do vertice muito curto.", "#3: codigo repetido."}},
        {"placeholder code",
         [](auto& p) { p[0].vertices[0].code = "XXXX-M-1"; },
         {"XXXX-M-1: troque XXXX pelo codigo do credenciado antes de enviar."}},
        {"codes out of SIGEF's form",
         [](auto& p) {
             // Each code breaks a different part of the form: a prefix of five letters, a type
             // other than M, P or V, the number zero, and a hyphen inside the prefix.
             p[0].vertices[0].code = "ABCDE-M-1";
             p[0].vertices[1].code = "ABCD-A-12";
             p[0].vertices[2].code = "ABCD-M-0";
             p[0].vertices[3].code = "AB-C-M-4";
         },
         {"ABCDE-M-1" + kOutOfForm, "ABCD-A-12" + kOutOfForm, "ABCD-M-0" + kOutOfForm, "AB-C-M-4" + kOutOfForm}},
        {"a vertex repeating the place of another",
         [](auto& p) {
             // The copy goes in after ABCD-M-3, so the two vertices at the same place are not
             // neighbours in the ring. Its new code keeps the repeated-code warning out, and the
             // ring still has a clockwise area.
             kz::SigefVertex again = p[0].vertices[1];
             again.code = "ABCD-M-5";
             p[0].vertices.insert(p[0].vertices.begin() + 3, again);
         },
         {"Parcela 001: o vertice ABCD-M-5 repete a posicao do vertice ABCD-M-2 (o perimetro passa duas vezes pelo "
          "mesmo ponto)."}},
        {"repeated across parcels",
         [](auto& p) {
             // The second parcel lies exactly on the first, and no position warning is expected:
             // repeated places count within one parcel, repeated codes across all of them. The
             // loop renames three vertices, leaving ABCD-M-1 as the one shared code.
             p.push_back(parcel(cleanSquare(), "002"));
             for (size_t i = 1; i < 4; ++i) p[1].vertices[i].code = "EFGH-M-" + std::to_string(i);
         },
         {"ABCD-M-1: codigo repetido."}},
        {"natural-only method on a marco",
         [](auto& p) {
             // A vertex touches two sides, its own and that of the vertex before it. Its own is
             // natural (ln1), but the one before is la2, and that is enough for the natural-limit
             // warning. The lower-case values are recognised, and the messages repeat them as
             // typed.
             p[0].vertices[1].method = "pg5";
             p[0].vertices[1].type = 'm';
             p[0].vertices[1].limitType = "ln1";
             p[0].vertices[0].limitType = "la2";
         },
         {"ABCD-M-2: metodo pg5 nao e aceito para vertice tipo m.",
          "ABCD-M-2: metodo pg5 so vale em limite natural (LN)."}},
        {"unknown method",
         [](auto& p) { p[0].vertices[2].method = "XX9"; },
         {"ABCD-M-3: metodo de posicionamento invalido (XX9)."}},
        {"unknown limit",
         [](auto& p) { p[0].vertices[2].limitType = "LX1"; },
         {"ABCD-M-3: tipo de limite invalido (LX1)."}},
        {"blank neighbour",
         [](auto& p) { p[0].vertices[3].description = " \"a\" "; },
         {"ABCD-M-4: confrontante do lado que sai deste vertice vazio."}},
        {"no sigma",
         [](auto& p) { p[0].vertices[0].sigmaLatitude = 0; },
         {"ABCD-M-1: sem sigma de latitude/longitude."}},
        {"virtual vertex without sigma",
         [](auto& p) {
             // With both sigmas at zero a vertex would normally be warned about, as the case above
             // shows for a single zero; type v with method PA1 is exempt.
             p[0].vertices[0].sigmaLatitude = p[0].vertices[0].sigmaLongitude = 0;
             p[0].vertices[0].type = 'v';
             p[0].vertices[0].method = "PA1";
         },
         {}},
        {"precision over the artificial limit",
         [](auto& p) { p[0].vertices[2].sigmaLatitude = p[0].vertices[2].sigmaLongitude = 0.40; },
         {"ABCD-M-3: precisao posicional 0,566 m acima do limite de 0,50 m."}},
        {"the same precision between natural limits",
         [](auto& p) {
             // Latitude and longitude sigmas of 0.40 combine to the square root of 0.32, about
             // 0.566, which is over 0.50 in the case before. Here both sides meeting at
             // vertices[2] are natural, so that limit does not apply; the side arriving there is
             // stored on vertices[1].
             p[0].vertices[2].sigmaLatitude = p[0].vertices[2].sigmaLongitude = 0.40;
             p[0].vertices[1].limitType = p[0].vertices[2].limitType = "LN2";
         },
         {}},
    };
    for (const Case& c : cases) {
        // Built anew for every case, so no change carries over to the next.
        std::vector<kz::SigefParcel> parcels{parcel(cleanSquare())};
        c.change(parcels);
        EXPECT_EQ(kz::validateSigef(parcels), c.expected) << c.what;
    }
}

TEST(SigefOrder, ClockwiseFromTheNorthernmost) {
    // Counter-clockwise square: the two northern vertices share the latitude.
    std::vector<kz::SigefVertex> v{vertex("a", 0, 0), vertex("b", 1, 0), vertex("c", 1, 1), vertex("d", 0, 1)};
    kz::orderSigefVertices(v);
    std::string order;
    for (const auto& x : v) order += x.code;
    EXPECT_EQ(order, "dcba"); // reversed: d c b a, d is the earlier northern one
    // Already clockwise, so it is only rotated: c has the highest latitude, 3, and the order goes
    // on from there as d, a, b.
    std::vector<kz::SigefVertex> cw{vertex("a", 0, 0), vertex("b", 0, 2), vertex("c", 1, 3), vertex("d", 1, 0)};
    kz::orderSigefVertices(cw);
    order.clear();
    for (const auto& x : cw) order += x.code;
    EXPECT_EQ(order, "cdab");
    // Two vertices enclose no area and have no direction, so they are left as they are, even
    // though b is further north.
    std::vector<kz::SigefVertex> two{vertex("a", 0, 0), vertex("b", 0, 5)};
    kz::orderSigefVertices(two);
    EXPECT_EQ(two[0].code, "a");
}

// A side's limit type and neighbour belong to the side: put clockwise, every vertex gets those of
// the side it now starts.
TEST(SigefOrder, SidesKeepTheirLimitAndNeighbour) {
    struct Case {
        const char* what;
        std::vector<kz::SigefVertex> ring;
        std::string order; // codes after ordering
    };
    // Side texts name their two corners: "ab" is the side between a and b.
    auto corner = [](const char* code, double lon, double lat, const char* side) {
        // Puts the side's name into both the limit type and the description, so the test can
        // follow each of them separately.
        return vertex(code, lon, lat, "PG1", std::string("LA-") + side, 'M', 0.05, side);
    };
    // Reversing shifts the side data by one vertex. In the pentagon d comes first and now leads to
    // c; that side, "cd", was stored on c, so d must take it over from there. In the clockwise
    // square the vertices only rotate, and each keeps its own data.
    const Case cases[] = {
        {"counter-clockwise square",
         {corner("a", 0, 0, "ab"), corner("b", 1, 0, "bc"), corner("c", 1, 1, "cd"), corner("d", 0, 1, "da")},
         "dcba"},
        {"counter-clockwise pentagon",
         {corner("a", 0, 0, "ab"), corner("b", 2, 0, "bc"), corner("c", 3, 2, "cd"), corner("d", 1, 4, "de"),
          corner("e", -1, 2, "ea")},
         "dcbae"},
        {"clockwise square",
         {corner("a", 0, 0, "ab"), corner("b", 0, 1, "bc"), corner("c", 1, 2, "cd"), corner("d", 1, 0, "da")},
         "cdab"},
    };
    for (const Case& c : cases) {
        std::vector<kz::SigefVertex> v = c.ring;
        kz::orderSigefVertices(v);
        std::string order;
        for (const auto& x : v) order += x.code;
        EXPECT_EQ(order, c.order) << c.what;
        for (size_t i = 0; i < v.size(); ++i) {
            const std::string& from = v[i].code;
            // The modulo closes the ring, so the last vertex is checked against the side back to
            // the first.
            const std::string& to = v[(i + 1) % v.size()].code;
            const std::string& side = v[i].description;
            // Either order of the letters is right, because the names were given in the original
            // direction: after a reversal the side from d to c is still called "cd".
            EXPECT_TRUE(side == from + to || side == to + from)
                << c.what << ": " << from << " -> " << to << " has " << side;
            EXPECT_EQ(v[i].limitType, "LA-" + side) << c.what;
        }
    }
}

TEST(HeightKind, UndulationIsAddedToOrthometricHeightsOnly) {
    kz::Document doc;
    EXPECT_EQ(kz::undulationToAdd(doc), 0);
    doc.meta["GEOIDE:NMEDIO"] = "-5.200000";
    // A stored undulation does not settle the kind of height. While that is Unknown, the
    // undulation is added just as for orthometric heights.
    EXPECT_EQ(kz::drawingHeightKind(doc), kz::HeightKind::Unknown);
    EXPECT_DOUBLE_EQ(kz::undulationToAdd(doc), -5.2);
    // Ellipsoidal heights get nothing added although the undulation is still stored, and setting
    // the kind back to Orthometric brings the -5.2 back.
    kz::setDrawingHeightKind(doc, kz::HeightKind::Ellipsoidal);
    EXPECT_EQ(kz::undulationToAdd(doc), 0);
    kz::setDrawingHeightKind(doc, kz::HeightKind::Orthometric);
    EXPECT_DOUBLE_EQ(kz::undulationToAdd(doc), -5.2);
    // Text that is not a number counts as an undulation of zero.
    doc.meta["GEOIDE:NMEDIO"] = "abc";
    EXPECT_EQ(kz::meanUndulation(doc), 0);
}
