/*
 * Reads the four numbers of a Windows file's fixed version information, using the Win32 version
 * API: it gets the size, then the block, then the root value. Other platforms get nothing.
 */
#include "updates/VersionResource.h"

#ifdef _WIN32
#include <windows.h>

#include <vector>
#endif

namespace tarvolaqb {

std::optional<std::array<int, 4>> ReadVersionResource(const std::wstring& filePath) {
#ifdef _WIN32
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(filePath.c_str(), &ignored);
    // A size of 0 means the file cannot be read or has no version resource.
    if (size == 0) return std::nullopt;
    std::vector<unsigned char> block(size);
    if (!GetFileVersionInfoW(filePath.c_str(), 0, size, block.data())) return std::nullopt;
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    // The root query "\\" yields the fixed structure. Its length and signature are checked before
    // any field is read.
    if (!VerQueryValueW(block.data(), L"\\", reinterpret_cast<void**>(&fixed), &length) || !fixed ||
        length < sizeof(VS_FIXEDFILEINFO) || fixed->dwSignature != 0xFEEF04BD)
        return std::nullopt;
    // The high word of dwFileVersionMS is the major number and the low word the minor. The words
    // of dwFileVersionLS are release and build.
    return std::array<int, 4>{int(HIWORD(fixed->dwFileVersionMS)), int(LOWORD(fixed->dwFileVersionMS)),
                              int(HIWORD(fixed->dwFileVersionLS)), int(LOWORD(fixed->dwFileVersionLS))};
#else
    (void)filePath;
    return std::nullopt;
#endif
}

}  // namespace tarvolaqb
