// SPDX-License-Identifier: MIT
#include "WinPath.h"

#include "Errors.h"

#include <QDir>

#include <optional>

#include <windows.h>

// On Windows a Windows path is the host path: every answer comes from Windows itself.
namespace platform {

namespace {

const wchar_t *wide(const QString &text)
{
    return reinterpret_cast<const wchar_t *>(text.utf16());
}

// Calls fill(buffer, size) until the answer fits: fill returns the length written, or the size it
// needs when the buffer is too small, or 0 on failure.
template <typename Fill>
std::optional<QString> askForText(Fill fill)
{
    QList<wchar_t> buffer(MAX_PATH);
    for (;;) {
        const DWORD length = fill(buffer.data(), DWORD(buffer.size()));
        if (length == 0)
            return std::nullopt;
        if (length < DWORD(buffer.size()))
            return QString::fromWCharArray(buffer.constData(), qsizetype(length));
        buffer.resize(qsizetype(length) + 1);
    }
}

DWORD attributesOf(const QString &windowsPath)
{
    const QString full = expandFileName(windowsPath);
    return full.isEmpty() ? INVALID_FILE_ATTRIBUTES : ::GetFileAttributesW(wide(full));
}

// Windows 8.1 and later tell GetVersionEx's callers 6.2 unless their manifest names the newer
// system; RtlGetVersion tells every caller the truth.
WindowsVersion systemVersion()
{
    using RtlGetVersionFunction = LONG(WINAPI *)(OSVERSIONINFOW *);
    const HMODULE ntdll = ::GetModuleHandleW(L"ntdll.dll");
    const auto rtlGetVersion = ntdll ? reinterpret_cast<RtlGetVersionFunction>(
                                       reinterpret_cast<void *>(::GetProcAddress(ntdll, "RtlGetVersion")))
                                     : nullptr;
    OSVERSIONINFOW info{};
    info.dwOSVersionInfoSize = sizeof(info);
    if (!rtlGetVersion || rtlGetVersion(&info) != 0)
        return {};
    return {int(info.dwMajorVersion), int(info.dwMinorVersion)};
}

std::optional<WindowsVersion> g_versionSetByTest;

} // namespace

QString hostPath(const QString &windowsPath)
{
    return expandFileName(windowsPath);
}

QString hostPathAsWritten(const QString &fullPath)
{
    return fullPath;
}

QString windowsPath(const QString &hostPath)
{
    return expandFileName(QDir::toNativeSeparators(hostPath));
}

QString expandFileName(const QString &path)
{
    if (path.isEmpty())
        return {};
    const std::optional<QString> full = askForText(
            [&path](wchar_t *buffer, DWORD size) { return ::GetFullPathNameW(wide(path), size, buffer, nullptr); });
    return full.value_or(path);
}

QString currentDirectory()
{
    return askForText([](wchar_t *buffer, DWORD size) { return ::GetCurrentDirectoryW(size, buffer); })
            .value_or(QString());
}

void setCurrentDirectory(const QString &windowsPath)
{
    const QString full = expandFileName(windowsPath);
    if (full.isEmpty() || !::SetCurrentDirectoryW(wide(full)))
        throw InOutError(int(full.isEmpty() ? ERROR_PATH_NOT_FOUND : ::GetLastError()));
}

// No Wine prefix: Windows is the system itself.
QString winePrefix()
{
    return {};
}

void checkDriveMap()
{
    // Windows paths reach the disk without a drive map.
}

QString configuredPath(const QString &value)
{
    return value;
}

void setCurrentHostDirectory(const QString &hostPath)
{
    setCurrentDirectory(QDir::toNativeSeparators(hostPath));
}

bool directoryExists(const QString &windowsPath)
{
    const DWORD attributes = attributesOf(windowsPath);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool fileExists(const QString &windowsPath)
{
    const DWORD attributes = attributesOf(windowsPath);
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

QString programFilePath()
{
    // GetModuleFileNameW fills the whole buffer, without an error, when the name is cut short.
    QList<wchar_t> buffer(MAX_PATH);
    for (;;) {
        const DWORD length = ::GetModuleFileNameW(nullptr, buffer.data(), DWORD(buffer.size()));
        if (length < DWORD(buffer.size()))
            return QString::fromWCharArray(buffer.constData(), qsizetype(length));
        buffer.resize(2 * buffer.size());
    }
}

WindowsVersion windowsVersion()
{
    static const WindowsVersion system = systemVersion();
    return g_versionSetByTest.value_or(system);
}

void setWindowsVersion(WindowsVersion version)
{
    g_versionSetByTest = version;
}

} // namespace platform
