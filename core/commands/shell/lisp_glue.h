#pragma once
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/geometry/base/vec.h"

namespace kz {

class Editor;

// The value of a Lisp expression typed as the answer to a step.
struct LispAnswer {
    bool isPoint = false; // a list of 2 or 3 numbers
    Vec2 point;
    bool isNumber = false; // a number; text holds its printed form
    std::string text;      // a string's characters, or the printed value; empty for nil
};

// What the command line needs of the Lisp interpreter. This base evaluates nothing: it says so
// once per expression and offers no routines (tests stand in their own). The glue installed by
// default is TurnLispGlue (lisp_turn_glue.h), which drives the editor's own engine.
class LispGlue {
public:
    virtual ~LispGlue() = default;
    // A line beginning with "(" typed without a running command.
    virtual void evaluate(Editor& editor, const std::string& expression);
    // The same typed while a command waits; false when nothing is to be delivered (the error
    // has been printed).
    virtual bool evaluateAnswer(Editor& editor, const std::string& expression, LispAnswer& answer);
    // Runs the routine C:name; false when there is none.
    virtual bool runCommand(Editor& editor, const std::string& name);
    // Names of the routines defined as C:NAME, without "C:", ascending.
    virtual std::vector<std::string> commandNames(const Editor& editor);
    // After a command step without a deferred call: a routine waiting for one step of the
    // command gets Enter and its next request is served.
    virtual void answerPendingRequest(Editor& editor);
    // Esc: a routine waiting for one step of a command is cancelled.
    virtual void cancelPendingRequest(Editor& editor);
    // A routine runs (computing or waiting for the user).
    virtual bool busy(const Editor& editor) const;
    // Loads and evaluates a Lisp file, printing the outcome; false on failure.
    virtual bool loadFile(Editor& editor, const std::string& path);
    // (name . description) pairs the Lisp library gives for its routines, in list order.
    virtual std::vector<std::pair<std::string, std::string>> routineDescriptions(const Editor& editor);
};

LispGlue& lispGlue();
// Replaces the glue; null restores the default, TurnLispGlue over each editor's engine.
void setLispGlue(std::unique_ptr<LispGlue> glue);

// The Lisp commands the editor's interpreter defines.
std::vector<std::string> lispCommandNames(const Editor& editor);

} // namespace kz
