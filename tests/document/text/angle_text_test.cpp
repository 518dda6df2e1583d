// The one rule of angle texts: a text is an angle in full or none. Each notation (a lone number,
// degrees-minutes-seconds typed with their marks, or parted as files part them) against the
// damage a field may hold: a letter inside, an exponent, "nan", blanks.
#include "core/document/text/angle_text.h"

#include <gtest/gtest.h>

#include <string>

#include "core/document/text/typed_values.h"

namespace {

constexpr double kRefused = 1e300;
constexpr double kDeg = 3.141592653589793 / 180.0;

struct Case {
    const char* text;
    double lone, packed, typed, parted; // degrees read by each notation, kRefused when refused
};

double readAs(const std::string& text, bool packed, kz::AngleParts parts) {
    kz::AngleNotation n;
    n.packed = packed;
    n.parts = parts;
    double v = kRefused;
    return kz::angleDegrees(text, n, v) ? v : kRefused;
}

TEST(AngleText, EveryNotationReadsAllOfTheTextOrNothing) {
    constexpr double R = kRefused;
    const Case cases[] = {
        // text            lone     packed          typed   parted
        {"12.5", 12.5, 12 + 50 / 60.0, 12.5, 12.5},
        {"-12,5", -12.5, -(12 + 50 / 60.0), -12.5, -12.5},
        {"1e2", 100, R, 100, 100}, // an exponent is a number's, never a packed angle's
        {"'90'", 90, 90, 90, 90},
        {"12d30'", R, R, 12.5, 12.5},
        {"12°30'45\"", R, R, 12 + 30 / 60.0 + 45 / 3600.0, 12 + 30 / 60.0 + 45 / 3600.0},
        {"12 30 45", R, R, R, 12 + 30 / 60.0 + 45 / 3600.0},
        {"12:30", R, R, R, 12.5},
        {"23 graus 30 min", R, R, 23.5, 23.5},
        {"30'", R, R, 0.5, 0.5},
        {"90°", R, R, 90, 90}, // instruments write no marks
        // damaged
        {"15O.1143", R, R, R, R},
        {"1.1a", R, R, R, R},
        {"1e9d", R, R, R, R},
        {"10d1e9'", R, R, R, R},
        {"nan", R, R, R, R},
        {"inf", R, R, R, R},
        {"nan 30 00", R, R, R, R},
        {"12 30 45 99", R, R, R, R},
        {"90 x", R, R, R, R},
        {"12.5 30", R, R, R, R}, // decimals only in the last number
        {"12d30'x", R, R, R, R},
        {"12dd", R, R, R, R},
        {"12:30:", R, R, R, R},
        {"12 -30", R, R, R, R}, // a minus of its own inside the angle
        {"12: 30", R, R, R, R},
        {"12-30-45", R, R, R, 12 + 30 / 60.0 + 45 / 3600.0},
        {"d30", R, R, R, R},
        {"12 60", R, R, R, R},
        {"--12", R, R, R, R},
        {"", R, R, R, R},
        {"  ", R, R, R, R},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const double got[] = {readAs(c.text, false, kz::AngleParts::None), readAs(c.text, true, kz::AngleParts::None),
                              readAs(c.text, false, kz::AngleParts::Marks), readAs(c.text, false, kz::AngleParts::Any)};
        const double want[] = {c.lone, c.packed, c.typed, c.parted};
        for (int k = 0; k < 4; ++k) {
            if (want[k] == R) {
                EXPECT_EQ(got[k], R) << "notation " << k;
            } else {
                EXPECT_NEAR(got[k], want[k], 1e-12) << "notation " << k;
            }
        }
    }
}

// What a person types at a prompt is read by the same rule (ROTACIONAR, polar input, ANGTOF).
TEST(AngleText, TypedAnglesAreReadWhole) {
    for (const char* refused : {"15O.1143", "1.1a", "1e9d", "nan", "12d30x", "xd", "12d 30' 4 5\""}) {
        double r = -1;
        EXPECT_FALSE(kz::parseTypedAngle(refused, r)) << refused;
        EXPECT_EQ(r, -1) << refused;
    }
    double r = 0;
    ASSERT_TRUE(kz::parseTypedAngle("12d 30' 45\"", r));
    EXPECT_NEAR(r, (12 + 30 / 60.0 + 45 / 3600.0) * kDeg, 1e-15);
}

TEST(AngleText, LatitudesAndLongitudesAreReadWhole) {
    const struct {
        const char* text;
        bool longitude;
        bool ok;
        double degrees;
    } cases[] = {
        {"23 30 00 S", false, true, -23.5},
        {"nan 30 00 S", false, false, 0},
        {"1.1a", false, false, 0},
        {"1.1 a", false, false, 0},
        {"23 3O 00 S", false, false, 0},
        {"23 30 00 00 S", false, false, 0},
        {"1e9", false, false, 0},
        {"1e1", false, true, 10},
        {"46 30 W", true, true, -46.5},
        {"46 30 WW", true, false, 0},
        {"46x30 W", true, false, 0},
        {"-46,5 O", true, true, -46.5},
        {"S 23 30", false, true, -23.5},
        {"S nan", false, false, 0},
        // A mark at the end is the angle's: 30 seconds were read as 30 degrees once the field's
        // quotes were trimmed, the seconds' mark with them (3,300 km).
        {"30\"", false, true, 30 / 3600.0},
        {"30\" S", false, true, -30 / 3600.0},
        {"0 0 30\"", false, true, 30 / 3600.0},
        {"45'30\"", false, true, 45.5 / 60},
        {"23\xC2\xB0"
         "30'00\"",
         false, true, 23.5},
        // A quoted field still reads.
        {"\"-23.5\"", false, true, -23.5},
        {"'-46.5'", true, true, -46.5},
        {"  -23.5  ", false, true, -23.5},
        // At the edges: the poles and the antimeridian, a minus zero.
        {"90", false, true, 90},
        {"-90 S", false, true, -90},
        {"90.0000001", false, false, 0},
        {"180", true, true, 180},
        {"-180", true, true, -180},
        {"180 0 0.1", true, false, 0},
        {"-0", false, true, 0},
    };
    for (const auto& c : cases) {
        double v = 7;
        EXPECT_EQ(kz::parseLatLon(c.text, c.longitude, v), c.ok) << c.text;
        EXPECT_NEAR(v, c.ok ? c.degrees : 7, 1e-12) << c.text;
    }
}

} // namespace
