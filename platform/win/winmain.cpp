#include "platform/win/main_window.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    if (!kz::startShell()) return 1;
    HWND window = kz::createMainWindow(instance);
    if (!window) {
        kz::stopShell();
        return 1;
    }
    ShowWindow(window, SW_SHOWMAXIMIZED);
    UpdateWindow(window);
    SetTimer(window, kz::kTickTimer, kz::kTickMs, nullptr);

    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    kz::stopShell();
    return 0;
}
