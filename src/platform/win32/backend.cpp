// The Win32 backend: the application's hidden window, the window classes, the message loop and
// the conversions at the seam. user32, gdi32 and comctl32 alone.
#include <memory>
#include <string>

#include "platform/forms.h"
#include "platform/input.h"
#include "platform/numbers.h"
#include "platform/win32/win32backend.h"

namespace win32backend {

namespace {

HWND appWindow = nullptr;
bool quitting = false;

LRESULT CALLBACK AppProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_SETTINGCHANGE) {
        // "intl" comes with a change of the regional settings; some senders give no name.
        const auto* area = reinterpret_cast<const wchar_t*>(lp);
        if (!area || lstrcmpiW(area, L"intl") == 0)
            ReadUserSeparator();
        return 0;
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
}

// Per-monitor awareness where the system has it (Windows 10 1703, then 8.1); older systems run
// the program at 96 dpi, scaled by the system. Looked up at run time so that the program starts
// on Windows 7.
void BecomeDpiAware() {
    using ContextFn = BOOL(WINAPI*)(HANDLE);
    if (HMODULE user = GetModuleHandleW(L"user32.dll")) {
        if (auto set = reinterpret_cast<ContextFn>(
                reinterpret_cast<void*>(GetProcAddress(user, "SetProcessDpiAwarenessContext")))) {
            // DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2
            if (set(reinterpret_cast<HANDLE>(static_cast<INT_PTR>(-4))))
                return;
        }
    }
    using AwarenessFn = HRESULT(WINAPI*)(int);
    if (HMODULE shcore = LoadLibraryW(L"shcore.dll")) {
        if (auto set = reinterpret_cast<AwarenessFn>(
                reinterpret_cast<void*>(GetProcAddress(shcore, "SetProcessDpiAwareness")))) {
            if (set(2) >= 0)  // PROCESS_PER_MONITOR_DPI_AWARE
                return;
        }
    }
    SetProcessDPIAware();
}

class Win32Backend : public backend::Backend {
  public:
    Win32Backend() {
        BecomeDpiAware();
        INITCOMMONCONTROLSEX icc{sizeof(icc), ICC_STANDARD_CLASSES | ICC_BAR_CLASSES};
        InitCommonControlsEx(&icc);
        RegisterFormClasses();
        RegisterControlClasses();
        RegisterBoxClass();
        RegisterHelpClasses();
        WNDCLASSW app{};
        app.lpfnWndProc = AppProc;
        app.hInstance = Instance();
        app.lpszClassName = L"QuorvelApplication";
        RegisterClassW(&app);
        appWindow = CreateWindowExW(0, app.lpszClassName, L"Quorvel", WS_POPUP, 0, 0, 0, 0, nullptr,
                                    nullptr, Instance(), nullptr);
        ReadUserSeparator();
    }
    void SetTitle(const String& title) override { SetWindowTextW(appWindow, Wide(title).c_str()); }
    // In layout pixels, as the core places the forms' outer sizes on it.
    TRect ScreenRect() const override {
        const double scale = ScaleOf(nullptr);
        return {0, 0, Unscaled(GetSystemMetrics(SM_CXSCREEN), scale),
                Unscaled(GetSystemMetrics(SM_CYSCREEN), scale)};
    }
    std::unique_ptr<backend::Window> CreateWindow(TForm& form) override;
    std::unique_ptr<backend::ControlView> CreateControl(TControl& control) override;
    int RunBox(const backend::BoxSpec& box) override { return RunMessageBox(box); }
    void ShowHelp(TForm* owner, const HelpTopic& topic) override { ShowHelpViewer(owner, topic); }
    void RunLoop() override {
        quitting = false;
        MSG msg;
        while (!quitting && GetMessageW(&msg, nullptr, 0, 0) > 0) {
            if (PreTranslate(msg))
                continue;
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }
    void QuitLoop() override {
        quitting = true;
        PostMessageW(appWindow, WM_NULL, 0, 0);
    }
    void ProcessEvents() override {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) {
                PostQuitMessage(int(msg.wParam));
                break;
            }
            if (PreTranslate(msg))
                continue;
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }
};

}  // namespace

std::unique_ptr<backend::Window> CreateFormWindow(TForm& form);
std::unique_ptr<backend::ControlView> CreateControlView(TControl& control);

std::unique_ptr<backend::Window> Win32Backend::CreateWindow(TForm& form) {
    return CreateFormWindow(form);
}
std::unique_ptr<backend::ControlView> Win32Backend::CreateControl(TControl& control) {
    return CreateControlView(control);
}

HINSTANCE Instance() {
    return GetModuleHandleW(nullptr);
}

HWND AppWindow() {
    return appWindow;
}

std::wstring Wide(const String& text) {
    if (text.empty())
        return {};
    const int n = MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0);
    std::wstring out(std::size_t(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), out.data(), n);
    return out;
}

String Narrow(const wchar_t* text, int length) {
    if (!text || length == 0)
        return {};
    if (length < 0)
        length = lstrlenW(text);
    const int n = WideCharToMultiByte(CP_UTF8, 0, text, length, nullptr, 0, nullptr, nullptr);
    String out(std::size_t(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, length, out.data(), n, nullptr, nullptr);
    return out;
}

void RegisterWindowClass(const wchar_t* name, WNDPROC proc, LPCWSTR cursor, HBRUSH background) {
    WNDCLASSEXW cls{};
    cls.cbSize = sizeof(cls);
    cls.lpfnWndProc = proc;
    cls.hInstance = Instance();
    cls.hCursor = cursor ? LoadCursorW(nullptr, cursor) : nullptr;
    cls.hbrBackground = background;
    // The program's icon (resource 1) in every title bar of ours and on the task bar.
    cls.hIcon = LoadIconW(Instance(), MAKEINTRESOURCEW(1));
    cls.lpszClassName = name;
    RegisterClassExW(&cls);
}

void ReadUserSeparator() {
    wchar_t point[8] = {};
    const int n = GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, point, 8);
    // The number grammar works on single bytes; a separator outside ASCII falls back to '.'.
    const bool ascii = n == 2 && point[0] > 0 && point[0] < 0x80;
    SetDecimalSeparator(ascii ? char(point[0]) : '.');
}

}  // namespace win32backend

// Tells the linker to take this file from the backend's archive, wherever it stands on the link
// line: the core calls CreateBackend, and the core's archive may come after this one.
extern "C" {
int quorvel_win32_backend = 0;
}

std::unique_ptr<backend::Backend> backend::CreateBackend(const char*) {
    return std::make_unique<win32backend::Win32Backend>();
}
