// SPDX-License-Identifier: MIT
#include "TextFile.h"

#include "Errors.h"
#include "FileReading.h"
#include "WinPath.h"
#include "WriteLeftovers.h"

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

[[noreturn]] void failCreate(const QString &fullPath, DWORD error)
{
    throw FileCreateError(fullPath, windowsReason(error));
}

// A leftover of the write of fullPath in folder, opened without sharing: while it is open, no start
// can open it, so none takes it for a killed write's. Not open when the folder takes no new files.
Handle createLeftover(const QString &folder, const QString &fullPath, LeftoverKind kind, QString &leftover)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        leftover = withTrailingDelimiter(folder) + leftoverName(fileNamePart(fullPath), kind);
        HANDLE file = ::CreateFileW(wide(leftover), GENERIC_READ | GENERIC_WRITE | DELETE, 0, nullptr, CREATE_NEW,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file != INVALID_HANDLE_VALUE || ::GetLastError() != ERROR_FILE_EXISTS)
            return Handle(file);
    }
    return Handle(INVALID_HANDLE_VALUE);
}

// Removed once its handle closes.
bool removeOnClose(HANDLE file)
{
    FILE_DISPOSITION_INFO disposition{};
    disposition.DeleteFile = TRUE;
    return ::SetFileInformationByHandle(file, FileDispositionInfo, &disposition, sizeof disposition);
}

bool readAll(HANDLE file, QByteArray &bytes)
{
    bytes.clear();
    char buffer[65536];
    for (;;) {
        DWORD done = 0;
        if (!::ReadFile(file, buffer, sizeof buffer, &done, nullptr))
            return false;
        if (done == 0)
            return true;
        bytes.append(buffer, qsizetype(done));
    }
}

// The whole content of the open file made bytes, on the disk.
bool rewrite(HANDLE file, const QByteArray &bytes)
{
    LARGE_INTEGER start{};
    return ::SetFilePointerEx(file, start, nullptr, FILE_BEGIN) && writeAll(file, bytes) && ::SetEndOfFile(file)
           && ::FlushFileBuffers(file);
}

QString temporaryFolder()
{
    wchar_t folder[MAX_PATH + 1];
    const DWORD length = ::GetTempPathW(MAX_PATH + 1, folder);
    return length == 0 || length > MAX_PATH ? QString() : QString::fromWCharArray(folder, int(length));
}

// Writes the content into the file itself, for a folder that takes no new files: after a backup of
// the old content in the temporary folder, which names the file and is removed once the new content
// is on the disk. A kill in between leaves the backup for the next start to write back.
void writeInPlace(const QString &fullPath, const QByteArray &bytes)
{
    const Handle file(::CreateFileW(wide(fullPath), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    QByteArray oldContent;
    if (!file.isOpen() || !readAll(file.get(), oldContent))
        failCreate(fullPath, ::GetLastError());
    QString backupPath;
    const Handle backup = createLeftover(temporaryFolder(), fullPath, LeftoverKind::Backup, backupPath);
    if (!backup.isOpen())
        failCreate(fullPath, ::GetLastError());
    if (!writeAll(backup.get(), backupBytes(fullPath.toUtf8(), oldContent)) || !::FlushFileBuffers(backup.get())) {
        const DWORD error = ::GetLastError();
        removeOnClose(backup.get());
        failCreate(fullPath, error);
    }
    if (!rewrite(file.get(), bytes)) {
        const DWORD error = ::GetLastError();
        // The old content fits where it was; should that fail as well, the backup stays for the next start.
        if (rewrite(file.get(), oldContent))
            removeOnClose(backup.get());
        failCreate(fullPath, error);
    }
    removeOnClose(backup.get());
}

// Finishes what a killed write left at leftover; 0, or the error of a failed write-back.
DWORD repairLeftover(const QString &fullPath, const QString &leftover, LeftoverKind kind)
{
    // Not to be had while its writer is still at work: that one holds it without sharing.
    const Handle file(::CreateFileW(wide(leftover), GENERIC_READ | DELETE, 0, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.isOpen())
        return ERROR_SUCCESS;
    if (kind == LeftoverKind::Backup) {
        QByteArray bytes;
        if (!readAll(file.get(), bytes))
            return ERROR_SUCCESS;
        const BackupReading backup = readBackup(bytes, fullPath.toUtf8());
        if (backup.state == BackupReading::NotOurs || backup.state == BackupReading::OfOtherFile)
            return ERROR_SUCCESS;
        if (backup.state == BackupReading::Whole) {
            // A file removed since the write was killed is not brought back.
            const Handle target(::CreateFileW(wide(fullPath), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
            if (!target.isOpen() && ::GetLastError() != ERROR_FILE_NOT_FOUND)
                return ::GetLastError();
            if (target.isOpen() && !rewrite(target.get(), backup.content))
                return ::GetLastError();
        }
    }
    removeOnClose(file.get());
    return ERROR_SUCCESS;
}

// The entries of folder that may be leftovers of fileName.
QStringList leftoverCandidates(const QString &folder, const QString &fileName)
{
    QStringList names;
    WIN32_FIND_DATAW found;
    const QString mask = withTrailingDelimiter(folder) + fileName + QStringLiteral(".*");
    HANDLE search = ::FindFirstFileW(wide(mask), &found);
    if (search == INVALID_HANDLE_VALUE)
        return names;
    do {
        names.append(QString::fromWCharArray(found.cFileName));
    } while (::FindNextFileW(search, &found));
    ::FindClose(search);
    return names;
}

DWORD repairLeftoversOf(const QString &fullPath)
{
    const QString fileName = fileNamePart(fullPath);
    const QString beside = directoryPart(fullPath);
    DWORD failure = ERROR_SUCCESS;
    for (const QString &name : leftoverCandidates(beside, fileName)) {
        const QString leftover = withTrailingDelimiter(beside) + name;
        if (isLeftoverOf(name, fileName, LeftoverKind::NewContent))
            repairLeftover(fullPath, leftover, LeftoverKind::NewContent);
        else if (isLeftoverOf(name, fileName, LeftoverKind::Backup) && failure == ERROR_SUCCESS)
            failure = repairLeftover(fullPath, leftover, LeftoverKind::Backup);
    }
    const QString temporary = temporaryFolder();
    if (temporary.isEmpty())
        return failure;
    for (const QString &name : leftoverCandidates(temporary, fileName)) {
        if (isLeftoverOf(name, fileName, LeftoverKind::Backup) && failure == ERROR_SUCCESS)
            failure = repairLeftover(fullPath, withTrailingDelimiter(temporary) + name, LeftoverKind::Backup);
    }
    return failure;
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
    // A killed write's backup goes back first: the old content must be whole before it is copied.
    if (const DWORD error = repairLeftoversOf(fullPath))
        failCreate(fullPath, error);

    QString newFile;
    {
        const Handle file = createLeftover(directoryPart(fullPath), fullPath, LeftoverKind::NewContent, newFile);
        if (!file.isOpen()) {
            if (!exists)
                failCreate(fullPath, ::GetLastError());
            writeInPlace(fullPath, bytes);
            return;
        }
        if (!writeAll(file.get(), bytes) || !::FlushFileBuffers(file.get())) {
            const DWORD error = ::GetLastError();
            removeOnClose(file.get());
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

void repairFileWrites(const QString &windowsPath)
{
    repairLeftoversOf(expandFileName(windowsPath));
}

} // namespace platform
