/*
 * Shared fixture for the survey command tests: it types lines into an editor and reads back what
 * the command printed. A test takes mark() before the lines of interest and hands it to since() or
 * printedSince(), which look at the history from there on. DialogHost can be set as the editor's
 * host to stand in for file dialogs.
 */
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/commands/api/command.h"
#include "core/commands/api/key.h"
#include "core/document/editor/editor.h"
#include "core/host/host.h"
#include "core/host/process_state.h"
#include "support/editor_session.h"

namespace kztest {

// A platform whose open and save dialogs answer from a queue (empty: cancelled) and note titles.
struct DialogHost : kz::Host {
    std::vector<std::string> answers, titles;
    bool hasFileDialogs() override { return true; }
    std::string openFileDialog(const std::string& title, const std::string&) override { return next(title); }
    std::string saveFileDialog(const std::string& title, const std::string&, const std::string&) override {
        return next(title);
    }
    // The title is noted before the queue is looked at, so a cancelled dialog still counts as
    // opened.
    std::string next(const std::string& title) {
        titles.push_back(title);
        if (answers.empty()) return {};
        std::string a = answers.front();
        answers.erase(answers.begin());
        return a;
    }
};

// An editor driven by typed lines ("" is Enter), with or without a host.
class SurveySession : public EditorSession {
protected:
    void answer(const std::vector<std::string>& lines) {
        for (const std::string& l : lines) line(l);
    }
    bool running() const { return ed->activeCommand != nullptr; }
    // A position in the history, good for as long as lines are just appended.
    size_t mark() const { return ed->history.size(); }
    std::vector<std::string> since(size_t from) const {
        return std::vector<std::string>(ed->history.begin() + std::ptrdiff_t(from), ed->history.end());
    }
    bool printedSince(size_t from, const std::string& text) const {
        for (const std::string& l : since(from))
            if (l == text) return true;
        return false;
    }
};

} // namespace kztest
