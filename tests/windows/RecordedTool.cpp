// Stands in for Windows' icacls.exe and schtasks.exe in the installer's Wine
// prefix, where Wine's own set no right and make no task from a command line.
// Each call appends its command line (without the program) as one UTF-8 line
// to <TARVOLAQB_RECORD_DIR>\<program>.txt, so the test reads exactly what the
// installer asked for. As schtasks it also keeps the tasks, one file per name
// in <TARVOLAQB_RECORD_DIR>\tasks holding the /Create line: /Delete removes
// it, /Query answers whether it is there. TARVOLAQB_FAIL_TOOL=icacls (or
// schtasks) makes that program answer 5, as a refused call does.
#include <windows.h>
// shellapi.h needs windows.h first.
#include <shellapi.h>

#include <string>

namespace {

std::wstring Env(const wchar_t* name) {
    wchar_t value[1024];
    const DWORD length = GetEnvironmentVariableW(name, value, 1024);
    return length > 0 && length < 1024 ? std::wstring(value, length) : std::wstring();
}

void AppendLine(const std::wstring& path, const std::wstring& text) {
    const int bytes = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
    std::string utf8(bytes, '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, utf8.data(), bytes, nullptr, nullptr);
    utf8.back() = '\n';
    const HANDLE file =
        CreateFileW(path.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ, nullptr, OPEN_ALWAYS, 0, nullptr);
    DWORD written = 0;
    WriteFile(file, utf8.data(), static_cast<DWORD>(utf8.size()), &written, nullptr);
    CloseHandle(file);
}

// The command line after the program's own name, as the caller wrote it.
std::wstring Arguments() {
    const wchar_t* line = GetCommandLineW();
    bool quoted = false;
    for (; *line && (quoted || (*line != L' ' && *line != L'\t')); ++line)
        if (*line == L'"') quoted = !quoted;
    while (*line == L' ' || *line == L'\t') ++line;
    return line;
}

int Schtasks(const std::wstring& folder) {
    int count = 0;
    wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &count);
    std::wstring action;
    std::wstring name;
    for (int i = 1; i < count; ++i) {
        const std::wstring argument = argv[i];
        if (argument == L"/Create" || argument == L"/Delete" || argument == L"/Query") action = argument;
        if (argument == L"/TN" && i + 1 < count) name = argv[i + 1];
    }
    LocalFree(argv);
    const std::wstring tasks = folder + L"\\tasks";
    CreateDirectoryW(tasks.c_str(), nullptr);
    const std::wstring task = tasks + L"\\" + name;
    if (name.empty()) return 1;
    if (action == L"/Create") {
        DeleteFileW(task.c_str());
        AppendLine(task, Arguments());
        return 0;
    }
    if (action == L"/Delete") return DeleteFileW(task.c_str()) ? 0 : 1;
    return GetFileAttributesW(task.c_str()) == INVALID_FILE_ATTRIBUTES ? 1 : 0;
}

}  // namespace

int wmain() {
    wchar_t path[MAX_PATH];
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring program(path);
    program = program.substr(program.find_last_of(L'\\') + 1);
    program = program.substr(0, program.find_last_of(L'.'));
    for (wchar_t& c : program) c = static_cast<wchar_t>(towlower(c));

    std::wstring folder = Env(L"TARVOLAQB_RECORD_DIR");
    if (folder.empty()) folder = L"C:\\recorded";
    CreateDirectoryW(folder.c_str(), nullptr);
    AppendLine(folder + L"\\" + program + L".txt", Arguments());
    if (Env(L"TARVOLAQB_FAIL_TOOL") == program) return 5;
    return program == L"schtasks" ? Schtasks(folder) : 0;
}
