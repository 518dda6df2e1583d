#pragma once
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <ostream>
#include <fstream>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "core/io/files/utf8_path.h"

// Whole files written so that an interrupted or failed write never leaves a short file behind:
// the bytes go to a temporary beside the target, are flushed and closed with every error
// checked, forced onto the disk (kz::syncFile), and only then renamed over the target, so that
// not even a power cut leaves an empty or short file under the target's name. Each write has a
// temporary of its own, so two writers of one path (two instances, two threads) never mix their
// bytes: the file left is always one of theirs, whole.
namespace kz {

// A name for the temporary of one write of path, in its folder: the stem of its file name
// (temporaryStem) "." process id "-" a number no other writer takes (kz::temporaryNumber) ".tmp"
// (planta.kzd.4711-8105266398046211723.tmp).
std::string temporaryPathFor(const std::string& path);

// The part of a temporary's name that stands for its target's file name: the name itself, or,
// for a name so long that its temporary's would pass the 255 bytes a file name may have, its first
// 210 bytes (never cut inside a character) and "~" with eight hexadecimal digits of a hash of the
// whole name: a name the system takes is saved whatever its length.
std::string temporaryStem(std::string_view fileName);

// Whether a file name is one temporaryPathFor makes: true with the stem of the target's file
// name (temporaryStem) and the writer's process id.
bool parseTemporaryName(std::string_view fileName, std::string& targetName, int64_t& processId);

// How long a temporary of a writer that no longer runs stays untouched before it is taken for a
// leftover: a write in progress keeps changing its file.
inline constexpr std::chrono::seconds kStaleTemporaryAge{120};

// Removes the temporaries that writes of path and of its backup copy left behind when their
// process was killed: the names temporaryPathFor makes whose process no longer runs
// (kz::processRunning), and the fixed "<file>.tmp" and "<file>.bak.tmp" of older versions, each
// only once it has not changed for kStaleTemporaryAge. A live instance's temporaries stay.
// Errors are ignored; the number removed.
size_t removeStaleTemporaries(const std::string& path);

// Writes bytes as the whole file at the UTF-8 path. On any failure (the temporary cannot be
// made, a write, the close or forcing it onto the disk fails, the rename is refused) the
// temporary is removed, an existing target is left as it was, and the result is false with the
// error "nao foi possivel gravar " and the path, followed by the system's reason in parentheses
// when it gave one ("disco cheio", "acesso negado", ...: kz::writeFailureText), the reason of
// the write itself, never one a later call left. A temporary gone before its rename while its
// folder is still there was removed by someone else (kTemporaryRemovedMeanwhile), never a
// missing folder. After the rename the folder is forced onto the disk too (kz::syncFolder); a
// failure there is reported the same way, the new file already in place.
bool writeFileAtomically(const std::string& path, std::string_view bytes, std::string& error);

// The reason given when a write's temporary was removed under it: no other save of ours takes
// another's temporary, so it was someone else, and the target was never touched.
inline constexpr const char* kTemporaryRemovedMeanwhile = "o arquivo temporario foi apagado durante a gravacao";

// The same for a file too large to hold whole: body streams the bytes into the temporary. An
// exception from body removes the temporary and goes on to the caller; a body that cannot make
// its bytes sets the stream's badbit, which fails the write.
bool writeFileAtomically(const std::string& path, const std::function<void(std::ostream&)>& body, std::string& error);

// One file of a set written together.
struct FileBytes {
    std::string path;
    std::string_view bytes;
};

// Files that belong together (a CSV and its DXF, a script and its data), each written as
// writeFileAtomically does: every temporary is written whole and forced onto the disk before the
// first rename, so a failed write leaves every target as it was; then each is renamed in turn,
// under a lock of the set ("<first name>.lock" beside it, the first in name order) that another
// writer of the set waits for, so the set left is one writer's; a lock left unchanged by a writer
// that died is taken over.
// False with the first failure's error (a rename refused after others went through leaves those
// in place, the rest as they were).
bool writeFilesAtomically(const std::vector<FileBytes>& files, std::string& error);

// The name of the copy kept of a file about to be replaced: its whole file name followed by
// ".bak" in the same folder, so planta.kzd and planta.dxf keep planta.kzd.bak and
// planta.dxf.bak, and a dot in a folder name plays no part.
std::string backupPathFor(const std::string& path);

// Copies an existing regular file to its backup name, the copy itself made atomically. False
// when there was nothing to copy or the copy failed; nothing is reported.
bool makeBackupCopy(const std::string& path);

// The whole file at the UTF-8 path as raw bytes (no conversion: a byte order mark or NUL bytes
// stay), read with one allocation of its size. False with an empty `bytes` and the error
// "nao foi possivel abrir " and the path when it cannot be opened or read, path and
// ": arquivo grande demais (limite de N MB)" when it holds more than maxBytes, and
// "memoria insuficiente para ler " and the path when its bytes cannot be held. Survey and
// other readers of whole files all read through it.
bool readWholeFile(const std::string& path, std::string& bytes, std::string& error, size_t maxBytes);

} // namespace kz
