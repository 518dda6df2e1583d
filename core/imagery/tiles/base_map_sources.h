#pragma once
#include <cstdint>
#include <string>

namespace kz {

// The ten base-map sources, by index: 0 none, 1 OpenStreetMap, 2 Esri imagery, 3 Esri topographic,
// 4-6 Google satellite, hybrid and road map, 7 Bing aerial, 8 Azure Maps imagery, 9 the user's own
// XYZ/TMS template. Every per-source decision is taken from one table; an index outside 0..9
// reads as 0 except for its maximum zoom, which is 19.
inline constexpr int32_t kBaseMapSourceCount = 10;

std::string baseMapSourceName(int32_t source);
std::string baseMapAttribution(int32_t source);
int32_t baseMapMaxZoom(int32_t source);
bool baseMapNeedsKey(int32_t source); // 4..8; the Google sources share one key
bool baseMapCacheable(int32_t source);
// The disk-cache folder of a source (source 9 names its folder by the template's hash, see
// customCacheFolder); empty for 0.
std::string baseMapCacheFolder(int32_t source);
// The keyword of the command line ("NENHUM", "OSM", ... "URL"); empty outside 0..9.
std::string baseMapKeyword(int32_t source);
// The terms of use the dialog shows for a source.
std::string baseMapTerms(int32_t source);
// "custom_" + the low 32 bits of the template's hash in 8 lower-case hex digits.
std::string customCacheFolder(uint64_t urlHash);
// The hash that names an own template's cache: over the 8 little-endian bytes of its length and
// then its bytes, h = (h ^ byte) * 1099511628211 from 1469598103934665603.
uint64_t tileUrlHash(const std::string& url);

// The folders deleting the disk cache removes ("custom" too, and every custom_XXXXXXXX).
inline constexpr const char* kBaseMapCacheFolders[] = {"osm",   "esri_img", "esri_topo", "g_sat", "g_hyb",
                                                       "g_map", "bing",     "azure",     "custom"};

// Where the services live. One table, so that a test can point every service at a local server.
struct BaseMapServers {
    std::string osm = "https://tile.openstreetmap.org";
    std::string esri = "https://server.arcgisonline.com";
    std::string google = "https://tile.googleapis.com";
    std::string bing = "https://dev.virtualearth.net";
    std::string azure = "https://atlas.microsoft.com";
};

// The consoles the key hints of the dialog name.
inline constexpr const char* kGoogleConsoleHost = "console.cloud.google.com";
inline constexpr const char* kAzurePortalHost = "portal.azure.com";

} // namespace kz
