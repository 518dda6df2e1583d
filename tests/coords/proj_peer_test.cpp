// Coordinates checked against PROJ's cs2cs, an independent geodesy library, for a table of points
// across Brazil: zones 18 to 25 in both hemispheres, near the zone edges, the three Brazilian
// datums, the national projections. Native build only: under Wine the Linux tool is not reachable.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/coords/crs_def.h"
#include "core/coords/transverse_mercator.h"
#include "core/coords/utm_grs80.h"

#ifdef _WIN32

TEST(ProjPeer, CheckedInTheNativeBuild) { GTEST_SKIP() << "cs2cs is not reachable under Wine"; }

#else

#include <unistd.h>

namespace {

struct Geo {
    double lat, lon;
};

bool haveCs2cs() { return std::system("command -v cs2cs >/dev/null 2>&1") == 0; }

// The pairs (x y) through cs2cs with fixed definitions; input goes through a scratch file, so
// no value reaches the command line.
std::vector<std::pair<double, double>> cs2cs(const std::string& from, const std::string& to,
                                             const std::vector<std::pair<double, double>>& in) {
    const std::string path = "proj_peer_" + std::to_string(getpid()) + ".txt";
    {
        std::ofstream f(path);
        f.precision(17);
        for (const auto& [x, y] : in) f << x << ' ' << y << " 0\n";
    }
    const std::string cmd = "cs2cs -f %.12f " + from + " +to " + to + " < " + path;
    std::vector<std::pair<double, double>> out;
    if (FILE* p = popen(cmd.c_str(), "r")) {
        char line[512];
        while (std::fgets(line, sizeof line, p)) {
            std::istringstream s(line);
            double x = 0, y = 0;
            if (s >> x >> y) out.emplace_back(x, y);
        }
        pclose(p);
    }
    std::remove(path.c_str());
    return out;
}

const char* const kGeoSirgas = "+proj=longlat +ellps=GRS80 +towgs84=0,0,0 +no_defs";

// Definition of a datum for cs2cs: the same ellipsoids and IBGE translations.
std::string datumProj(int datum) {
    switch (datum) {
    case 1: return "+ellps=aust_SA +towgs84=-67.35,3.88,-38.22";
    case 2: return "+ellps=intl +towgs84=-206.05,168.28,-3.82";
    case 3: return "+ellps=WGS84 +towgs84=0,0,0";
    default: return "+ellps=GRS80 +towgs84=0,0,0";
    }
}

// Points of a zone: central meridian and both edges, several latitudes of the hemisphere.
std::vector<Geo> zonePoints(int zone, bool south) {
    const double cm = 6.0 * zone - 183;
    std::vector<Geo> pts;
    for (double lat : south ? std::vector<double>{-33.5, -23.0, -12.0, -3.0, -0.2} : std::vector<double>{0.2, 2.5, 5.1})
        for (double dl : {-2.95, -1.0, 0.0, 1.7, 2.95}) pts.push_back({lat, cm + dl});
    return pts;
}

} // namespace

class ProjPeer : public ::testing::Test {
protected:
    void SetUp() override {
        if (!haveCs2cs()) GTEST_SKIP() << "cs2cs (proj-bin) not installed";
    }
};

TEST_F(ProjPeer, UtmOnEveryDatumAcrossBrazil) {
    struct Zone {
        int zone;
        bool south;
    };
    std::vector<Zone> zones;
    for (int z = 18; z <= 25; ++z) zones.push_back({z, true});
    for (int z = 18; z <= 22; ++z) zones.push_back({z, false});
    for (int datum = 0; datum < 4; ++datum)
        for (const Zone& zn : zones) {
            const std::vector<Geo> pts = zonePoints(zn.zone, zn.south);
            std::vector<std::pair<double, double>> in;
            for (const Geo& g : pts) in.emplace_back(g.lon, g.lat);
            const std::string utm = "+proj=utm +zone=" + std::to_string(zn.zone) + (zn.south ? " +south " : " ") +
                datumProj(datum) + " +no_defs";
            const auto ref = cs2cs(kGeoSirgas, utm, in);
            ASSERT_EQ(ref.size(), pts.size());
            kz::CrsDef c;
            c.datum = datum;
            c.zone = zn.zone;
            c.south = zn.south;
            c.centralMeridian = 6.0 * zn.zone - 183;
            c.falseNorthing = zn.south ? 10000000 : 0;
            // PROJ's own inverse of its grid coordinates: a datum change at height 0 both ways is
            // not exactly reciprocal, so the way back is compared with the way back.
            const auto back = cs2cs(utm, kGeoSirgas, ref);
            ASSERT_EQ(back.size(), pts.size());
            for (size_t i = 0; i < pts.size(); ++i) {
                double e = 0, n = 0;
                ASSERT_TRUE(c.geoToGrid(pts[i].lat, pts[i].lon, e, n));
                EXPECT_NEAR(e, ref[i].first, 1e-3) << "datum " << datum << " zone " << zn.zone << " point " << i;
                EXPECT_NEAR(n, ref[i].second, 1e-3) << "datum " << datum << " zone " << zn.zone << " point " << i;
                double lat = 0, lon = 0;
                ASSERT_TRUE(c.gridToGeo(ref[i].first, ref[i].second, lat, lon));
                EXPECT_NEAR(lat, back[i].second, 1e-9) << "datum " << datum << " zone " << zn.zone;
                EXPECT_NEAR(lon, back[i].first, 1e-9) << "datum " << datum << " zone " << zn.zone;
            }
        }
}

TEST_F(ProjPeer, DatumShiftsOfSad69AndCorregoAlegre) {
    std::vector<std::pair<double, double>> in;
    for (double lat : {-30.0, -23.0, -15.8, -3.1, 1.5})
        for (double lon : {-67.0, -55.0, -47.9, -38.5}) in.emplace_back(lon, lat);
    for (int datum : {1, 2}) {
        const auto ref = cs2cs("+proj=longlat " + datumProj(datum) + " +no_defs", kGeoSirgas, in);
        ASSERT_EQ(ref.size(), in.size());
        for (size_t i = 0; i < in.size(); ++i) {
            double lat = in[i].second, lon = in[i].first, h = 0;
            kz::changeDatum(datum, 0, lat, lon, h);
            EXPECT_NEAR(lon, ref[i].first, 1e-9) << datum << " " << i;
            EXPECT_NEAR(lat, ref[i].second, 1e-9) << datum << " " << i;
        }
    }
}

TEST_F(ProjPeer, OlderGrs80SeriesWithinAMillimetre) {
    for (int zone : {18, 22, 23, 25}) {
        const std::vector<Geo> pts = zonePoints(zone, true);
        std::vector<std::pair<double, double>> in;
        for (const Geo& g : pts) in.emplace_back(g.lon, g.lat);
        const auto ref =
            cs2cs(kGeoSirgas, "+proj=utm +south +ellps=GRS80 +towgs84=0,0,0 +zone=" + std::to_string(zone), in);
        ASSERT_EQ(ref.size(), pts.size());
        for (size_t i = 0; i < pts.size(); ++i) {
            double e = 0, n = 0;
            kz::geoToUtm(pts[i].lat, pts[i].lon, zone, true, e, n);
            EXPECT_NEAR(e, ref[i].first, 1e-3) << zone << " " << i;
            EXPECT_NEAR(n, ref[i].second, 1e-3) << zone << " " << i;
        }
    }
}

TEST_F(ProjPeer, NationalProjections) {
    struct Case {
        int epsg;
        const char* proj;
    } cases[] = {
        {5880, "+proj=poly +lat_0=0 +lon_0=-54 +x_0=5000000 +y_0=10000000 +ellps=GRS80 +towgs84=0,0,0"},
        {5641, "+proj=merc +lon_0=-43 +lat_ts=-2 +x_0=5000000 +y_0=10000000 +ellps=GRS80 +towgs84=0,0,0"},
        {102033, "+proj=aea +lat_0=-32 +lon_0=-60 +lat_1=-5 +lat_2=-42 +x_0=0 +y_0=0 +ellps=GRS80 +towgs84=0,0,0"},
    };
    std::vector<std::pair<double, double>> in;
    for (double lat : {-32.0, -23.5, -15.79, -8.0, 0.0, 4.5})
        for (double lon : {-72.0, -60.0, -47.88, -35.0}) in.emplace_back(lon, lat);
    for (const Case& k : cases) {
        kz::CrsDef c;
        ASSERT_TRUE(kz::crsFromEpsg(k.epsg, c));
        const auto ref = cs2cs(kGeoSirgas, k.proj, in);
        ASSERT_EQ(ref.size(), in.size());
        for (size_t i = 0; i < in.size(); ++i) {
            double e = 0, n = 0;
            ASSERT_TRUE(c.geoToGrid(in[i].second, in[i].first, e, n));
            EXPECT_NEAR(e, ref[i].first, 1e-3) << k.epsg << " " << i;
            EXPECT_NEAR(n, ref[i].second, 1e-3) << k.epsg << " " << i;
        }
    }
    // The Albers preset of IBGE.
    kz::CrsDef ibge;
    ibge.kind = 6;
    ibge.setDefaults(-47, -15);
    const auto ref = cs2cs(kGeoSirgas,
                           "+proj=aea +lat_0=-12 +lon_0=-54 +lat_1=-2 +lat_2=-22 +x_0=5000000 +y_0=10000000 "
                           "+ellps=GRS80 +towgs84=0,0,0",
                           in);
    ASSERT_EQ(ref.size(), in.size());
    for (size_t i = 0; i < in.size(); ++i) {
        double e = 0, n = 0;
        ASSERT_TRUE(ibge.geoToGrid(in[i].second, in[i].first, e, n));
        EXPECT_NEAR(e, ref[i].first, 1e-3) << i;
        EXPECT_NEAR(n, ref[i].second, 1e-3) << i;
    }
}

#endif
