#pragma once
#include <functional>
#include <string>
#include <vector>

#include "core/commands/api/step_machine.h"
#include "core/commands/shell/point_question.h"

// The step shapes every survey command is made of. Each call appends one step to the command;
// the answer pointers point into the command object and live as long as it. An empty follow-up
// acts as one that returns kNext.
namespace kz::survey {

// The refusal of a command that needs the drawing's UTM zone: the zone is set with the drawing's
// coordinate system in MAPCORD, or taken from a KML or SHP import.
inline constexpr const char* kNoUtmZone = "Defina antes o fuso UTM do desenho (MAPCORD, ou ao importar KML/SHP).";

// Option step: "prompt [A/B/C] <current>". A typed answer chooses as matchOption
// (point_question.h) does; none prints
// "Opcao invalida." and stays. Enter or any other input keeps *index.
void addOpt(W* command, const std::string& prompt, const std::vector<std::string>& options, int* index,
            std::function<int(Editor&)> then);

// Text step: "prompt <value>" (the prompt alone while the value is empty); a typed text replaces
// the value exactly as typed, Enter keeps it.
void addTxt(W* command, const std::string& prompt, std::string* value, std::function<int(Editor&)> then);

// Text step as addTxt whose typed text must also pass the check: a check that returns a message
// prints it and keeps the step and the value; Enter keeps the value.
void addCheckedTxt(W* command, const std::string& prompt, std::string* value,
                   std::function<std::string(const std::string&)> check);

// Number step "prompt <value>" whose typed number must also pass the check: a check that returns
// a message prints it and keeps the step and the value; a text that is no finite number prints
// "Valor invalido."; Enter keeps the value. A whole-number field shows its value as one. The
// follow-up, when given, runs once the step is answered and gives its result.
void addCheckedNum(W* command, const std::string& prompt, double* value, std::function<const char*(double)> check,
                   bool whole = false, std::function<int(Editor&)> then = {});

// The step that asks before a result outside its tolerance goes into the drawing:
// "question [Nao/Sim] <Nao>". "Sim" runs apply and gives its result; Enter or "Nao" print
// "Nada foi alterado no desenho." and end the command. Returns the step's index, for the
// handler that found the result outside its tolerance to go to.
int32_t addOutOfToleranceStep(W* command, const std::string& question, std::function<int(Editor&)> apply);

// Save step, always the command's last: a typed path is taken as typed and the action runs;
// Enter ends the command writing nothing. A path that names the open drawing or a file the
// command reads (*readPath, when given) is refused with "Erro ao gravar " + path, nothing run.
void addSaveStep(W* command, const std::string& prompt, std::string* path, const std::function<void(Editor&)>& action,
                 const std::string* readPath = nullptr);

// The open-file step placed first (step 0: "title - caminho do arquivo"), with its start check:
// where dialogs are allowed and the host has file dialogs, the host's dialog asks (the save
// dialog with defaultExt when save is set); a cancelled dialog ends the command silently, a
// chosen path runs the follow-up at once (kFinish ends the command) and the command starts at
// the step the follow-up names, step 1 for kNext. Otherwise it starts at step 0, where Enter
// alone ends it.
void fileFirst(W* command, const std::string& title, const std::string& filter, std::string* path,
               std::function<int(Editor&)> then, bool save = false, const std::string& defaultExt = {});

// ASCII upper case of the bytes a to z; every other byte as it is.
std::string upperAscii(std::string text);

} // namespace kz::survey

namespace kz {

// The file name of a path without its folder and its last extension ("c:\\a.b\\arquivo" gives
// "arquivo", "levantamento.final.csv" gives "levantamento.final", ".csv" gives "").
std::string fileStem(const std::string& path);

} // namespace kz
