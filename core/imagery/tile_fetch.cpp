// One tile, from the disk cache or from its service: the request URL of each source, the Google
// session and Bing metadata that some of them need first, and the tile brought to 256 x 256.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "core/host/clock.h"
#include "core/host/host.h"
#include "core/imagery/base_map_engine.h"
#include "core/imagery/raster/decode_image.h"
#include "core/imagery/tiles/json_field.h"

namespace kz {

namespace {

// Milliseconds during which fetchTile answers from memory after a refused Google session or Bing
// metadata request, instead of asking the service again for each tile.
constexpr double kRefusedPauseMs = 30000;
// A tile is small; a server sending more is answering something else.
constexpr int64_t kTilePixelCap = 4096 * 4096;

// Indexed by s - 4, like googleSession_: source 4 posts the first body, source 6 the last.
const char* const kGoogleSessionBodies[3] = {
    R"({"mapType":"satellite","language":"pt-BR","region":"BR"})",
    R"({"mapType":"satellite","language":"pt-BR","region":"BR","layerTypes":["layerRoadmap"]})",
    R"({"mapType":"roadmap","language":"pt-BR","region":"BR"})",
};

// Nearest-neighbour to 256 x 256: output (i, j) = source (i * h / 256, j * w / 256).
void toTileSize(Raster& r) {
    // Expects pixels to hold width * height entries, which decodeTile checks first. Since i and j
    // stop at 255, the source index stays below the image size: with a width of 512, column 255
    // reads 255 * 512 / 256 = 510; with 128, it reads 127.
    if (r.width == 256 && r.height == 256) return;
    std::vector<uint32_t> out(256 * 256);
    for (int i = 0; i < 256; ++i) {
        const size_t row = size_t(int64_t(i) * r.height / 256) * size_t(r.width);
        for (int j = 0; j < 256; ++j) out[size_t(i) * 256 + size_t(j)] = r.pixels[row + size_t(int64_t(j) * r.width / 256)];
    }
    r.width = r.height = 256;
    r.pixels = std::move(out);
}

// Works on a local raster, so `image` changes only on success. `error` may be null, as it is when
// a cached file is tried.
bool decodeTile(const std::string& bytes, Raster& image, std::string* error) {
    Raster r;
    if (!decodeImage(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), r, error, kTilePixelCap))
        return false;
    if (r.width <= 0 || r.height <= 0 || r.pixels.size() != size_t(r.width) * size_t(r.height)) {
        if (error) *error = "imagem invalida (tamanho)";
        return false;
    }
    toTileSize(r);
    image = std::move(r);
    return true;
}

// The subdomains listed after "imageUrlSubdomains": every quoted string between its "[" and "]".
std::vector<std::string> bingSubdomains(const std::string& reply) {
    // A plain text scan, not a JSON parse. A missing key or bracket gives an empty list, for which
    // fetchTile falls back to "t0".
    std::vector<std::string> list;
    const size_t key = reply.find("\"imageUrlSubdomains\"");
    if (key == std::string::npos) return list;
    const size_t open = reply.find('[', key);
    if (open == std::string::npos) return list;
    const size_t close = reply.find(']', open);
    if (close == std::string::npos) return list;
    size_t at = open + 1;
    // The cap of 64 bounds the list whatever the reply holds. For ["t0","t1"] the quotes pair up
    // as a and b, and the search resumes after b, so the closing quote is not taken for an opening
    // one.
    while (list.size() < 64) {
        const size_t a = reply.find('"', at);
        if (a == std::string::npos || a >= close) break;
        const size_t b = reply.find('"', a + 1);
        if (b == std::string::npos || b >= close) break;
        list.push_back(reply.substr(a + 1, b - a - 1));
        at = b + 1;
    }
    return list;
}

// Tiles are only asked of https servers (http only on this machine): a template from an answer
// could otherwise send the next requests anywhere.
bool secureOrLocal(const std::string& url) {
    if (url.rfind("https://", 0) == 0) return true;
    // The ":" or "/" after the host is part of the match, so a longer host name that merely begins
    // with localhost is refused.
    for (const char* local : {"http://127.0.0.1:", "http://127.0.0.1/", "http://localhost:", "http://localhost/"})
        if (url.rfind(local, 0) == 0) return true;
    return false;
}

} // namespace

// Tries the cache, then builds the URL for source s, downloads, decodes and stores. On false,
// `error` holds the message, and `permanent` is true only when the service answered 404 or 204 for
// this tile; other failures leave it false.
bool BaseMapEngine::fetchTile(int s, int z, int x, int y, Raster& image, std::string& error, bool& permanent) {
    permanent = false;
    std::string cachePath;
    // An empty cachePath means no cache for this tile, both for the read below and for the store
    // at the end.
    if (baseMapCacheable(s) && disk_.enabled()) {
        std::string folder = baseMapCacheFolder(s);
        // The folder of source 9 comes from the hash of its URL, read under the mutex because it
        // is shared with other threads.
        if (s == 9) {
            std::lock_guard<std::mutex> session(sessionMutex_);
            folder = customCacheFolder(ownUrlHash_);
        }
        cachePath = disk_.pathOf(folder, z, x, y);
    }
    std::string bytes;
    // A cached file that does not decode is not an error: the tile is downloaded and stored again
    // at the same path.
    if (!cachePath.empty() && disk_.readFresh(cachePath, bytes) && decodeTile(bytes, image, nullptr)) return true;

    std::string url;
    switch (s) {
    case 1: url = fillTileUrl(servers_.osm + "/{z}/{x}/{y}.png", z, x, y); break;
    case 2: url = fillTileUrl(servers_.esri + "/ArcGIS/rest/services/World_Imagery/MapServer/tile/{z}/{y}/{x}", z, x, y); break;
    case 3: url = fillTileUrl(servers_.esri + "/ArcGIS/rest/services/World_Topo_Map/MapServer/tile/{z}/{y}/{x}", z, x, y); break;
    case 4:
    case 5:
    case 6: {
        // Held until the case block ends, so the token and key are read together, while the tile
        // download further down runs without the lock.
        std::unique_lock<std::mutex> session(sessionMutex_);
        if (googleKey_.empty()) {
            error = "falta a chave da Google Map Tiles API (MAPAFUNDO)";
            return false;
        }
        // A reference into the member array, so the assignment below keeps the session for later
        // tiles.
        std::string& token = googleSession_[s - 4];
        if (token.empty()) {
            // One refusal time serves all three Google sources. After a refusal at 100000 ms, a
            // source without a token fails at once until 130000 ms, while one that has its token
            // goes on.
            if (steadyMs() - googleRefusedMs_ < kRefusedPauseMs) {
                error = "sessao Google recusada (chave ou API Map Tiles nao ativada)";
                return false;
            }
            // Under the session mutex: parallel fetches wait for this one session.
            std::string reply, hostError;
            bool ok = false;
            if (enterHost()) {
                ok = host_->httpPost(servers_.google + "/v1/createSession?key=" + googleKey_,
                                     {"Content-Type: application/json"}, kGoogleSessionBodies[s - 4], reply, hostError);
                leaveHost();
            } else {
                hostError = host_ ? "mapa parado" : "sem acesso a rede";
            }
            const std::string made = ok ? jsonStringField(reply, "session") : std::string();
            // A successful reply with no "session" field counts as a refusal too. The service's
            // own message is preferred to the host's.
            if (made.empty()) {
                googleRefusedMs_ = steadyMs();
                const std::string message = jsonStringField(reply, "message");
                error = "sessao Google recusada: " + (message.empty() ? hostError : message);
                // The mutex is released before masked is called, here and in the Bing case.
                session.unlock();
                error = masked(error);
                return false;
            }
            token = made;
        }
        url = servers_.google + "/v1/2dtiles/" + std::to_string(z) + "/" + std::to_string(x) + "/" +
            std::to_string(y) + "?session=" + token + "&key=" + googleKey_;
        break;
    }
    case 7: {
        std::unique_lock<std::mutex> session(sessionMutex_);
        if (bingKey_.empty()) {
            error = "falta a chave Bing Maps (contas gratuitas foram encerradas; Enterprise ate 30/06/2028)";
            return false;
        }
        // The metadata is asked for once; later tiles reuse the stored template and subdomains.
        if (bingTemplate_.empty()) {
            if (steadyMs() - bingRefusedMs_ < kRefusedPauseMs) {
                error = "chave Bing recusada";
                return false;
            }
            std::string reply, hostError;
            int status = 0;
            bool ok = false;
            if (enterHost()) {
                ok = host_->httpGet(servers_.bing + "/REST/v1/Imagery/Metadata/Aerial?output=json&uriScheme=https&key=" +
                                        bingKey_,
                                    {}, reply, hostError, status);
                leaveHost();
            } else {
                hostError = host_ ? "mapa parado" : "sem acesso a rede";
            }
            std::string tmpl = ok ? jsonStringField(reply, "imageUrl") : std::string();
            // A refused address is treated like a missing one, so it also starts the pause.
            if (!tmpl.empty() && !secureOrLocal(tmpl)) {
                tmpl.clear();
                hostError = "endereco de imagem sem https";
            }
            if (tmpl.empty()) {
                bingRefusedMs_ = steadyMs();
                error = "chave Bing recusada" + (hostError.empty() ? std::string() : ": " + hostError);
                session.unlock();
                error = masked(error);
                return false;
            }
            // The culture is the same for every tile, so it is filled in before storing; quadkey
            // and subdomain are filled per tile in a copy.
            replaceAll(tmpl, "{culture}", "pt-BR");
            bingTemplate_ = tmpl;
            bingSubdomains_ = bingSubdomains(reply);
        }
        url = bingTemplate_;
        replaceAll(url, "{quadkey}", tileQuadkey(x, y, z));
        // Spreads neighbouring tiles over the servers while a given tile keeps the same one: x =
        // 5, y = 6 with four subdomains gives 11 % 4 = 3. The sum is widened so it cannot overflow
        // an int.
        const std::string sub = bingSubdomains_.empty()
            ? std::string("t0")
            : bingSubdomains_[size_t((static_cast<long long>(x) + y) % static_cast<long long>(bingSubdomains_.size()))];
        replaceAll(url, "{subdomain}", sub);
        break;
    }
    case 8: {
        std::string key;
        {
            std::lock_guard<std::mutex> session(sessionMutex_);
            key = azureKey_;
        }
        if (key.empty()) {
            error = "falta a chave do Azure Maps (MAPAFUNDO)";
            return false;
        }
        // The key is appended after the placeholders are filled, so its text is not searched for
        // them.
        url = fillTileUrl(servers_.azure + "/map/tile?api-version=2024-04-01&tilesetId=microsoft.imagery&zoom={z}&x={x}&y={y}"
                                           "&tileSize=256&subscription-key=",
                          z, x, y) +
            key;
        break;
    }
    case 9: {
        std::string tmpl;
        {
            std::lock_guard<std::mutex> session(sessionMutex_);
            tmpl = ownUrl_;
        }
        // An empty ownUrl_ fails this test as well.
        if (tmpl.find("{z}") == std::string::npos && tmpl.find("{q}") == std::string::npos &&
            tmpl.find("{quadkey}") == std::string::npos) {
            error = "URL propria sem {z}/{x}/{y} ou {q}";
            return false;
        }
        url = fillTileUrl(tmpl, z, x, y);
        break;
    }
    default: error = "sem fonte"; return false;
    }

    // Checked only after the cache, so stored tiles are still served without a host.
    if (!host_) {
        error = "sem acesso a rede";
        return false;
    }
    std::string body;
    int status = 0;
    bool got = false;
    if (enterHost()) {
        got = host_->httpGet(url, {}, body, error, status);
        leaveHost();
    } else {
        error = "mapa parado";
    }
    if (!got) {
        error = masked(error); // before a refused session's token is forgotten
        // Tested before the session case, since a missing tile says nothing about the token.
        if (status == 404 || status == 204) {
            permanent = true;
            error = "sem imagem neste nivel";
        } else if ((status == 401 || status == 403) && s >= 4 && s <= 6) {
            // This tile still fails, but the next one finds the token empty and asks for a new
            // session.
            std::lock_guard<std::mutex> session(sessionMutex_);
            googleSession_[s - 4].clear();
        }
        return false;
    }
    // A 204 can also arrive as a successful request; it has no body to decode.
    if (status == 204) {
        permanent = true;
        error = "sem imagem neste nivel";
        return false;
    }
    std::string decodeError;
    if (!decodeTile(body, image, &decodeError)) {
        error = decodeError;
        return false;
    }
    // Stores the bytes as received, only once they have decoded, so an error page sent as a tile
    // is not cached. Reading them back goes through decodeTile and its resizing again.
    if (!cachePath.empty()) disk_.store(cachePath, body);
    return true;
}

} // namespace kz
