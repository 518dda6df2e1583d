#include "core/host/file_sync.h"

#include "core/host/process_state.h"

namespace kz {

void setFileSync(FileSync sync) { processState().fileSync.store(sync); }

std::error_code syncFile(const std::string& file) {
    if (FileSync sync = processState().fileSync.load()) return sync(file);
    return {};
}

} // namespace kz
