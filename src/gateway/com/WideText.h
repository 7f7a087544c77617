/*
 * Converts text between UTF-8 and UTF-16 with the Windows conversion calls, for the code that
 * meets BSTRs.
 */
#pragma once

// UTF-8 and UTF-16 text on Windows, for the code that speaks BSTRs.

#include <windows.h>

#include <string>

namespace tarvolaqb::com {

inline std::string ToUtf8(const std::wstring& text) {
    if (text.empty()) return {};
    // The first call, with no buffer, measures the output length, and the second fills a string of
    // exactly that size. Empty input returns at once, because these calls fail on a length of
    // zero.
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0,
                                         nullptr, nullptr);
    std::string out(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), size, nullptr,
                        nullptr);
    return out;
}

inline std::wstring FromUtf8(const std::string& text) {
    if (text.empty()) return {};
    // Measures and then fills in the same way as ToUtf8, in the other direction.
    const int size = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring out(static_cast<std::size_t>(size), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), size);
    return out;
}

}  // namespace tarvolaqb::com
