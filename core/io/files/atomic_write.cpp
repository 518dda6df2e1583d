#include "core/io/files/atomic_write.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <system_error>
#include <thread>
#include <utility>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

#include "core/host/allocation_guard.h"
#include "core/host/file_sync.h"
#include "core/host/process_ids.h"
#include "core/host/process_state.h"
#include "core/io/files/write_failure.h"

namespace kz {

namespace {

// The longest file name the systems take: 255 bytes on the file systems of Linux, 255 UTF-16
// units on those of Windows (which a UTF-8 name of 255 bytes never passes).
constexpr size_t kLongestFileName = 255;
// The most a temporary adds to its stem: "." a process id of up to 10 digits "-" a number of up
// to 20 digits ".tmp".
constexpr size_t kTemporaryEnding = 36;

// Where the file name begins in a UTF-8 path.
size_t fileNameStart(std::string_view path) {
    const size_t slash = path.find_last_of("/\\");
    return slash == std::string_view::npos ? 0 : slash + 1;
}

} // namespace

std::string temporaryStem(std::string_view fileName) {
    if (fileName.size() + kTemporaryEnding <= kLongestFileName) return std::string(fileName);
    // FNV-1a of the whole name: two long names that share their first bytes keep temporaries of
    // their own, and the cleanup of each finds its own.
    uint32_t hash = 2166136261u;
    for (const char c : fileName) hash = (hash ^ uint8_t(c)) * 16777619u;
    size_t cut = kLongestFileName - kTemporaryEnding - 9;
    while (cut > 0 && (uint8_t(fileName[cut]) & 0xC0) == 0x80) --cut; // never inside a character
    char mark[10];
    std::snprintf(mark, sizeof mark, "~%08x", unsigned(hash));
    return std::string(fileName.substr(0, cut)) + mark;
}

std::string temporaryPathFor(const std::string& path) {
    const size_t at = fileNameStart(path);
    return path.substr(0, at) + temporaryStem(std::string_view(path).substr(at)) + "." +
        std::to_string(currentProcessId()) + "-" + std::to_string(temporaryNumber()) + ".tmp";
}

namespace {

// A descriptor of the C runtime (POSIX open, or _wopen on Windows).
using Descriptor = int;

// Creates the file only when nothing stands under its name and opens it for writing: the
// file is the writer's own from then on.
std::error_code createExclusively(const std::filesystem::path& file, Descriptor& fd) {
#ifdef _WIN32
    // The C runtime opens with CREATE_NEW for _O_EXCL.
    fd = ::_wopen(file.c_str(), _O_CREAT | _O_EXCL | _O_WRONLY | _O_BINARY, _S_IREAD | _S_IWRITE);
#else
    do fd = ::open(file.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0666);
    while (fd < 0 && errno == EINTR);
#endif
    if (fd < 0) return {errno, std::generic_category()};
    return {};
}

std::error_code closeDescriptor(Descriptor fd) {
#ifdef _WIN32
    if (::_close(fd) != 0) return {errno, std::generic_category()};
#else
    // A close interrupted by a signal has released the descriptor all the same (Linux).
    if (::close(fd) != 0 && errno != EINTR) return {errno, std::generic_category()};
#endif
    return {};
}

// Creates a new temporary for a write of path and opens it; tempName and fd name it, or false
// with the system's reason when none could be made.
bool openTemporaryFor(const std::string& path, std::string& tempName, Descriptor& fd, std::error_code& why) {
    // A name taken is another writer's (or a leftover): a fresh number almost never meets one
    // again, and a bounded number of tries keeps a folder full of them from holding the save.
    constexpr int kTries = 16;
    tempName.clear();
    fd = -1;
    why = std::make_error_code(std::errc::file_exists);
    for (int attempt = 0; attempt < kTries; ++attempt) {
        const std::string name = temporaryPathFor(path);
        std::filesystem::path file;
        if (!pathFromUtf8(name, file)) {
            why = std::make_error_code(std::errc::invalid_argument);
            return false;
        }
        why = createExclusively(file, fd);
        if (!why) {
            tempName = name;
            return true;
        }
        if (why != std::errc::file_exists) return false;
    }
    return false;
}

} // namespace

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

std::filesystem::path folderOf(const std::filesystem::path& target) {
    return target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
}

// The bytes of one temporary, straight to its descriptor: the reason of a refused write is the
// system's answer to that very write, kept until the end (a C++ file stream leaves only errno,
// which later calls change: under Windows a full disk came out as "invalid argument"). Holds the
// save-fault test seam too: past its limit the disk is full (mode 0), or the process "dies" and
// nothing more is written (mode 1).
class TemporaryBuffer : public std::streambuf {
public:
    TemporaryBuffer(Descriptor fd, std::filesystem::path folder, bool faultSeam)
        : fd_(fd), folder_(std::move(folder)), buffer_(new char[kBuffer]) {
        if (faultSeam) {
            limit_ = processState().saveFaultAfterBytes;
            dies_ = processState().saveFaultMode == 1;
        }
        setp(buffer_.get(), buffer_.get() + kBuffer);
    }
    TemporaryBuffer(const TemporaryBuffer&) = delete;
    TemporaryBuffer& operator=(const TemporaryBuffer&) = delete;
    ~TemporaryBuffer() override {
        if (fd_ >= 0) closeDescriptor(fd_);
    }

    // The first reason a write was refused; none while every byte went out.
    const std::error_code& error() const { return error_; }
    // The test seam's process died: the write stops where it is, its temporary left behind.
    bool died() const { return died_; }
    // Writes what is held and closes the descriptor; the first failure is error().
    void finish() {
        drain();
        const Descriptor fd = fd_;
        fd_ = -1;
        const std::error_code closed = closeDescriptor(fd);
        if (!error_ && !died_) error_ = closed;
    }
    // Closes the descriptor without writing what is held (an exception left the body).
    void abandon() {
        if (fd_ >= 0) closeDescriptor(fd_);
        fd_ = -1;
    }

protected:
    int_type overflow(int_type c) override {
        if (!drain()) return traits_type::eof();
        if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
        *pptr() = traits_type::to_char_type(c);
        pbump(1);
        return c;
    }
    std::streamsize xsputn(const char* s, std::streamsize n) override {
        if (n <= 0) return 0;
        if (size_t(n) < size_t(epptr() - pptr())) {
            std::memcpy(pptr(), s, size_t(n));
            pbump(int(n));
            return n;
        }
        if (!drain() || !put(s, size_t(n))) return 0;
        return n;
    }
    int sync() override { return drain() ? 0 : -1; }

private:
    static constexpr size_t kBuffer = size_t(1) << 16;

    bool drain() {
        const size_t held = size_t(pptr() - pbase());
        setp(buffer_.get(), buffer_.get() + kBuffer);
        return put(buffer_.get(), held);
    }

    bool put(const char* data, size_t n) {
        if (error_ || died_ || fd_ < 0) return false;
        bool full = false;
        if (limit_ >= 0 && int64_t(n) > limit_ - written_) {
            n = size_t(std::max<int64_t>(0, limit_ - written_));
            full = true;
        }
        while (n > 0) {
            const unsigned piece = unsigned(std::min(n, kChunk));
#ifdef _WIN32
            const int done = ::_write(fd_, data, piece);
#else
            const ssize_t done = ::write(fd_, data, piece);
            if (done < 0 && errno == EINTR) continue;
#endif
            if (done <= 0) {
                error_ = done < 0 && errno ? std::error_code(errno, std::generic_category())
                                           : std::make_error_code(std::errc::no_space_on_device);
                if (noRoomFor(piece)) error_ = std::make_error_code(std::errc::no_space_on_device);
                return false;
            }
            data += done;
            n -= size_t(done);
            written_ += int64_t(done);
        }
        if (!full) return true;
        if (dies_) died_ = true;
        else error_ = std::make_error_code(std::errc::no_space_on_device);
        return false;
    }

    // Whether the folder's disk has less room than a refused write wanted. Windows' C runtime
    // may answer a write the disk could take only in part with "invalid argument" (Wine's does,
    // the bytes that fitted written): the disk itself tells.
    bool noRoomFor([[maybe_unused]] size_t bytes) const {
#ifdef _WIN32
        // With its closing separator: without it Wine answers for the drive the folder is on.
        std::error_code ec;
        const std::filesystem::space_info room = std::filesystem::space(folder_ / "", ec);
        if (ec) return false;
        // The C++ runtime gives a count of 0 as "unknown" (all bits set): with the capacity
        // known, that is a disk with no room left.
        constexpr std::uintmax_t kUnknown = std::uintmax_t(-1);
        if (room.available == kUnknown) return room.capacity != kUnknown;
        return room.available < bytes;
#else
        return false; // the system's own answer says so (ENOSPC)
#endif
    }

    Descriptor fd_;
    std::filesystem::path folder_;
    std::unique_ptr<char[]> buffer_;
    std::error_code error_;
    int64_t written_ = 0, limit_ = -1;
    bool dies_ = false, died_ = false;
};

// A file system that cannot force its bytes to the disk on request has nothing to force.
bool syncUnsupported(const std::error_code& ec) {
    return ec == std::errc::function_not_supported || ec == std::errc::operation_not_supported ||
        ec == std::errc::invalid_argument;
}

// Whether a part of the path is longer than kLongestFileName, in the units the system counts
// (bytes on Linux, UTF-16 units on Windows): no file system of either takes such a name, whatever
// a call that tries it answers (Wine's rename answers "input/output error"). Only the names the
// system looks up count: Windows takes out "." and a folder name that a ".." undoes before it
// looks a file up (save in a path marked "\\?\", which it takes as it is); Linux looks up each.
bool partLongerThanTheSystemTakes(const std::filesystem::path& file) {
#ifdef _WIN32
    const bool asItIs = file.native().rfind(L"\\\\?\\", 0) == 0;
    const std::filesystem::path looked = asItIs ? file : file.lexically_normal();
#else
    const std::filesystem::path& looked = file;
#endif
    for (const std::filesystem::path& part : looked)
        if (part.native().size() > kLongestFileName) return true;
    return false;
}

// Whether the system would refuse the name for its length: a part longer than it takes, or on
// Windows a whole path of MAX_PATH (260) units, which its file functions refuse with "path not
// found" for a folder that is there (where long paths are not enabled).
bool nameTooLongForTheSystem(const std::filesystem::path& file) {
    if (partLongerThanTheSystemTakes(file)) return true;
#ifdef _WIN32
    std::error_code ec;
    const std::filesystem::path whole = std::filesystem::absolute(file, ec);
    return !ec && whole.native().size() >= 260;
#else
    return false;
#endif
}

// The system's reason for a refused name, as it is: a name longer than the system takes, in a
// folder that is there, refused as one "not found" or "invalid" (what Windows and Wine answer
// for it), is refused for its length.
std::error_code lengthReason(const std::filesystem::path& file, const std::error_code& why) {
    std::error_code ignored;
    const bool nameRefused = why == std::errc::no_such_file_or_directory || why == std::errc::filename_too_long ||
        why == std::errc::invalid_argument ||
        (why.category() == std::system_category() && (why.value() == 2 || why.value() == 3 || why.value() == 123 ||
                                                         why.value() == 206));
    if (nameRefused && std::filesystem::is_directory(folderOf(file), ignored) && nameTooLongForTheSystem(file))
        return std::make_error_code(std::errc::filename_too_long);
    return why;
}

// The text of a failed write of path for the reason: a temporary gone before its rename while
// its folder stands was removed by someone else, and the target was never touched.
std::string failureText(const std::string& path, const std::filesystem::path& target, const std::error_code& reason) {
    std::error_code ignored;
    const std::error_code why = lengthReason(target, reason);
    if (why == std::errc::no_such_file_or_directory && std::filesystem::is_directory(folderOf(target), ignored))
        return "nao foi possivel gravar " + path + " (" + kTemporaryRemovedMeanwhile + ")";
    return writeFailureText(path, why);
}

// Whether the test seam holds the file under this name open (processState().heldOpenForTest),
// by the file's identity, so that any of its names is held.
bool heldBySeam(const std::filesystem::path& name) {
    const std::string& held = processState().heldOpenForTest;
    if (held.empty()) return false;
    std::filesystem::path file;
    std::error_code ec;
    return pathFromUtf8(held, file) && std::filesystem::equivalent(file, name, ec) && !ec;
}

// The renames and removals of a set's switch, through which the test seam holds a file as another
// program holding it open does on Windows: "in use", the names as they were.
void renameName(const std::filesystem::path& from, const std::filesystem::path& to, std::error_code& ec) {
    if (heldBySeam(from) || heldBySeam(to)) {
        ec = std::make_error_code(std::errc::device_or_resource_busy);
        return;
    }
    std::filesystem::rename(from, to, ec);
}

void removeName(const std::filesystem::path& name, std::error_code& ec) {
    if (heldBySeam(name)) {
        ec = std::make_error_code(std::errc::device_or_resource_busy);
        return;
    }
    std::filesystem::remove(name, ec);
}

// Why the file under this name cannot be replaced, found before anything is done to it: on
// Windows another program holding it open without letting it be deleted (the rename over it
// would fail, and a second name made of it could not be removed while it is held) or its
// read-only mark; the test seam's file likewise. No error where it can be.
std::error_code cannotBeReplaced(const std::filesystem::path& target) {
    if (heldBySeam(target)) return std::make_error_code(std::errc::device_or_resource_busy);
#ifdef _WIN32
    const DWORD attributes = GetFileAttributesW(target.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY))
        return std::error_code(ERROR_ACCESS_DENIED, std::system_category());
    const HANDLE probe = CreateFileW(target.c_str(), DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                     nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (probe == INVALID_HANDLE_VALUE) {
        const DWORD why = GetLastError();
        if (why == ERROR_SHARING_VIOLATION || why == ERROR_LOCK_VIOLATION)
            return std::error_code(int(why), std::system_category());
        return {};
    }
    CloseHandle(probe);
#endif
    return {};
}

// The file name of a path, for a message.
std::string nameOf(const std::filesystem::path& p) {
    try {
        return utf8FromPath(p.filename());
    } catch (const std::exception&) {
        return "?";
    }
}

// One file of a write: its target, its temporary while written.
struct Staged {
    std::string path;
    std::filesystem::path target, temp;
    std::string tempName;
};

void removeTemporary(Staged& s) {
    std::error_code ignored;
    if (!s.tempName.empty()) std::filesystem::remove(s.temp, ignored);
    s.tempName.clear();
}

// Writes the temporary of s through body and forces it onto the disk. False with the error,
// the temporary removed, unless the test seam's process died (its temporary stays, as a killed
// process leaves it). An exception from body removes the temporary and goes on to the caller.
bool writeTemporary(Staged& s, const std::function<void(std::ostream&)>& body, bool faultSeam, bool& died,
                    std::string& error) {
    died = false;
    error = "nao foi possivel gravar " + s.path;
    if (s.path.empty() || !pathFromUtf8(s.path, s.target)) return false;
    std::error_code why;
    if (partLongerThanTheSystemTakes(s.target)) {
        // Said before anything is written: the length is measured, not read from what a refusal
        // of it happens to answer.
        error = writeFailureText(s.path, std::make_error_code(std::errc::filename_too_long));
        return false;
    }
    Descriptor fd = -1;
    if (!openTemporaryFor(s.path, s.tempName, fd, why) || !pathFromUtf8(s.tempName, s.temp)) {
        if (fd >= 0) closeDescriptor(fd);
        std::filesystem::path temp;
        if (pathFromUtf8(temporaryPathFor(s.path), temp)) why = lengthReason(temp, why);
        error = writeFailureText(s.path, why);
        return false;
    }
    {
        TemporaryBuffer buffer(fd, folderOf(s.target), faultSeam);
        std::ostream out(&buffer);
        try {
            body(out);
        } catch (...) {
            buffer.abandon();
            removeTemporary(s);
            throw;
        }
        buffer.finish();
        if (buffer.died()) {
            died = true;
            return false;
        }
        why = buffer.error();
        // A body that could not make its bytes (a source that failed to read) says so on the stream.
        if (!why && out.fail()) why = std::make_error_code(std::errc::io_error);
    }
    if (!why) {
        why = syncFile(s.tempName);
        if (syncUnsupported(why)) why.clear();
    }
    if (why) {
        removeTemporary(s);
        error = failureText(s.path, s.target, why);
        return false;
    }
    error.clear();
    return true;
}

// Forces the folder of s's target, where its new name stands, onto the disk.
bool syncFolderOf(const Staged& s, std::string& error) {
    std::string folder;
    try {
        folder = utf8FromPath(folderOf(s.target));
    } catch (const std::exception&) {
        return true; // a folder the platform cannot name has nothing the core could force
    }
    const std::error_code ec = syncFolder(folder);
    if (ec && !syncUnsupported(ec) && ec != std::errc::permission_denied) {
        error = writeFailureText(s.path, ec);
        return false;
    }
    return true;
}

// Renames the whole temporary over its target, then forces the folder's new name onto the disk.
bool renameOverTarget(Staged& s, std::string& error) {
    std::error_code ec;
    renameName(s.temp, s.target, ec);
    if (ec) {
        removeTemporary(s);
        error = failureText(s.path, s.target, ec);
        return false;
    }
    s.tempName.clear();
    return syncFolderOf(s, error);
}

bool replaceThroughTemporary(const std::string& path, std::string& error,
                             const std::function<void(std::ostream&)>& body, bool faultSeam) {
    Staged s{path, {}, {}, {}};
    bool died = false;
    if (!writeTemporary(s, body, faultSeam, died, error)) return false;
    if (!renameOverTarget(s, error)) return false;
    error.clear();
    return true;
}

void writeInChunks(std::ostream& out, std::string_view bytes) {
    for (size_t done = 0; done < bytes.size() && out;) {
        const size_t n = std::min(kChunk, bytes.size() - done);
        out.write(bytes.data() + done, std::streamsize(n));
        done += n;
    }
}

// The renames of a set, held so that two writers of one set (two exports of a shapefile, on one
// machine or two over a network folder) never leave a mix of both: each file is whole either way,
// but a .shx of one beside the .shp of the other is a broken set. The lock is a file beside the
// set's first name in order (the same whichever order a writer lists the files in), made
// exclusively; it is held only while the temporaries, already whole, are renamed.
// What a lock of a set holds, so that a file of the user's under its name (a note beside the
// set, a folder) is never taken for a lock left behind and removed. An empty one is a writer's
// between making it and writing this.
constexpr std::string_view kSetLockMark = "lock of a set of files being saved\n";

// Whether the name holds one of these locks (or one being made), never anything else.
bool isSetLock(const std::filesystem::path& file) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(std::filesystem::symlink_status(file, ec)) || ec) return false;
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    std::string held(kSetLockMark.size() + 1, '\0');
    in.read(held.data(), std::streamsize(held.size()));
    held.resize(size_t(in.gcount()));
    return held.empty() || held == kSetLockMark;
}

class SetLock {
public:
    explicit SetLock(const std::vector<Staged>& staged) {
        const auto first = std::min_element(staged.begin(), staged.end(),
                                            [](const Staged& a, const Staged& b) { return a.path < b.path; });
        if (first == staged.end() || !pathFromUtf8(first->path + ".lock", file_)) return;
        // A lock left by a writer that died stands unchanged: one the disk has not seen change
        // for kStaleTemporaryAge, or one this writer has watched unchanged for kTakeOver by its
        // own clock (another machine's may differ), is taken over. Whatever else stands under the
        // name, or a lock that cannot be taken over, holds no save: the renames go on without it,
        // as in a folder that refuses one, and never later than kGiveUp.
        constexpr auto kTakeOver = std::chrono::seconds(10);
        constexpr auto kGiveUp = std::chrono::seconds(30);
        constexpr auto kPoll = std::chrono::milliseconds(5);
        std::filesystem::file_time_type seen{};
        const auto start = std::chrono::steady_clock::now();
        auto seenSince = start;
        for (;;) {
            Descriptor fd = -1;
            const std::error_code why = createExclusively(file_, fd);
            if (!why) {
                writeMark(fd);
                closeDescriptor(fd);
                held_ = true;
                return;
            }
            if (why != std::errc::file_exists) return;
            std::error_code ec;
            const auto written = std::filesystem::last_write_time(file_, ec);
            const auto now = std::chrono::steady_clock::now();
            if (now - start >= kGiveUp) return;
            if (ec) { // released meanwhile, or a name the folder cannot tell of
                if (std::filesystem::exists(std::filesystem::symlink_status(file_, ec)) || ec) return;
                continue;
            }
            if (!isSetLock(file_)) return;
            if (written != seen) {
                seen = written;
                seenSince = now;
            }
            if (std::filesystem::file_time_type::clock::now() - written >= kStaleTemporaryAge ||
                now - seenSince >= kTakeOver) {
                if (!std::filesystem::remove(file_, ec) && ec) return;
                seenSince = now;
                continue;
            }
            std::this_thread::sleep_for(kPoll);
        }
    }
    SetLock(const SetLock&) = delete;
    SetLock& operator=(const SetLock&) = delete;
    ~SetLock() {
        std::error_code ignored;
        if (held_) std::filesystem::remove(file_, ignored);
    }

private:
    static void writeMark(Descriptor fd) {
#ifdef _WIN32
        (void)::_write(fd, kSetLockMark.data(), unsigned(kSetLockMark.size()));
#else
        (void)!::write(fd, kSetLockMark.data(), kSetLockMark.size());
#endif
    }

    std::filesystem::path file_;
    bool held_ = false;
};

// After member i's rename was refused in a set's switch: its own old file is put back under its
// name (moved aside) or its second name removed (linked), then those of the members switched
// before it (putBack); returns what became of the old set, as it stands: "; N arquivo(s)
// anterior(es) do conjunto ficaram como estavam", or "; M dos arquivos anteriores do conjunto não
// voltaram ao seu nome: X (a cópia anterior ficou em Y), ..." (those copies are the old files
// themselves, left where they are), and "; o segundo nome Y do arquivo anterior X ficou na pasta
// (...)" for a second name that could not be removed.
template <class PutBack> std::string switchRefused(const std::vector<Staged>& staged,
                                                   std::vector<std::filesystem::path>& kept,
                                                   const std::vector<bool>& moved, size_t i, PutBack&& putBack) {
    std::error_code back;
    if (moved[i]) renameName(kept[i], staged[i].target, back);
    else if (!kept[i].empty()) removeName(kept[i], back);
    std::string said, leftName;
    if (!back) kept[i].clear();
    else if (!moved[i]) leftName = nameOf(kept[i]);
    putBack(i);
    std::vector<std::string> notBack;
    for (size_t j = 0; j <= i; ++j)
        if (!kept[j].empty() && (j < i || moved[i]))
            notBack.push_back(nameOf(staged[j].target) + " (a cópia anterior ficou em " + nameOf(kept[j]) + ")");
    if (notBack.empty()) {
        size_t old = 0;
        for (const Staged& t : staged) {
            std::error_code ignored;
            if (std::filesystem::is_regular_file(std::filesystem::symlink_status(t.target, ignored))) ++old;
        }
        said = "; " + std::to_string(old) + " arquivo(s) anterior(es) do conjunto ficaram como estavam";
    } else {
        said =
            "; " + std::to_string(notBack.size()) + " dos arquivos anteriores do conjunto não voltaram ao seu nome: ";
        for (size_t k = 0; k < notBack.size(); ++k) said += (k ? ", " : "") + notBack[k];
    }
    if (!leftName.empty())
        said += "; o segundo nome " + leftName + " do arquivo anterior " + nameOf(staged[i].target) +
            " ficou na pasta (o arquivo está em uso por outro programa)";
    // Whatever did not go back is an old file itself (or the second name of one in use): kept.
    for (std::filesystem::path& k : kept) k.clear();
    return said;
}

} // namespace

bool writeFileAtomically(const std::string& path, std::string_view bytes, std::string& error) {
    return replaceThroughTemporary(
        path, error, [bytes](std::ostream& out) { writeInChunks(out, bytes); }, true);
}

bool writeFileAtomically(const std::string& path, const std::function<void(std::ostream&)>& body, std::string& error) {
    return replaceThroughTemporary(path, error, body, true);
}

bool writeFilesAtomically(const std::vector<FileBytes>& files, std::string& error) {
    std::vector<Staged> staged;
    staged.reserve(files.size());
    const auto removeAll = [&staged] {
        for (Staged& s : staged) removeTemporary(s);
    };
    for (const FileBytes& f : files) {
        staged.push_back({f.path, {}, {}, {}});
        bool died = false;
        const std::string_view bytes = f.bytes;
        bool written = false;
        try {
            written = writeTemporary(
                staged.back(), [bytes](std::ostream& out) { writeInChunks(out, bytes); }, true, died, error);
        } catch (...) {
            removeAll();
            throw;
        }
        if (died) return false;
        if (!written) {
            removeAll();
            return false;
        }
    }
    const SetLock lock(staged);
    // Each old file is kept under a temporary's name (a second link to it where the disk makes
    // one, so that its name never stands empty; else the file itself moved there) until every new
    // one is in place: a rename refused halfway (a file another program holds open) puts back the
    // old files of those already switched, and the set stays the old one whole.
    std::vector<std::filesystem::path> kept(staged.size());
    std::vector<bool> moved(staged.size(), false);
    const auto putBack = [&](size_t upTo) {
        bool whole = true;
        for (size_t j = upTo; j-- > 0;) {
            std::error_code ec;
            if (!kept[j].empty()) renameName(kept[j], staged[j].target, ec);
            else removeName(staged[j].target, ec); // none stood there before
            if (ec) whole = false;
            else kept[j].clear();
        }
        return whole;
    };
    const auto dropKept = [&] {
        std::error_code ignored;
        for (std::filesystem::path& k : kept)
            if (!k.empty()) removeName(k, ignored);
    };
    for (size_t i = 0; i < staged.size(); ++i) {
        Staged& s = staged[i];
        std::error_code ec;
        // Only a file is kept aside: anything else under the name (a folder) refuses the rename.
        const bool file = std::filesystem::is_regular_file(std::filesystem::symlink_status(s.target, ec));
        ec.clear(); // a name nothing stands under is no failure
        // A file that cannot be replaced refuses the set before a second name is made of it,
        // which the program holding it would keep from being removed.
        if (file) ec = cannotBeReplaced(s.target);
        if (file && !ec) {
            std::filesystem::path aside;
            if (pathFromUtf8(temporaryPathFor(s.path), aside)) {
                std::filesystem::create_hard_link(s.target, aside, ec);
                if (ec) {
                    renameName(s.target, aside, ec);
                    moved[i] = !ec;
                }
                if (!ec) kept[i] = aside;
            }
        }
        if (!ec) renameName(s.temp, s.target, ec);
        if (ec) {
            error = failureText(s.path, s.target, ec) + switchRefused(staged, kept, moved, i, putBack);
            removeAll();
            return false;
        }
        s.tempName.clear();
    }
    dropKept();
    for (Staged& s : staged)
        if (!syncFolderOf(s, error)) return false;
    error.clear();
    return true;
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
    return replaceThroughTemporary(
        backupPathFor(path), error,
        [&in](std::ostream& out) {
            char chunk[65536];
            while (out && (in.read(chunk, sizeof chunk) || in.gcount() > 0)) out.write(chunk, in.gcount());
            if (in.bad()) out.setstate(std::ios::badbit);
        },
        false);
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
    const std::string stem = temporaryStem(name), backupStem = temporaryStem(backupName);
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
        if (!legacy && !(parseTemporaryName(file, of, owner) && (of == stem || of == backupStem))) continue;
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

namespace {

bool readWholeFileUnguarded(const std::string& path, std::string& bytes, std::string& error, size_t maxBytes) {
    error = "nao foi possivel abrir " + path;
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
        throw;
    }
    if (in.bad()) {
        bytes.clear();
        return false;
    }
    error.clear();
    return true;
}

} // namespace

bool readWholeFile(const std::string& path, std::string& bytes, std::string& error, size_t maxBytes) {
    bytes.clear();
    // Opening the file takes memory too (its buffer, the texts said of it): running out anywhere
    // is said the one way, the message's room taken before.
    bool read = false;
    if (withinMemory(
            error, [] { return std::string("memoria insuficiente para ler "); }, path.c_str(), [&] {
                read = readWholeFileUnguarded(path, bytes, error, maxBytes);
                return true;
            }))
        return read;
    bytes.clear();
    bytes.shrink_to_fit();
    return false;
}

} // namespace kz
