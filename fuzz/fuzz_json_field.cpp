// A service's answer, as any server may send it: its string fields looked up under every key the
// base maps read, and the same bytes served as a tile, a Google session and Bing metadata. Each
// must end as a tile or a failure with its text, never a crash.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/host/host.h"
#include "core/imagery/base_map_engine.h"
#include "core/imagery/tiles/json_field.h"

namespace {

struct AnswerHost : kz::Host {
    std::string answer;
    bool httpGet(const std::string&, const std::vector<std::string>&, std::string& response, std::string&,
                 int& status) override {
        status = 200;
        response += answer;
        return true;
    }
    bool httpPost(const std::string&, const std::vector<std::string>&, const std::string&, std::string& response,
                  std::string&) override {
        response += answer;
        return true;
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    for (const char* key : {"session", "message", "imageUrl", "imageUrlSubdomains", ""}) {
        const std::string value = kz::jsonStringField(bytes, key);
        if (value.size() > bytes.size()) __builtin_trap();
    }
    AnswerHost host;
    host.answer = bytes;
    kz::BaseMapEngineOptions options;
    options.workers = 0;
    kz::BaseMapEngine engine(&host, "", options);
    engine.setKeys("g", "b", "a", "https://127.0.0.1/{z}/{x}/{y}.png");
    for (int source : {1, 4, 7, 9}) {
        kz::Raster image;
        std::string error;
        bool permanent = false;
        const bool ok = engine.fetchTile(source, 3, 1, 2, image, error, permanent);
        if (ok && (image.width != 256 || image.height != 256 || image.pixels.size() != 65536)) __builtin_trap();
        if (!ok && error.empty()) __builtin_trap();
    }
    return 0;
}
