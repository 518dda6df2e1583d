#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/commands/api/step_machine.h"

namespace kz {

class Editor;
struct CogoPoint;
struct Document;

// A question the drawing cannot answer by itself: which of several readings holds (which of the
// points a name or a typed number answers to is meant, whose file's points a notebook levels,
// whether points of a drawing saved before their source was recorded are a book's earlier
// drawing). The text names every candidate, its number and where it came from. Every command
// that asks one asks it through addQuestions, with one wording for the candidates
// (candidateQuestion).
struct PointQuestion {
    std::string text;
    std::vector<std::string> options; // what the user types, as matchOption matches it
    std::vector<std::string> taken;   // what is said once each option is taken
    int chosen = -1;
    // What a run that cannot be asked (a Lisp routine, a Python script's replay, the assistant's
    // commands) takes: the option, or -1 for none (the command goes on as with no point for
    // it), and why, said with it.
    int unasked = -1;
    std::string unaskedWhy;
    bool settled = false; // answered by the user, or taken by that rule
    bool byRule = false;  // taken by that rule: nothing to record as the user's word
};

// The first question not yet settled, or null.
PointQuestion* nextQuestion(std::vector<PointQuestion>& questions);

// The index of the option the answer names: one it spells whole (ASCII case aside) first, else
// the first one it begins; -1 when none.
int matchOption(const std::vector<std::string>& options, const std::string& answer);

// The options as a prompt lists them: "A/B/C".
std::string optionList(const std::vector<std::string>& options);

// True while the command runs for a routine that cannot be asked what only the drawing's user
// knows: a Lisp routine or expression, a Python script's replay, the assistant's commands.
bool cannotBeAsked(const Editor& editor);

// The one step every command asks its PointQuestions through: the first question not yet
// settled, "text [A/B]", a text step (an option may hold blanks). A typed answer chooses as
// matchOption does; Enter, or an answer no option names, prints "Opcao invalida." and stays:
// nothing is taken for the user. Each answer is said ("Escolhido: " and its taken text). Once
// every question is settled, then runs and gives its result: it may add questions and return
// kStay to have them asked. Returns the step's index.
int32_t addQuestions(W* command, std::vector<PointQuestion>* questions, std::function<int(Editor&)> then);

// Where a command goes once it has questions: to the step `at` (addQuestions') when the user can
// be asked; in a run that cannot be asked, each question is settled by its own rule (unasked)
// and what was taken is said with why ("Sem pergunta (rotina ou script): ..."), then runs (again
// while it adds questions and returns kStay) and its result is given.
int32_t askQuestions(Editor& editor, std::vector<PointQuestion>& questions, int32_t at,
                     const std::function<int(Editor&)>& then);

// What the user types to choose each of the candidates: its number, or letters (A, B, ...)
// where two of them share a number.
std::vector<std::string> candidateOptions(const std::vector<const CogoPoint*>& points);

// The one wording of a question among the points a name or a number answers to: "Mais de um
// ponto do desenho responde <about> (29: ponto 29, de dia1.csv; 1: ponto 1, sem arquivo de
// origem): <ask>", each candidate as pointAndOriginText says it with the name asked left out
// where its record gives that name (texts, when given, replace a candidate's words: "ponto 30,
// desenhado por esta caderneta"); each taken said "<name>: <its words>". Options by
// candidateOptions. unasked: the candidate a run that cannot be asked takes (-1 none), and why.
PointQuestion candidateQuestion(const Document& doc, const std::string& name, const std::string& about,
                                const std::vector<const CogoPoint*>& points, const std::string& ask,
                                const std::vector<std::string>& beside = {}, const std::vector<std::string>& texts = {});

// Among the points a typed point answers to (pointsAnsweringTyped), what a run that cannot be
// asked takes: the one point holding the number typed, where one does (the point the command
// took before it asked), else the first of the drawing; why is said with it.
int typedPointRule(const std::vector<const CogoPoint*>& points, const std::string& typed, std::string& why);

// The question of every command that picks a point by what the user types, where more than one
// point answers to it: "Mais de um ponto do desenho responde ao ponto digitado 5 (...): <ask>",
// its rule (typedPointRule) set for a run that cannot be asked.
PointQuestion typedPointQuestion(const Document& doc, const std::string& typed,
                                 const std::vector<const CogoPoint*>& points, const std::string& ask);

} // namespace kz
