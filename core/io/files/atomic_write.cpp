#include "core/io/files/atomic_write.h"

#include <algorithm>
#include <fstream>
#include <system_error>

#include "core/host/process_state.h"

namespace kz {

namespace {

constexpr size_t kChunk = size_t(1) << 20;

// The test seam: how many bytes of this write may still go out; -1 without a fault.
int64_t faultLimit() { return processState().saveFaultAfterBytes; }

// Writes the temporary through body and renames it over the target. body answers false when the
// write must stop at once, leaving everything as it is (the test seam's killed process).
bool replaceThroughTemporary(const std::string& path, std::string& error,
                             const std::function<bool(std::ofstream&)>& body) {
    error = "nao foi possivel gravar " + path;
    std::filesystem::path target, temp;
    if (path.empty() || !pathFromUtf8(path, target) || !pathFromUtf8(path + ".tmp", temp)) return false;
    std::error_code ec;
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out) return false;
        try {
            if (!body(out)) return false;
        } catch (...) {
            out.close();
            std::filesystem::remove(temp, ec);
            throw;
        }
        out.flush();
        out.close();
        if (out.fail()) {
            std::filesystem::remove(temp, ec);
            return false;
        }
    }
    std::filesystem::rename(temp, target, ec);
    if (ec) {
        std::filesystem::remove(temp, ec);
        return false;
    }
    error.clear();
    return true;
}

} // namespace

bool writeFileAtomically(const std::string& path, std::string_view bytes, std::string& error) {
    return replaceThroughTemporary(path, error, [bytes](std::ofstream& out) {
        const int64_t limit = faultLimit();
        size_t done = 0;
        while (done < bytes.size()) {
            size_t n = std::min(kChunk, bytes.size() - done);
            bool fault = false;
            if (limit >= 0 && int64_t(done + n) > limit) {
                n = size_t(std::max<int64_t>(0, limit - int64_t(done)));
                fault = true;
            }
            out.write(bytes.data() + done, std::streamsize(n));
            done += n;
            if (fault) {
                out.flush();
                if (processState().saveFaultMode == 1) return false; // the process "died": nothing more runs
                out.setstate(std::ios::badbit);                      // the disk filled up
            }
            if (!out) break;
        }
        if (done != bytes.size()) out.setstate(std::ios::failbit);
        return true;
    });
}

bool writeFileAtomically(const std::string& path, const std::function<void(std::ostream&)>& body, std::string& error) {
    return replaceThroughTemporary(path, error, [&body](std::ofstream& out) {
        body(out);
        return true;
    });
}

std::string backupPathFor(const std::string& path) { return path + ".bak"; }

bool makeBackupCopy(const std::string& path) {
    std::filesystem::path source, backup, temp;
    const std::string backupName = backupPathFor(path);
    if (path.empty() || !pathFromUtf8(path, source) || !pathFromUtf8(backupName, backup) ||
        !pathFromUtf8(backupName + ".tmp", temp))
        return false;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(source, ec)) return false;
    if (!std::filesystem::copy_file(source, temp, std::filesystem::copy_options::overwrite_existing, ec) || ec) {
        std::filesystem::remove(temp, ec);
        return false;
    }
    std::filesystem::rename(temp, backup, ec);
    if (ec) {
        std::filesystem::remove(temp, ec);
        return false;
    }
    return true;
}

bool readWholeFile(const std::string& path, std::string& bytes, std::string& error, size_t maxBytes) {
    error = "nao foi possivel abrir " + path;
    bytes.clear();
    std::ifstream in;
    if (!openForReading(path, in)) return false;
    char chunk[65536];
    while (in.read(chunk, sizeof chunk) || in.gcount() > 0) {
        if (bytes.size() + size_t(in.gcount()) > maxBytes) {
            bytes.clear();
            return false;
        }
        bytes.append(chunk, size_t(in.gcount()));
    }
    if (in.bad()) {
        bytes.clear();
        return false;
    }
    error.clear();
    return true;
}

} // namespace kz
