#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/document/model/document.h"

// Recovery copies on disk: a native copy of a drawing per run and drawing number, a companion
// ".txt" with the path the drawing was known under, and one marker per run naming the process
// that owns it. Every operation here works on plain paths and documents, never on the Editor.
namespace kz {

// One copy left by another run: its full path and the drawing path from its companion (empty
// for an untitled drawing).
struct RecoveryEntry {
    std::string copyPath;
    std::string drawingPath;
    bool operator==(const RecoveryEntry&) const = default;
};

// "<folder of configPath>/recuperacao"; "." stands for a path without a folder; empty for an
// empty configuration path.
std::string recoveryFolderFor(const std::string& configPath);

// The file name without folder and extension, with \ / : * ? " < > | made "_", "SemTitulo"
// when nothing is left.
std::string recoveryBaseName(const std::string& drawingPath);

// folder "/" base "~" runId "-" number ".kzd", the base cut so that the file name and its
// companion's (".txt" more) keep within 255 bytes; empty when the folder is.
std::string recoveryCopyName(const std::string& folder, const std::string& drawingPath, const std::string& runId,
                             int32_t number);

// The text every file of a run holds in its name: "~" runId "-".
std::string runTag(const std::string& runId);

// Writes the copy and its companion synchronously, each through a temporary of its own and a
// rename (kz::writeFileAtomically), the folder made first, so that a background write of the
// same copy still going (a crash, a log-off) never mixes with it. False with the writer's error
// when the copy was not written.
bool writeRecoveryFiles(const Document& doc, const std::string& name, const std::string& folder, std::string& error);

// Removes the copy and its companion, ignoring errors.
void removeRecoveryFiles(const std::string& name);

// Removes every entry of the folder whose name holds runTag(runId), ignoring errors; nothing for
// an empty run id.
void removeRunFiles(const std::string& folder, const std::string& runId);

// The process that owns a run: its id and the moment it started (kz::Host::processStartTime; 0
// when the platform gave none). The id alone may name a later process that the system gave the
// dead owner's id; with the start it names one process for good.
struct RunOwner {
    int64_t processId = 0;
    int64_t startTime = 0;
    bool operator==(const RunOwner&) const = default;
};

// The marker of a run: "~" runId "-.run" in the folder, holding the owner's process id and, after
// a blank, its start time.
std::string runMarkerName(const std::string& folder, const std::string& runId);
bool writeRunMarker(const std::string& folder, const std::string& runId, const RunOwner& owner);
// The owner a marker names; a process id of 0 when it is missing or damaged. A marker that holds
// the id alone (an older one) gives a start time of 0.
RunOwner readRunMarker(const std::string& markerPath);

// The run id inside a copy's file name (between its last "~" and the "-" after it); empty when
// the name has none.
std::string runIdOfCopy(const std::string& fileName);

// Copies of other runs in the folder, sorted by copy path, then drawing path. Copies of ownRunId
// are never listed, nor those of a run for which runStillGoing answers true.
std::vector<RecoveryEntry> listRecoveryFiles(const std::string& folder, const std::string& ownRunId,
                                             const std::function<bool(const std::string& runId)>& runStillGoing);

// Removes what runs that are over left behind once nothing of theirs is left to restore: for each
// run other than ownRunId that is not still going and has no copy (".kzd") in the folder, its
// marker, companions and temporaries. Only names this program makes are touched.
void removeEndedRuns(const std::string& folder, const std::string& ownRunId,
                     const std::function<bool(const std::string& runId)>& runStillGoing);

// The drawing path of a companion: its first line, empty when it is missing, too long or holds
// control characters (a damaged companion must not become a save path).
std::string readCompanion(const std::string& companionPath);

} // namespace kz
