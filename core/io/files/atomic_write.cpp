#include "core/io/files/atomic_write.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <fstream>
#include <system_error>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

#include "core/host/file_sync.h"
#include "core/host/process_ids.h"
#include "core/host/process_state.h"
#include "core/io/files/write_failure.h"

namespace kz {

std::string temporaryPathFor(const std::string& path) {
    return path + "." + std::to_string(currentProcessId()) + "-" + std::to_string(temporaryNumber()) + ".tmp";
}

namespace {

// Creates the file only when nothing stands under its name; the descriptor is closed again, the
// file staying as the writer's own.
std::error_code createExclusively(const std::filesystem::path& file) {
#ifdef _WIN32
    // The C runtime opens with CREATE_NEW for _O_EXCL.
    const int fd = ::_wopen(file.c_str(), _O_CREAT | _O_EXCL | _O_WRONLY | _O_BINARY, _S_IREAD | _S_IWRITE);
    if (fd < 0) return {errno, std::generic_category()};
    ::_close(fd);
#else
    int fd = -1;
    do fd = ::open(file.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0666);
    while (fd < 0 && errno == EINTR);
    if (fd < 0) return {errno, std::generic_category()};
    ::close(fd);
#endif
    return {};
}

} // namespace

bool createTemporaryFor(const std::string& path, std::string& tempName, std::error_code& why) {
    // A name taken is another writer's (or a leftover): a fresh number almost never meets one
    // again, and a bounded number of tries keeps a folder full of them from holding the save.
    constexpr int kTries = 16;
    tempName.clear();
    why = std::make_error_code(std::errc::file_exists);
    for (int attempt = 0; attempt < kTries; ++attempt) {
        const std::string name = temporaryPathFor(path);
        std::filesystem::path file;
        if (!pathFromUtf8(name, file)) {
            why = std::make_error_code(std::errc::invalid_argument);
            return false;
        }
        why = createExclusively(file);
        if (!why) {
            tempName = name;
            return true;
        }
        if (why != std::errc::file_exists) return false;
    }
    return false;
}

bool parseTemporaryName(std::string_view fileName, std::string& targetName, int64_t& processId) {
    // <target> "." <digits> "-" <digits> ".tmp", read from the end
    constexpr std::string_view kEnd = ".tmp";
    if (fileName.size() < kEnd.size() || fileName.substr(fileName.size() - kEnd.size()) != kEnd) return false;
    size_t at = fileName.size() - kEnd.size();
    auto digitsBefore = [&](size_t end) {
        size_t begin = end;
        while (begin > 0 && fileName[begin - 1] >= '0' && fileName[begin - 1] <= '9') --begin;
        return begin;
    };
    const size_t numberStart = digitsBefore(at);
    if (numberStart == at || numberStart == 0 || fileName[numberStart - 1] != '-') return false;
    const size_t idEnd = numberStart - 1, idStart = digitsBefore(idEnd);
    if (idStart == idEnd || idEnd - idStart > 18 || idStart < 2 || fileName[idStart - 1] != '.') return false;
    int64_t id = 0;
    for (size_t i = idStart; i < idEnd; ++i) id = id * 10 + (fileName[i] - '0');
    targetName = std::string(fileName.substr(0, idStart - 1));
    processId = id;
    return true;
}

namespace {

constexpr size_t kChunk = size_t(1) << 20;

// The test seam: how many bytes of this write may still go out; -1 without a fault.
int64_t faultLimit() { return processState().saveFaultAfterBytes; }

// The system's error behind the file stream operation that just failed: errno is all a stream
// leaves of it.
std::error_code streamError() { return errno ? std::error_code(errno, std::generic_category()) : std::error_code(); }

// A file system that cannot force its bytes to the disk on request has nothing to force.
bool syncUnsupported(const std::error_code& ec) {
    return ec == std::errc::function_not_supported || ec == std::errc::operation_not_supported ||
        ec == std::errc::invalid_argument;
}

// Writes the temporary through body, forces it onto the disk and renames it over the target.
// body answers false when the write must stop at once, leaving everything as it is (the test
// seam's killed process).
bool replaceThroughTemporary(const std::string& path, std::string& error,
                             const std::function<bool(std::ofstream&)>& body) {
    error = "nao foi possivel gravar " + path;
    std::filesystem::path target, temp;
    if (path.empty() || !pathFromUtf8(path, target)) return false;
    std::error_code ec, why;
    std::string tempName;
    if (!createTemporaryFor(path, tempName, why) || !pathFromUtf8(tempName, temp)) {
        error = writeFailureText(path, why);
        return false;
    }
    auto fail = [&](const std::error_code& reason) {
        std::error_code ignored;
        std::filesystem::remove(temp, ignored);
        error = writeFailureText(path, reason);
        // The temporary gone while its folder stands: another save took it meanwhile.
        const std::filesystem::path folder = target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
        if (reason == std::errc::no_such_file_or_directory && std::filesystem::is_directory(folder, ignored))
            error = "nao foi possivel gravar " + path + " (" + kSaveReplacedMeanwhile + ")";
        return false;
    };
    {
        errno = 0;
        // The temporary is this write's own since its exclusive creation; it is empty.
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out) {
            error = writeFailureText(path, streamError());
            return false;
        }
        try {
            errno = 0;
            if (!body(out)) return false;
        } catch (...) {
            out.close();
            std::filesystem::remove(temp, ec);
            throw;
        }
        if (!out) why = streamError(); // a write was refused
        errno = 0;
        out.flush();
        if (!why && out.fail()) why = streamError();
        errno = 0;
        out.close();
        if (!why && out.fail()) why = streamError();
        if (out.fail()) return fail(why);
    }
    why = syncFile(tempName);
    if (why && !syncUnsupported(why)) return fail(why);
    std::filesystem::rename(temp, target, ec);
    if (ec) return fail(ec);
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
                errno = ENOSPC;
            }
            if (!out) break;
        }
        if (done != bytes.size()) out.setstate(std::ios::failbit);
        return true;
    });
}

namespace {

// The test seam for a body that streams its bytes: they reach the file up to the limit, where
// the disk fills up (every later byte is refused) or the process dies (likewise, and the save
// stops there, leaving its temporary as a killed process would).
class FaultingBuffer : public std::streambuf {
public:
    FaultingBuffer(std::ofstream& file, int64_t limit) : file_(file), left_(limit) {}
    bool reachedLimit() const { return reached_; }

protected:
    std::streamsize xsputn(const char* s, std::streamsize n) override {
        if (reached_) return 0;
        const std::streamsize take = std::streamsize(std::min<int64_t>(int64_t(n), left_));
        file_.write(s, take);
        left_ -= int64_t(take);
        if (take < n) {
            file_.flush();
            reached_ = true;
        }
        return take;
    }
    int_type overflow(int_type c) override {
        if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
        const char ch = traits_type::to_char_type(c);
        return xsputn(&ch, 1) == 1 ? c : traits_type::eof();
    }

private:
    std::ofstream& file_;
    int64_t left_;
    bool reached_ = false;
};

} // namespace

bool writeFileAtomically(const std::string& path, const std::function<void(std::ostream&)>& body, std::string& error) {
    return replaceThroughTemporary(path, error, [&body](std::ofstream& out) {
        const int64_t limit = faultLimit();
        if (limit < 0) {
            body(out);
            return true;
        }
        FaultingBuffer faulting(out, limit);
        std::ostream limited(&faulting);
        body(limited);
        if (!faulting.reachedLimit()) return true;
        if (processState().saveFaultMode == 1) return false; // the process "died": nothing more runs
        out.setstate(std::ios::badbit);                      // the disk filled up
        errno = ENOSPC;
        return true;
    });
}

std::string backupPathFor(const std::string& path) { return path + ".bak"; }

bool makeBackupCopy(const std::string& path) {
    std::filesystem::path source;
    std::error_code ec;
    if (path.empty() || !pathFromUtf8(path, source) || !std::filesystem::is_regular_file(source, ec)) return false;
    std::ifstream in;
    if (!openForReading(path, in)) return false;
    // Streamed into a temporary of the copy's own, like any save, so two copies made at once
    // never write into one file; the save-fault seam is for the drawing's own bytes only.
    std::string error;
    return replaceThroughTemporary(backupPathFor(path), error, [&in](std::ofstream& out) {
        char chunk[65536];
        while (in.read(chunk, sizeof chunk) || in.gcount() > 0) {
            out.write(chunk, in.gcount());
            if (!out) break;
        }
        if (in.bad()) out.setstate(std::ios::failbit);
        return true;
    });
}

size_t removeStaleTemporaries(const std::string& path) {
    std::filesystem::path target;
    if (path.empty() || !pathFromUtf8(path, target) || !target.has_filename()) return 0;
    std::filesystem::path folder = target.parent_path();
    if (folder.empty()) folder = ".";
    std::string name;
    try {
        name = utf8FromPath(target.filename());
    } catch (const std::exception&) {
        return 0;
    }
    const std::string backupName = backupPathFor(name);
    const auto now = std::filesystem::file_time_type::clock::now();
    size_t removed = 0;
    std::error_code ec;
    std::filesystem::directory_iterator it(folder, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        std::string file;
        try {
            file = utf8FromPath(it->path().filename());
        } catch (const std::exception&) {
            continue; // a name the platform cannot give as UTF-8 is none of ours
        }
        std::string of;
        int64_t owner = 0; // 0: the fixed name older versions used, whose writer cannot be told
        const bool legacy = file == name + ".tmp" || file == backupName + ".tmp";
        if (!legacy && !(parseTemporaryName(file, of, owner) && (of == name || of == backupName))) continue;
        if (owner != 0 && processRunning(owner)) continue;
        // A save in progress keeps writing its temporary; one the disk has not seen change for a
        // while is left over even when its id may belong to another machine's process.
        std::error_code fileEc;
        if (!it->is_regular_file(fileEc) || fileEc) continue;
        const auto written = std::filesystem::last_write_time(it->path(), fileEc);
        if (fileEc || now - written < kStaleTemporaryAge) continue;
        if (std::filesystem::remove(it->path(), fileEc) && !fileEc) ++removed;
    }
    return removed;
}

namespace {

std::string sizeText(size_t bytes) {
    if (bytes >= (size_t(1) << 20)) return std::to_string(bytes >> 20) + " MB";
    return std::to_string(bytes) + " bytes";
}

bool tooLarge(const std::string& path, size_t maxBytes, std::string& bytes, std::string& error) {
    bytes.clear();
    bytes.shrink_to_fit();
    error = path + ": arquivo grande demais (limite de " + sizeText(maxBytes) + ")";
    return false;
}

} // namespace

bool readWholeFile(const std::string& path, std::string& bytes, std::string& error, size_t maxBytes) {
    error = "nao foi possivel abrir " + path;
    bytes.clear();
    std::ifstream in;
    if (!openForReading(path, in)) return false;
    // The size told by seeking makes the one allocation; a file without one (a pipe) or one
    // that grows while it is read goes on in chunks, never past maxBytes.
    size_t expected = 0;
    in.seekg(0, std::ios::end);
    const std::streamoff told = in.tellg();
    in.clear();
    in.seekg(0, std::ios::beg);
    if (told > 0) {
        if (uint64_t(told) > uint64_t(maxBytes)) return tooLarge(path, maxBytes, bytes, error);
        expected = size_t(told);
    }
    try {
        bytes.resize(expected);
        in.read(bytes.data(), std::streamsize(expected));
        bytes.resize(size_t(in.gcount() > 0 ? in.gcount() : 0));
        if (bytes.size() == expected) {
            char chunk[65536];
            while (in.read(chunk, sizeof chunk) || in.gcount() > 0) {
                if (bytes.size() + size_t(in.gcount()) > maxBytes) return tooLarge(path, maxBytes, bytes, error);
                bytes.append(chunk, size_t(in.gcount()));
            }
        }
    } catch (const std::bad_alloc&) {
        bytes.clear();
        bytes.shrink_to_fit();
        error = "memoria insuficiente para ler " + path;
        return false;
    }
    if (in.bad()) {
        bytes.clear();
        return false;
    }
    error.clear();
    return true;
}

} // namespace kz
