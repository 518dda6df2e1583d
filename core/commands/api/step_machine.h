#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/commands/api/command.h"

namespace kz {

// Results of a step handler; n >= 0 goes to step n, any other negative value finishes.
constexpr int32_t kStay = -1;
constexpr int32_t kFinish = -2;
constexpr int32_t kNext = -3;

// The step machine nearly every command is: an ordered list of steps, each with a prompt and a
// handler whose result moves the machine. Builders that need state of their own derive a local
// class that only adds data members; all behaviour lives in the callables.
class W : public Command {
public:
    using PromptFn = std::function<std::string()>;
    using Handler = std::function<int32_t(Editor&, const Input&)>;
    using Callback = std::function<int32_t(Editor&)>;
    // A handler that reads the machine running the step: it is handed that machine instead of
    // keeping a pointer to the one that built it, so that a copy works on its own.
    using MachineHandler = std::function<int32_t(W&, Editor&, const Input&)>;

    struct Step {
        StepKind kind = kStepPoint;
        PromptFn prompt;
        Handler handler;
        bool answerPreselection = false; // a selection step answers itself when objects are selected
        bool acceptsNumber = false;
        MachineHandler machineHandler; // runs in place of handler when set
    };

    W() = default;
    W(const W&) = default;
    W& operator=(const W&) = default;

    void start(Editor& editor) override;
    void input(Editor& editor, const Input& answer) override;
    void preview(Editor& editor, Painter& painter, Vec2 cursor) override;

    // Makes step n current; an index outside the list finishes the command.
    void enterStep(Editor& editor, int32_t n);

    // Appends a step with acceptsNumber false; returns it so that the builder can set that flag.
    Step& addStep(StepKind stepKind, PromptFn promptFn, Handler handler, bool answerPreselection = false);
    Step& addP(std::string promptText, Handler handler);
    // Number bound to *value; with pickDistance a click answers with its distance from the base.
    Step& addNum(std::string promptText, double* value, bool pickDistance = false, Callback then = {});
    // addNum for a whole-number field (a count, a number, a zone): its default is shown as a whole
    // number ("<23>", never "<23.000>", which a Brazilian reads as twenty-three thousand).
    Step& addWholeNum(std::string promptText, double* value, Callback then = {});
    // The default a number step shows between "<" and ">": a whole number for a whole-number
    // field or a value that is whole ("<10000>"), else the value with three decimals after a
    // point ("<2.500>": the command line reads "2,5" as a point).
    static std::string defaultText(double value, bool whole);
    // A horizontal:vertical ratio bound to *value ("1,5", "1:1,5", "2H:1V").
    Step& addHV(std::string promptText, double* value);
    Step& addSel(Callback then = {});
    Step& addTextLine(std::string promptText, std::string* value, Callback then = {});

    std::vector<Step> steps;
    std::function<void(Editor&, Painter&, Vec2)> previewFn;
    std::function<bool(Editor&)> onStart; // false ends the command at once
    int32_t firstStep = 0;

private:
    void apply(Editor& editor, int32_t result);
};

} // namespace kz
