#pragma once

namespace kz {

// Lets the lower layers reach the interface's popups and the dialogs of the modules above the
// command shell (ProcessState::interfaceHooks). Called once at start-up, and by tests after
// every reset of the program-wide state.
void installInterfaceHooks();

} // namespace kz
