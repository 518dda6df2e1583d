#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/commands/api/mouse_codes.h"
#include "core/geometry/base/vec.h"

namespace kz {

class Command;
class Editor;
class Painter;
enum class Key : int32_t;
struct Dialog;
struct Grip;
struct Input;
struct Sheet;

// One service a lower layer calls and a higher one provides. Empty, a call does nothing and
// gives a value-initialised result, which is what a program without that layer would see.
template <class Signature>
class Hook;

template <class R, class... Args>
class Hook<R(Args...)> {
    R (*fn_)(Args...) = nullptr;

public:
    void install(R (*fn)(Args...)) { fn_ = fn; }
    bool installed() const { return fn_ != nullptr; }
    R operator()(Args... args) const {
        if (fn_) return fn_(std::forward<Args>(args)...);
        if constexpr (!std::is_void_v<R>) return R{};
    }
};

// The services of higher layers that the Editor's own code and the layers between call, the way
// the platform is reached through kz::Host: the layer that defines the service fills its hook
// from a static initialiser of its own (every program links the whole core, see CMakeLists.txt),
// so the lower layer never names a function of a higher one. Grouped by the layer that provides.
struct EditorHooks {
    // commands/files: the window title, the document tabs and the recovery copies.
    Hook<void(Editor&)> updateTitle;
    Hook<void(Editor&)> newTab;
    Hook<void(Editor&, int32_t)> switchTab;
    Hook<bool(const Editor&, int32_t)> tabModified;
    Hook<void(Editor&)> writeAllRecoveryCopies;

    // commands/snap and commands/shell: the snap engine, the command run and the assistant.
    Hook<void(Editor&)> updateSnap;
    Hook<bool(Editor&)> aiPoll;
    Hook<void(const std::string&)> setUserAliases;
    Hook<void(Editor&, const Input&)> deliverInput;
    Hook<void(Editor&)> afterCommandStep;
    Hook<void(Editor&)> pumpQueuedInputs;
    Hook<void(Editor&, int32_t, bool)> setCommandRows;

    // document/view: takes over what the background thread made for the view (exact frames, tiles);
    // true when the view shows something else now and is to be drawn again.
    Hook<bool(Editor&)> takeBackgroundFrames;
    // document/view/background: puts in place the parts of the surfaces just opened still made
    // on that thread (surface_parts_aside.h), before anything takes a snapshot of the drawing.
    Hook<void(Editor&)> finishSurfaceParts;

    // commands and commands/registry: grips and the command factory.
    Hook<bool(const Editor&, Vec2, Grip&)> gripAt;
    Hook<std::unique_ptr<Command>(int32_t, int32_t, bool, Vec2)> gripCommand;
    Hook<std::unique_ptr<Command>(const std::string&)> makeCommand;

    // sheets: the view form of a sheet and the plot dialog; the standard frame of a sheet for a
    // design module that took its undo step already; a sheet drawn as it is plotted in colour,
    // its paper's top-left corner at the painter's origin, k device units per paper millimetre
    // (the memorial's plan page).
    Hook<void(Editor&, int32_t, int32_t)> openViewDialog;
    Hook<void(Editor&)> openPlotDialog;
    Hook<void(Editor&, int32_t)> placeStandardFrame;
    Hook<void(Editor&, Painter&, const Sheet&, double)> plotSheetPage;

    // ui: the dialog stack and its inline edit, popups and menus, the 3D viewer, the palette,
    // the forms and the shell.
    Hook<void(Editor&)> commitInlineEdit;
    Hook<void(Editor&)> closeDialog;
    Hook<bool(const Editor&)> dialogInWindow;
    Hook<bool(const Editor&)> popupInWindow;
    Hook<bool(const Editor&, Vec2)> pointInDialog;
    Hook<bool(Editor&, uint32_t)> dialogChar;
    Hook<bool(Editor&)> dialogTextNewline;
    Hook<bool(Editor&, Key)> editKey;
    Hook<bool(Editor&, Key)> paletteKey;
    Hook<bool(Editor&, uint32_t)> paletteTypeChar;
    Hook<void(Editor&, double, double, double, std::vector<std::string>, std::function<void(Editor&, int32_t)>,
              int32_t)>
        openListPopup;
    Hook<void(Editor&, double, double)> openContextMenu;
    Hook<void(Editor&, double, double)> openOsnapMenu;
    Hook<bool(Editor&, double, double)> uiClick;
    Hook<bool(Editor&, const std::string&)> uiAction;
    Hook<bool(const Editor&)> viewer3dInOwnWindow;
    Hook<bool(Editor&, ViewerMouseEvent, MouseButton, double, double, bool, double)> viewer3dMouse;
    // The screen box of what floats over the model view's corner (the view cube) when the last
    // frame showed it, else not valid: zoom extents keeps the drawing off it.
    Hook<Box(const Editor&)> viewCubeBox;
    Hook<uint32_t(const Editor&)> drawingBackground;
    Hook<uint32_t(Editor&)> applyUiTheme;
    Hook<bool(Editor&, const std::string&)> openCommandDialog;
    Hook<void(Editor&, const std::string&)> openCommandPalette;
    Hook<void(Editor&)> closeCommandPalette;
    Hook<void(Editor&)> toggleCleanScreen;
    Hook<bool(Editor&, int32_t, bool)> closeTab;
    Hook<void(Editor&, Painter&, Dialog&, double, const std::string&)> drawDialogFrame;
    Hook<void(Editor&, Painter&, double, double, double, double, const std::string&, const std::string&, bool,
              const std::string&, bool)>
        dialogButton;
    Hook<void(Editor&, const std::string&)> assistantAction;
    Hook<bool(Editor&, const std::string&)> tableAction;
    Hook<void(Editor&)> commitTableCellEdit;
    Hook<void(Editor&, int32_t, int32_t)> tableEditNextCell;
    Hook<void(Editor&, Painter&, Dialog&, bool)> paintTableWindow;
    Hook<void(Editor&, int32_t)> openSettings;
    Hook<void(Editor&)> openLegendDialog;
    Hook<void(Editor&)> openLineweightDialog;
    Hook<void(Editor&)> openPointTypeDialog;
    Hook<void(Editor&)> openUtmDialog;
    Hook<void(Editor&, int32_t)> openSurfaceProps;
    Hook<void(Editor&, const std::string&, bool)> openPointStyleEditor;
    Hook<void(Editor&, const std::string&, bool)> openStyleEditor;
};

// The one record of hooks, filled before main runs.
EditorHooks& editorHooks();

// A providing folder's static initialiser: `const HookInstaller installed([](EditorHooks& h) {...});`
// fills its hooks before main runs.
struct HookInstaller {
    explicit HookInstaller(void (*fill)(EditorHooks&)) { fill(editorHooks()); }
};

} // namespace kz
