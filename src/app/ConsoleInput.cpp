/*
 * Tells what standard input is and reads from it. There are separate Windows and POSIX versions of
 * the kind test and of the hidden line read, and one shared reader of all input.
 */
#include "app/ConsoleInput.h"

#include <cstdio>
#include <iostream>
#include <iterator>

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>
#endif

namespace tarvolaqb {

#ifdef _WIN32

InputKind StandardInputKind() {
    const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
    if (input == nullptr || input == INVALID_HANDLE_VALUE) return InputKind::None;
    DWORD mode = 0;
    switch (GetFileType(input)) {
        case FILE_TYPE_CHAR:  // the console, or the NUL device that is no console
            // NUL and the console are both FILE_TYPE_CHAR; GetConsoleMode succeeds only on a real
            // console.
            return GetConsoleMode(input, &mode) ? InputKind::Terminal : InputKind::None;
        case FILE_TYPE_PIPE:
        case FILE_TYPE_DISK:
            return InputKind::Stream;
        default:
            return InputKind::None;
    }
}

std::string ReadHiddenLine(const std::string& prompt) {
    const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
    DWORD mode = 0;
    GetConsoleMode(input, &mode);
    // ENABLE_LINE_INPUT stays on so that ReadConsoleW returns when Enter is pressed.
    SetConsoleMode(input, (mode & ~ENABLE_ECHO_INPUT) | ENABLE_LINE_INPUT);
    std::fputs(prompt.c_str(), stderr);
    std::fflush(stderr);
    std::wstring line;
    wchar_t buffer[256];
    DWORD read = 0;
    // Reads chunks of up to 256 wide characters until a newline arrives, a read fails or a read
    // returns nothing.
    while (ReadConsoleW(input, buffer, 256, &read, nullptr) && read > 0) {
        line.append(buffer, read);
        if (line.find(L'\n') != std::wstring::npos) break;
    }
    // The saved console mode comes back before the text is converted.
    SetConsoleMode(input, mode);
    std::fputs("\n", stderr);
    // A console line ends with CR LF, so the text is cut at the first of either.
    const std::size_t end = line.find_first_of(L"\r\n");
    if (end != std::wstring::npos) line.resize(end);
    if (line.empty()) return {};
    // A two-pass conversion: the first call only measures the UTF-8 size, and the second fills a
    // string of that size.
    const int size = WideCharToMultiByte(CP_UTF8, 0, line.data(), static_cast<int>(line.size()), nullptr, 0,
                                         nullptr, nullptr);
    std::string text(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, line.data(), static_cast<int>(line.size()), text.data(), size, nullptr,
                        nullptr);
    return text;
}

#else

InputKind StandardInputKind() {
    // A terminal is tested first, so a tty never counts as a stream.
    if (isatty(STDIN_FILENO)) return InputKind::Terminal;
    struct stat status {};
    if (fstat(STDIN_FILENO, &status) != 0) return InputKind::None;
    // Pipes, regular files and sockets are streams; other kinds, such as a character device like
    // /dev/null, give None.
    if (S_ISFIFO(status.st_mode) || S_ISREG(status.st_mode) || S_ISSOCK(status.st_mode))
        return InputKind::Stream;
    return InputKind::None;
}

// The echo goes off before the prompt shows, so nothing typed after the
// prompt can be echoed or thrown away.
std::string ReadHiddenLine(const std::string& prompt) {
    termios saved{};
    // tcgetattr fails when stdin is not a terminal; the prompt still shows and the line is read
    // with echo untouched.
    const bool terminal = tcgetattr(STDIN_FILENO, &saved) == 0;
    if (terminal) {
        termios hidden = saved;
        hidden.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &hidden);
    }
    std::fputs(prompt.c_str(), stderr);
    std::fflush(stderr);
    std::string line;
    std::getline(std::cin, line);
    // TCSANOW puts the saved settings back at once.
    if (terminal) tcsetattr(STDIN_FILENO, TCSANOW, &saved);
    // The Enter typed by the user was not echoed, so the line break is written here.
    std::fputs("\n", stderr);
    // Strips the CR of a CR LF line end that getline leaves behind.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
}

#endif

std::string ReadAllStandardInput() {
    // istreambuf_iterator copies every byte, whitespace and line ends included, up to end of file.
    return {std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>()};
}

}  // namespace tarvolaqb
