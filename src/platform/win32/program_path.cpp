/*
 * Asks Windows for the running program's path, doubling the buffer from MAX_PATH until the name
 * fits whole.
 */
#include "platform/win32/program_path.h"

#include <string>

#define WIN32_LEAN_AND_MEAN
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

std::filesystem::path WindowsProgramPath() {
    std::wstring buffer(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n = GetModuleFileNameW(nullptr, buffer.data(), DWORD(buffer.size()));
        if (n == 0)
            return {};
        // A name cut short returns the full buffer size, so only a smaller count means a whole
        // name.
        if (n < buffer.size())
            return std::filesystem::path(buffer.substr(0, n));
        // Cut short: long paths reach 32767 characters.
        if (buffer.size() >= 32768)
            return {};
        buffer.resize(buffer.size() * 2);
    }
}
