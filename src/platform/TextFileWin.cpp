// SPDX-License-Identifier: MIT
#include "TextFile.h"

#include "Errors.h"
#include "FileReading.h"
#include "WinPath.h"

#include <algorithm>

#include <windows.h>

// Files are opened as the program asks Windows to open them: reading lets others read but not write.
namespace platform {

namespace {

const wchar_t *wide(const QString &text)
{
    return reinterpret_cast<const wchar_t *>(text.utf16());
}

class Handle {
public:
    explicit Handle(HANDLE handle)
        : m_handle(handle)
    {
    }
    ~Handle()
    {
        if (isOpen())
            ::CloseHandle(m_handle);
    }
    Handle(const Handle &) = delete;
    Handle &operator=(const Handle &) = delete;

    bool isOpen() const { return m_handle != INVALID_HANDLE_VALUE; }
    HANDLE get() const { return m_handle; }

private:
    HANDLE m_handle;
};

bool writeAll(HANDLE file, const QByteArray &bytes)
{
    for (qsizetype at = 0; at < bytes.size();) {
        const DWORD chunk = DWORD(std::min<qsizetype>(bytes.size() - at, 1 << 30));
        DWORD written = 0;
        if (!::WriteFile(file, bytes.constData() + at, chunk, &written, nullptr))
            return false;
        at += qsizetype(written);
    }
    return true;
}

// A file beside the target for the new content; empty when the folder takes no new files.
QString newFileBeside(const QString &fullPath)
{
    wchar_t name[MAX_PATH];
    const QString folder = directoryPart(fullPath);
    if (folder.size() >= MAX_PATH - 14 || !::GetTempFileNameW(wide(folder), L"cs", 0, name))
        return {};
    return QString::fromWCharArray(name);
}

[[noreturn]] void failCreate(const QString &fullPath, DWORD error)
{
    throw FileCreateError(fullPath, windowsReason(error));
}

// Writes the content into the file itself, for a folder that takes no new files.
void writeInPlace(const QString &fullPath, const QByteArray &bytes)
{
    const Handle file(::CreateFileW(wide(fullPath), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.isOpen() || !writeAll(file.get(), bytes))
        failCreate(fullPath, ::GetLastError());
}

} // namespace

void readFileBytes(const QString &windowsPath, QByteArray &bytes, qint64 sizeLimit, const EnoughRead &enough)
{
    const QString fullPath = expandFileName(windowsPath);
    const Handle file(::CreateFileW(wide(fullPath), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                    FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    if (!file.isOpen())
        throw FileOpenError(fullPath, windowsReason(::GetLastError()));
    if (::GetFileType(file.get()) != FILE_TYPE_DISK)
        throw FileOpenError(fullPath, notRegularFileReason());
    const auto readSome = [&](char *data, qsizetype count) {
        DWORD done = 0;
        if (!::ReadFile(file.get(), data, DWORD(std::min<qsizetype>(count, 1 << 30)), &done, nullptr))
            throw FileOpenError(fullPath, windowsReason(::GetLastError()));
        return qsizetype(done);
    };
    readOpenFile(fullPath, sizeLimit, enough, bytes, readSome, [&] {
        LARGE_INTEGER size{};
        if (!::GetFileSizeEx(file.get(), &size))
            throw FileOpenError(fullPath, windowsReason(::GetLastError()));
        if (size.QuadPart > sizeLimit)
            throw FileOpenError(fullPath, tooLargeReason(sizeLimit));
        return qint64(size.QuadPart);
    });
}

bool fileStartInMemory(const QString &)
{
    return false; // Windows does not tell without reading
}

void writeFileBytes(const QString &windowsPath, const QByteArray &bytes)
{
    const QString fullPath = expandFileName(windowsPath);
    const DWORD attributes = ::GetFileAttributesW(wide(fullPath));
    const bool exists = attributes != INVALID_FILE_ATTRIBUTES;
    if (exists && (attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY)))
        failCreate(fullPath, ERROR_ACCESS_DENIED);
    if (!exists && ::GetLastError() == ERROR_PATH_NOT_FOUND)
        failCreate(fullPath, ERROR_PATH_NOT_FOUND);

    const QString newFile = newFileBeside(fullPath);
    if (newFile.isEmpty()) {
        writeInPlace(fullPath, bytes);
        return;
    }
    {
        const Handle file(::CreateFileW(wide(newFile), GENERIC_WRITE, 0, nullptr, TRUNCATE_EXISTING,
                                        FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!file.isOpen() || !writeAll(file.get(), bytes) || !::FlushFileBuffers(file.get())) {
            const DWORD error = ::GetLastError();
            ::DeleteFileW(wide(newFile));
            failCreate(fullPath, error);
        }
    }
    // The new content takes the old file's place whole; ReplaceFile keeps the old file's attributes
    // and permissions.
    const bool replaced = exists ? ::ReplaceFileW(wide(fullPath), wide(newFile), nullptr,
                                                  REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr)
                                 : ::MoveFileExW(wide(newFile), wide(fullPath), MOVEFILE_REPLACE_EXISTING);
    if (!replaced) {
        const DWORD error = ::GetLastError();
        ::DeleteFileW(wide(newFile));
        failCreate(fullPath, error);
    }
}

} // namespace platform
