/*
 * Settles multiple-choice questions, either by asking the user at a text step or by a rule set
 * beforehand. One step serves a whole list: its prompt and its handler both look up the first
 * unsettled question, so settling one brings up the next. Both ways record the outcome in the
 * question itself and then run the same continuation, which may add more questions. The caller
 * owns the question vector and the step holds a pointer to it, so the vector must outlive the
 * command's steps. The remaining functions build such questions from drawing points that answer to
 * the same name or number.
 */
#include "core/commands/shell/point_question.h"

#include <algorithm>

#include "core/commands/api/typed_answer.h"
#include "core/commands/shell/lisp_glue.h"
#include "core/document/editor/editor.h"
#include "core/document/editor/run_checkpoint.h"
#include "core/document/model/document.h"
#include "core/document/model/point_origin_text.h"
#include "core/document/model/typed_point.h"
#include "core/document/text/number_text.h"
#include "core/document/text/text.h"

namespace kz {

namespace {

// The question as said where nobody answers it: its text without the options to type.
void sayRule(Editor& editor, PointQuestion& q) {
    // Settling first is what lets the loop in askQuestions move on to the next question.
    q.settled = true;
    q.byRule = true;
    // An index outside the options counts as none: with two options, unasked 2 becomes -1 and
    // "nenhum tomado" is said.
    q.chosen = q.unasked >= 0 && size_t(q.unasked) < q.options.size() ? q.unasked : -1;
    // taken may be shorter than options; the option's own text then stands in for it.
    const std::string taken = q.chosen < 0 ? std::string("nenhum tomado")
        : size_t(q.chosen) < q.taken.size() ? "tomado " + q.taken[size_t(q.chosen)]
                                             : "tomado " + q.options[size_t(q.chosen)];
    editor.warn("Sem pergunta (rotina ou script): " + q.text + " -> " + taken +
                (q.unaskedWhy.empty() ? std::string() : " (" + q.unaskedWhy + ")") + ".");
}

} // namespace

std::string optionList(const std::vector<std::string>& options) {
    std::string out;
    for (size_t i = 0; i < options.size(); ++i) out += (i ? "/" : "") + options[i];
    return out;
}

// The pointer goes into the caller's vector, so it must not be kept across a call that may add
// questions.
PointQuestion* nextQuestion(std::vector<PointQuestion>& questions) {
    for (PointQuestion& q : questions)
        if (!q.settled) return &q;
    return nullptr;
}

int matchOption(const std::vector<std::string>& options, const std::string& answer) {
    const std::string want = upperAscii(answer);
    // "12" is option 12 even where "120" comes first.
    for (size_t i = 0; i < options.size(); ++i)
        if (upperAscii(options[i]) == want) return int(i);
    // Looking at position 0 alone makes this a prefix test: "1" against "120", "12" gives index 0,
    // the first in list order. An empty text begins every option and would give the first.
    for (size_t i = 0; i < options.size(); ++i)
        if (upperAscii(options[i]).rfind(want, 0) == 0) return int(i);
    return -1;
}

bool cannotBeAsked(const Editor& editor) {
    // A busy interpreter is enough by itself; otherwise one gathering run that belongs to a
    // routine decides, and null entries are skipped.
    if (lispGlue().busy(editor)) return true;
    return std::any_of(editor.gatheringRuns.begin(), editor.gatheringRuns.end(),
                       [](const RunCheckpoint* run) { return run && run->routine(); });
}

int32_t addQuestions(W* command, std::vector<PointQuestion>* questions, std::function<int(Editor&)> then) {
    // Taken before the step is appended, so it is the position the new step gets.
    const int32_t index = int32_t(command->steps.size());
    auto promptFn = [questions] {
        const PointQuestion* q = nextQuestion(*questions);
        return q ? q->text + " [" + optionList(q->options) + "]" : std::string();
    };
    auto handler = [questions, then = std::move(then)](Editor& editor, const Input& answer) -> int32_t {
        if (PointQuestion* q = nextQuestion(*questions)) {
            const int chosen = typedText(answer) ? matchOption(q->options, answer.text) : -1;
            // The question stays unsettled, so the same prompt comes up again.
            if (chosen < 0) {
                editor.warn("Opcao invalida.");
                return kStay;
            }
            q->chosen = chosen;
            q->settled = true;
            editor.print("Escolhido: " + (size_t(chosen) < q->taken.size() ? q->taken[size_t(chosen)]
                                                                              : q->options[size_t(chosen)]) +
                         ".");
            // Staying makes the machine rebuild the prompt, which then shows the next unsettled
            // question.
            if (nextQuestion(*questions)) return kStay;
        }
        // q is not used past this point, since the continuation may grow the vector and move the
        // questions.
        return then ? then(editor) : kNext;
    };
    // A text step: an option may hold a blank (a path, "obra.csv (2)"), which a space must not end.
    command->addStep(kStepText, std::move(promptFn), std::move(handler));
    return index;
}

int32_t askQuestions(Editor& editor, std::vector<PointQuestion>& questions, int32_t at,
                     const std::function<int(Editor&)>& then) {
    if (!nextQuestion(questions)) return then ? then(editor) : kNext;
    if (!cannotBeAsked(editor)) return at;
    // Two questions are settled, the continuation adds a third and returns kStay: the third is
    // settled and the continuation runs again. The loop ends once it adds nothing or returns
    // another result.
    for (;;) {
        while (PointQuestion* q = nextQuestion(questions)) sayRule(editor, *q);
        const int result = then ? then(editor) : kNext;
        // More questions added: settled the same way; none added, nothing is left to settle.
        if (result != kStay || !nextQuestion(questions)) return result == kStay ? kNext : result;
    }
}

std::vector<std::string> candidateOptions(const std::vector<const CogoPoint*>& points) {
    std::vector<std::string> labels;
    for (const CogoPoint* p : points) labels.push_back(std::to_string(p->number));
    std::vector<std::string> sorted = labels;
    std::sort(sorted.begin(), sorted.end());
    // Sorting a copy puts equal numbers side by side while labels keeps the order of the points,
    // which the indices depend on.
    if (std::adjacent_find(sorted.begin(), sorted.end()) == sorted.end()) return labels;
    for (size_t i = 0; i < labels.size(); ++i) {
        // Index 0 gives A, 25 gives Z, 26 gives A1 and 52 gives A2. Every label is replaced, so
        // numbers and letters are not mixed in one question.
        std::string label(1, char('A' + int(i % 26)));
        if (i >= 26) label += std::to_string(i / 26);
        labels[i] = std::move(label);
    }
    return labels;
}

PointQuestion candidateQuestion(const Document& doc, const std::string& name, const std::string& about,
                                const std::vector<const CogoPoint*>& points, const std::string& ask,
                                const std::vector<std::string>& beside, const std::vector<std::string>& texts) {
    PointQuestion q;
    q.options = candidateOptions(points);
    std::vector<std::string> said(points.size());
    for (size_t i = 0; i < points.size(); ++i)
        said[i] = i < texts.size() && !texts[i].empty() ? texts[i] : pointAndOriginText(doc, *points[i], beside, name);
    // Two candidates said alike (a copy the user pasted keeps the number and has no file): each
    // told by where it stands.
    std::vector<std::string> sorted = said;
    // One pair said alike adds the coordinates to all the candidates, not just to that pair.
    std::sort(sorted.begin(), sorted.end());
    if (std::adjacent_find(sorted.begin(), sorted.end()) != sorted.end())
        for (size_t i = 0; i < points.size(); ++i)
            said[i] += ", em E " + formatComma(points[i]->easting, 3) + " N " + formatComma(points[i]->northing, 3);
    std::string listed;
    for (size_t i = 0; i < points.size(); ++i) {
        listed += (i ? "; " : "") + q.options[i] + ": " + said[i];
        // Options and taken texts share the index of the point, which is how a chosen option finds
        // its words.
        q.taken.push_back(name + ": " + said[i]);
    }
    q.text = "Mais de um ponto do desenho responde " + about + " (" + listed + "): " + ask;
    return q;
}

int typedPointRule(const std::vector<const CogoPoint*>& points, const std::string& typed, std::string& why) {
    int32_t number = 0;
    if (typedPointNumber(typed, number)) {
        int holding = -1, count = 0;
        for (size_t i = 0; i < points.size(); ++i)
            if (points[i]->number == number) holding = int(i), ++count;
        // Typing 5 among points 7 and 5 gives index 1. With two points numbered 5 the number
        // decides nothing and the first of the list is taken.
        if (count == 1) {
            why = "o de número " + std::to_string(number);
            return holding;
        }
    }
    why = "o primeiro do desenho";
    // An empty list gives -1, though why has been filled in.
    return points.empty() ? -1 : 0;
}

PointQuestion typedPointQuestion(const Document& doc, const std::string& typed,
                                 const std::vector<const CogoPoint*>& points, const std::string& ask) {
    PointQuestion q = candidateQuestion(doc, typed, "ao ponto digitado " + typed, points, ask);
    q.unasked = typedPointRule(points, typed, q.unaskedWhy);
    return q;
}

} // namespace kz
