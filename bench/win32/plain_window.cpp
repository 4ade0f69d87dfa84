// The baseline of the start-up benchmark: the smallest program of the same kind, a window with a
// label and a button on plain Win32, built as Quorvel.exe is (static, GUI, the same compiler).
#ifndef UNICODE
#define UNICODE
#endif
#include <windows.h>

namespace {

LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_CLOSE || (msg == WM_COMMAND && HIWORD(wp) == BN_CLICKED)) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
}

}  // namespace

int main() {
    HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSW cls{};
    cls.lpfnWndProc = Proc;
    cls.hInstance = instance;
    cls.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    // The main window's colour, so that the benchmark waits for the same pixel.
    cls.hbrBackground = CreateSolidBrush(0x808000);
    cls.lpszClassName = L"PlainWindow";
    RegisterClassW(&cls);
    RECT r{0, 0, 778, 548};
    const DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME;
    AdjustWindowRect(&r, style, FALSE);
    HWND window =
        CreateWindowExW(WS_EX_APPWINDOW, cls.lpszClassName, L"Plain", style, 242, 211,
                        r.right - r.left, r.bottom - r.top, nullptr, nullptr, instance, nullptr);
    CreateWindowExW(0, L"STATIC", L"Для начала работы нажмите одну из клавиш",
                    WS_CHILD | WS_VISIBLE, 224, 176, 361, 33, window, nullptr, instance, nullptr);
    CreateWindowExW(0, L"BUTTON", L"Выход", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 272, 480, 257,
                    41, window, nullptr, instance, nullptr);
    ShowWindow(window, SW_SHOWNORMAL);
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    return 0;
}
