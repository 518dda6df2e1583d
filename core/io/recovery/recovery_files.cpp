#include "core/io/recovery/recovery_files.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <system_error>

#include "core/document/text/text.h"
#include "core/io/files/atomic_write.h"
#include "core/io/files/write_failure.h"
#include "core/io/native/kzd_disk.h"
#include "core/io/files/utf8_path.h"

namespace kz {

namespace {

constexpr size_t kCompanionMax = 32768; // a path is far shorter; more is damage
constexpr size_t kMarkerMax = 64;

bool endsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// Every entry of the folder as (file name, full path), UTF-8; nothing when it cannot be walked.
std::vector<std::pair<std::string, std::string>> folderEntries(const std::string& folder) {
    std::vector<std::pair<std::string, std::string>> out;
    std::filesystem::path dir;
    if (folder.empty() || !pathFromUtf8(folder, dir)) return out;
    std::error_code ec;
    std::filesystem::directory_iterator it(dir, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        try {
            out.emplace_back(utf8FromPath(it->path().filename()), folder + "/" + utf8FromPath(it->path().filename()));
        } catch (const std::exception&) {
            // a name the platform cannot give as UTF-8 belongs to nobody here
        }
    }
    return out;
}

void removeQuietly(const std::string& path) {
    std::filesystem::path p;
    std::error_code ec;
    if (pathFromUtf8(path, p)) std::filesystem::remove(p, ec);
}

} // namespace

std::string recoveryFolderFor(const std::string& configPath) {
    if (configPath.empty()) return {};
    const size_t slash = configPath.find_last_of("/\\");
    const std::string folder = slash == std::string::npos ? "." : configPath.substr(0, slash);
    return folder + "/recuperacao";
}

std::string recoveryBaseName(const std::string& drawingPath) {
    const size_t slash = drawingPath.find_last_of("/\\");
    std::string base = slash == std::string::npos ? drawingPath : drawingPath.substr(slash + 1);
    const size_t dot = base.rfind('.');
    if (dot != std::string::npos) base.resize(dot);
    for (char& c : base)
        if (std::string_view("\\/:*?\"<>|").find(c) != std::string_view::npos) c = '_';
    return base.empty() ? "SemTitulo" : base;
}

std::string runTag(const std::string& runId) { return "~" + runId + "-"; }

std::string recoveryCopyName(const std::string& folder, const std::string& drawingPath, const std::string& runId,
                             int32_t number) {
    if (folder.empty()) return {};
    // A drawing whose own name the system takes has its copy too: the base is cut (never inside a
    // character) so that the copy's name and its companion's keep within the 255 bytes a file name
    // may have, the run tag and number that tell the copies apart kept whole.
    constexpr size_t kLongestName = 255, kCompanionEnd = 4; // ".txt"
    const std::string tail = runTag(runId) + std::to_string(number) + ".kzd";
    const size_t room = kLongestName > tail.size() + kCompanionEnd ? kLongestName - tail.size() - kCompanionEnd : 0;
    return folder + "/" + cutUtf8(recoveryBaseName(drawingPath), room) + tail;
}

bool writeRecoveryFiles(const Document& doc, const std::string& name, const std::string& folder, std::string& error) {
    std::filesystem::path dir;
    if (name.empty() || !pathFromUtf8(folder, dir)) {
        error = "nao foi possivel gravar " + name;
        return false;
    }
    std::error_code ec;
    std::filesystem::create_directories(dir, ec); // a failure shows in the write below
    if (!saveKZD(doc, name, error)) return false;
    std::string companionError;
    // Without its companion the copy still comes back, untitled: the drawing itself is safe.
    writeFileAtomically(name + ".txt", doc.filePath, companionError);
    return true;
}

void removeRecoveryFiles(const std::string& name) {
    if (name.empty()) return;
    removeQuietly(name);
    removeQuietly(name + ".txt");
}

void removeRunFiles(const std::string& folder, const std::string& runId) {
    if (runId.empty()) return;
    const std::string tag = runTag(runId);
    for (const auto& [file, full] : folderEntries(folder))
        if (file.find(tag) != std::string::npos) removeQuietly(full);
}

std::string runMarkerName(const std::string& folder, const std::string& runId) {
    return folder + "/" + runTag(runId) + ".run";
}

bool writeRunMarker(const std::string& folder, const std::string& runId, const RunOwner& owner) {
    std::filesystem::path dir;
    if (folder.empty() || runId.empty() || !pathFromUtf8(folder, dir)) return false;
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    std::string error;
    return writeFileAtomically(runMarkerName(folder, runId),
                               std::to_string(owner.processId) + " " + std::to_string(owner.startTime), error);
}

RunOwner readRunMarker(const std::string& markerPath) {
    std::string bytes, error;
    if (!readWholeFile(markerPath, bytes, error, kMarkerMax)) return {};
    // Up to 18 digits each: no overflow, and more is damage.
    auto number = [](std::string_view digits, int64_t& out) {
        if (digits.empty() || digits.size() > 18) return false;
        out = 0;
        for (char c : digits) {
            if (c < '0' || c > '9') return false;
            out = out * 10 + (c - '0');
        }
        return true;
    };
    const std::string_view text(bytes);
    const size_t blank = text.find(' ');
    RunOwner owner;
    if (!number(text.substr(0, blank), owner.processId) ||
        (blank != std::string_view::npos && !number(text.substr(blank + 1), owner.startTime)))
        return {};
    return owner;
}

std::string runIdOfCopy(const std::string& fileName) {
    const size_t tilde = fileName.rfind('~');
    if (tilde == std::string::npos) return {};
    const size_t dash = fileName.find('-', tilde + 1);
    if (dash == std::string::npos || dash == tilde + 1) return {};
    return fileName.substr(tilde + 1, dash - tilde - 1);
}

namespace {

// The endings of every file a run leaves in the folder: marker, companion, copy and their
// temporaries (".kzd.w" a copy staged by older versions).
constexpr std::string_view kRunFileEnds[] = {".run", ".run.tmp", ".kzd.txt", ".kzd.txt.tmp",
                                             ".kzd.tmp", ".kzd.w", ".kzd.w.tmp", ".kzd"};

// The run a file of the folder belongs to, when its name is one this program makes; empty else.
std::string runOfFile(const std::string& name) {
    // A temporary of a write into the folder belongs to the run of the file it was written for.
    std::string file = name, target;
    int64_t writer = 0;
    if (parseTemporaryName(name, target, writer)) file = target + ".tmp";
    for (std::string_view end : kRunFileEnds)
        if (endsWith(file, std::string(end))) return runIdOfCopy(file.substr(0, file.size() - end.size()) + ".kzd");
    return {};
}

} // namespace

void removeEndedRuns(const std::string& folder, const std::string& ownRunId,
                     const std::function<bool(const std::string& runId)>& runStillGoing) {
    const auto entries = folderEntries(folder);
    std::vector<std::string> withCopies;
    for (const auto& [file, full] : entries)
        if (endsWith(file, ".kzd")) withCopies.push_back(runIdOfCopy(file));
    std::vector<std::string> ended, going;
    for (const auto& [file, full] : entries) {
        const std::string run = runOfFile(file);
        if (run.empty() || run == ownRunId || endsWith(file, ".kzd")) continue;
        if (std::find(withCopies.begin(), withCopies.end(), run) != withCopies.end()) continue;
        if (std::find(going.begin(), going.end(), run) != going.end()) continue;
        if (std::find(ended.begin(), ended.end(), run) == ended.end()) {
            if (runStillGoing && runStillGoing(run)) {
                going.push_back(run);
                continue;
            }
            ended.push_back(run);
        }
        removeQuietly(full);
    }
}

std::string readCompanion(const std::string& companionPath) {
    std::string bytes, error;
    if (!readWholeFile(companionPath, bytes, error, kCompanionMax)) return {};
    const size_t lf = bytes.find('\n');
    if (lf != std::string::npos) bytes.resize(lf);
    if (!bytes.empty() && bytes.back() == '\r') bytes.pop_back();
    for (unsigned char c : bytes)
        if (c < 0x20 || c == 0x7f) return {};
    return bytes;
}

std::vector<RecoveryEntry> listRecoveryFiles(const std::string& folder, const std::string& ownRunId,
                                             const std::function<bool(const std::string& runId)>& runStillGoing) {
    std::vector<RecoveryEntry> out;
    const std::string ownTag = ownRunId.empty() ? std::string() : runTag(ownRunId);
    for (const auto& [file, full] : folderEntries(folder)) {
        if (file.size() <= 4 || !endsWith(file, ".kzd")) continue;
        if (!ownTag.empty() && file.find(ownTag) != std::string::npos) continue;
        const std::string run = runIdOfCopy(file);
        if (!run.empty() && runStillGoing && runStillGoing(run)) continue;
        out.push_back({full, readCompanion(full + ".txt")});
    }
    std::sort(out.begin(), out.end(), [](const RecoveryEntry& a, const RecoveryEntry& b) {
        return a.copyPath != b.copyPath ? a.copyPath < b.copyPath : a.drawingPath < b.drawingPath;
    });
    return out;
}

} // namespace kz
