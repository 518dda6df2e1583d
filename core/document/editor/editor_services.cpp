/*
 * Creates the base map engine on first request and lets a poll report, once, that its change count
 * has moved.
 */
#include "core/document/editor/editor.h"

#include "core/host/host.h"
#include "core/imagery/base_map_engine.h"

namespace kz {

bool Editor::pollBaseMap() {
    if (!baseMaps.engine) return false;
    uint64_t seen = baseMaps.engine->changeCount();
    if (seen == baseMaps.seenChanges) return false;
    baseMaps.seenChanges = seen;
    return true;
}

BaseMapEngine* Editor::baseMapEngine() {
    if (!baseMaps.engine) {
        const std::string config = host ? host->configPath() : std::string();
        std::string folder;
        if (!config.empty()) {
            const size_t slash = config.find_last_of("/\\");
            // "/a/b.cfg" gives "/a/mapas"; a bare "b.cfg" gives "./mapas".
            folder = (slash == std::string::npos ? std::string(".") : config.substr(0, slash)) + "/mapas";
        }
        baseMaps.engine = BaseMapEngine::create(host, folder);
        // Starting from the current count keeps the next poll from reporting earlier changes.
        baseMaps.seenChanges = baseMaps.engine->changeCount();
    }
    // Passed on each call, so keys changed later reach an engine already made.
    baseMaps.engine->setKeys(bmGoogleKey, bmBingKey, bmAzureKey, bmUrl);
    return baseMaps.engine.get();
}

} // namespace kz
