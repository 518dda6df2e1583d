#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/document/editor/undo_snapshot.h"

namespace kz {

class Editor;

// One undo step over a run that may end with nothing done (a levelling that levelled no area, a
// platform build that failed half way, a vertex that cannot go). Taking it sets the redo list
// aside; keep() lets the step stand (the redo list is gone, as after any change); restore() puts
// the drawing back as the step recorded it and drops the step; drop(), for a run that changed
// nothing after all, drops the step and leaves the drawing alone. Both give back the redo list
// and the modified flag, leaving the selection and the command line alone (unlike Editor::undo,
// which would leave a redo step and clear the selection). The steps the undo limits let go to
// make room for the run's own are kept aside until then and go back where they were, so that a
// run that ends with no step leaves the undo history exactly as it found it, also when it was
// full. The run's own step is found by its serial; a step that steps pushed during the run
// already pushed off the stack cannot be put back. Left with no call, the step stands as after
// keep().
//
// A run that runs other commands or builds which take steps of their own (a script's replay, a
// move that rebuilds what it moved) gathers them (InnerSteps::Gather): while the run is open the
// history up to its own step is its floor, which undo does not go below and the limits do not
// trim (the step cap counts only the steps above the floor), and keep(), restore() and drop()
// take the inner steps away, so that the run's own step alone takes the whole run back.
//
// A routine (InnerSteps::Routine: a Python replay, a Lisp expression, routine or file) gathers
// the same way, but takes its own step in a drawing only when it first takes a step there, so that
// one that changes nothing (a typed (setq), a file of definitions) leaves the history as it was;
// and one that took steps in the drawing shown but, kept, leaves it holding what its own step
// holds (three LINHA and three DESFAZER), compared member by member, ends there as drop() ends it.
// A gathering run works on whichever drawing tab is live: in each it meets, its floor is the
// history it found there (REFAZER does not reach the steps the user had undone there either), its
// own step is taken there before its first step, and its steps there are gathered into that one
// when it ends, whether that tab is shown then or not. A history the run finds replaced (a drawing
// opened in its place) is met afresh.
// Whether a routine runs (a Lisp expression, routine or file, a Python replay, the assistant's
// code): the commands it runs have nobody to ask but the routine, which answers only what it was
// written to, so a question that two readings leave open is answered by the command, which says
// which reading it took.
bool routineRuns(const Editor& editor);

class RunCheckpoint {
public:
    enum class InnerSteps { Stand, Gather, Routine };
    explicit RunCheckpoint(Editor& editor, InnerSteps inner = InnerSteps::Stand);
    ~RunCheckpoint();
    RunCheckpoint(const RunCheckpoint&) = delete;
    RunCheckpoint& operator=(const RunCheckpoint&) = delete;

    void keep();
    void restore();
    void drop();
    // A routine's run (a Python replay, a Lisp expression, routine or file), open now: what runs
    // inside it cannot be asked what only the user knows.
    bool routine() const { return inner_ == InnerSteps::Routine && open_; }

    // What the editor's undo asks of an open gathering run (editor_undo.cpp), for the live
    // drawing, which the run meets on the first of these calls there. The depth of undoStack
    // that undo does not go below; the depth of redoStack that redo does not go below.
    size_t undoFloorHere();
    size_t redoFloorHere();
    // The same for a drawing that is not shown, by its tab number; 0 when the run never met it.
    size_t undoFloorIn(const std::vector<UndoSnapshot>& stack, int32_t tab) const;
    // The run has its own step in the live drawing.
    bool hasStepHere();
    // True when the run has no own step in the live drawing, which is about to change: its redo
    // list and modified flag are then set aside for the step the caller pushes at once.
    bool takesStepHere();
    // Its own step was pushed there, letting go what the limits let go at the given depth.
    void tookStepHere(std::vector<UndoSnapshot>&& letGo, size_t letGoAt);
    // A step was just pushed (serial) onto a drawing that is not shown, whose redo list is
    // given: the run that has no own step there yet takes that step as its own, setting the
    // redo list and modified flag aside as for the live drawing. True when it took it.
    bool takesStepIn(int32_t tab, const std::vector<UndoSnapshot>& stack, std::vector<UndoSnapshot>& redo,
                     bool modified, uint64_t serial, std::vector<UndoSnapshot>&& letGo, size_t letGoAt);
    // An outer run gathered this one's steps in that tab into its own: meet it afresh.
    void forget(int32_t tab);

private:
    // The run's own step in one drawing tab.
    struct Held {
        int32_t tab = 0;      // DocTab::number
        size_t found = 0;     // undo depth when the run met the drawing
        size_t redoFound = 0; // redo depth then: the user's undone steps, out of the run's reach
        uint64_t serial = 0;  // the run's own step, 0 while it has taken none there
        bool wasModified = false;
        std::vector<UndoSnapshot> redo;  // the redo list set aside when the own step was taken
        std::vector<UndoSnapshot> letGo; // what the limits let go for the own step, oldest first
        size_t letGoAt = 0;              // where on the undo stack they stood
    };
    enum class End { Keep, Restore, Drop };

    Held& heldHere();
    // The live drawing holds what `own` holds (snapshotsHoldTheSameDrawing).
    bool changedNothing(const UndoSnapshot& own);
    void end(End how);
    void endIn(Held& held, End how);
    void leave();

    Editor& editor_;
    InnerSteps inner_;
    bool open_ = false; // registered among the editor's gathering runs
    bool ended_ = false;
    std::vector<Held> held_; // the tab it started in first
};

// The undo step Editor::pushUndo records, numbered and limited the same way but with no gathering
// run standing in first; the limits trim only above `floor`. The runs' own steps are pushed so.
void pushRunStep(Editor& editor, std::vector<UndoSnapshot>& letGo, size_t floor);

} // namespace kz
