// SPDX-License-Identifier: MIT
#include "FileReplace.h"

#include "HostName.h"
#include "WriteLeftovers.h"

#include <QDir>
#include <QList>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace platform {

namespace {

// Closes the descriptor it holds when it goes, unless it was closed on purpose (to see close's result).
class Descriptor {
public:
    explicit Descriptor(int fd = -1)
        : m_fd(fd)
    {
    }
    ~Descriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;

    int get() const { return m_fd; }
    bool isOpen() const { return m_fd >= 0; }
    void reset(int fd)
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = fd;
    }
    // 0, or the errno value of a failed flush or close: a network file system reports a failed write there.
    int syncAndClose()
    {
        const int synced = ::fsync(m_fd) == 0 ? 0 : errno;
        const int closed = ::close(m_fd) == 0 ? 0 : errno;
        m_fd = -1;
        return synced != 0 ? synced : closed;
    }

private:
    int m_fd;
};

// A new file created beside (or in place of) others, removed when it goes unless kept.
struct CreatedFile {
    QByteArray path;
    Descriptor file;
    bool kept = false;

    ~CreatedFile()
    {
        if (!path.isEmpty() && !kept)
            ::unlink(path.constData());
    }
};

int writeAll(int fd, const QByteArray &bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t count = ::pwrite(fd, bytes.constData() + done, size_t(bytes.size() - done), off_t(done));
        if (count < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        if (count == 0)
            return ENOSPC;
        done += count;
    }
    return 0;
}

int readAll(int fd, QByteArray &bytes)
{
    bytes.clear();
    char buffer[65536];
    for (;;) {
        const ssize_t count = ::pread(fd, buffer, sizeof buffer, off_t(bytes.size()));
        if (count == 0)
            return 0;
        if (count < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        bytes.append(buffer, count);
    }
}

QByteArray folderOf(const QByteArray &path)
{
    const qsizetype slash = path.lastIndexOf('/');
    return slash < 0 ? QByteArray(".") : slash == 0 ? QByteArray("/") : path.left(slash);
}

QString nameOf(const QByteArray &path)
{
    return fromHostName(QByteArrayView(path).sliced(path.lastIndexOf('/') + 1));
}

// Makes the names made or removed in the folder last through a power cut.
void syncFolder(const QByteArray &folder)
{
    const Descriptor directory(::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (directory.isOpen())
        ::fsync(directory.get());
}

// Creates a leftover of the file at path in folder, opened for writing and locked for as long as it
// is open: the lock tells a start that runs meanwhile that its writer is still at work.
int createLeftover(const QByteArray &folder, const QByteArray &path, LeftoverKind kind, mode_t mode,
                   CreatedFile &created)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QByteArray leftover = folder + '/' + toHostName(leftoverName(nameOf(path), kind));
        const int fd = ::open(leftover.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            return errno;
        }
        created.file.reset(fd);
        created.path = leftover;
        // Another start may have taken it for a killed write's and removed it before the lock was had.
        struct stat status;
        if (::flock(fd, LOCK_EX) == 0 && ::fstat(fd, &status) == 0 && status.st_nlink > 0)
            return 0;
        created.path.clear();
        created.file.reset(-1);
    }
    return EEXIST;
}

// ACLs are extended attributes too; a new file would not carry them over.
bool hasExtendedAttributes(const QByteArray &path)
{
    return ::listxattr(path.constData(), nullptr, 0) > 0;
}

// Still open and locked until it has its place, so that no start takes it for a killed write's.
int renameIntoPlace(CreatedFile &created, const QByteArray &path)
{
    if (::fsync(created.file.get()) != 0)
        return errno;
    if (::rename(created.path.constData(), path.constData()) != 0)
        return errno;
    created.kept = true;
    syncFolder(folderOf(path));
    return created.file.syncAndClose();
}

int writeNewFile(const QByteArray &path, const QByteArray &bytes)
{
    CreatedFile created;
    if (const int error = createLeftover(folderOf(path), path, LeftoverKind::NewContent, 0666, created))
        return error;
    if (const int error = writeAll(created.file.get(), bytes))
        return error;
    return renameIntoPlace(created, path);
}

// A file beside the old one with its owner and group, or none when that cannot be had (another
// owner, a group the process is not in, a folder that takes no new files).
bool createSiblingOwnedAlike(const QByteArray &path, const struct stat &old, CreatedFile &created)
{
    if (createLeftover(folderOf(path), path, LeftoverKind::NewContent, 0600, created) != 0)
        return false;
    if (::fchown(created.file.get(), old.st_uid, old.st_gid) != 0 && errno != EPERM)
        return false;
    struct stat made;
    return ::fstat(created.file.get(), &made) == 0 && made.st_uid == old.st_uid && made.st_gid == old.st_gid;
}

// Set once the content is written, as a write by anyone but root clears the setuid and setgid bits;
// false where the bits cannot all be had (setgid for a group the process is not in).
bool takesOverMode(int fd, const struct stat &old)
{
    ::fchmod(fd, old.st_mode & 07777);
    struct stat made;
    return ::fstat(fd, &made) == 0 && (made.st_mode & 07777) == (old.st_mode & 07777);
}

// A full copy of the old content that names the file, beside it where its folder allows, else in the
// temporary folder; on the disk, with its name, before the file is touched.
int writeBackup(const QByteArray &path, const QByteArray &content, CreatedFile &backup)
{
    QByteArray folder = folderOf(path);
    int error = createLeftover(folder, path, LeftoverKind::Backup, 0600, backup);
    if (error != 0) {
        folder = toHostName(QDir::tempPath());
        error = createLeftover(folder, path, LeftoverKind::Backup, 0600, backup);
    }
    if (error != 0)
        return error;
    error = writeAll(backup.file.get(), backupBytes(path, content));
    if (error != 0)
        return error;
    if (::fsync(backup.file.get()) != 0)
        return errno;
    syncFolder(folder);
    return 0;
}

int writeContent(int fd, const QByteArray &bytes)
{
    // Claims the space first where the file system can, so a full disk is found before a byte changes.
    if (!bytes.isEmpty() && ::fallocate(fd, 0, 0, off_t(bytes.size())) != 0 && errno != EOPNOTSUPP && errno != ENOSYS)
        return errno;
    if (const int error = writeAll(fd, bytes))
        return error;
    if (::ftruncate(fd, off_t(bytes.size())) != 0)
        return errno;
    return ::fsync(fd) == 0 ? 0 : errno;
}

int writeInPlace(const QByteArray &path, const QByteArray &bytes, const struct stat &old)
{
    Descriptor file(::open(path.constData(), O_RDWR | O_CLOEXEC));
    if (!file.isOpen())
        return errno;
    QByteArray oldContent;
    if (const int error = readAll(file.get(), oldContent))
        return error;
    CreatedFile backup;
    if (const int error = writeBackup(path, oldContent, backup))
        return error;
    if (const int error = writeContent(file.get(), bytes)) {
        // The old content goes back where it was; it fits, its blocks are still the file's. Should
        // that fail as well, the copy stays for the user.
        backup.kept = writeContent(file.get(), oldContent) != 0;
        return error;
    }
    // A write by anyone but root clears the setuid and setgid bits.
    struct stat now;
    if (::fstat(file.get(), &now) == 0 && (now.st_mode & 07777) != (old.st_mode & 07777))
        ::fchmod(file.get(), old.st_mode & 07777);
    const int error = file.syncAndClose();
    backup.kept = error != 0;
    return error;
}

// Opens a leftover that a killed write left, locked. Not opened when its writer is still at work (it
// holds the lock), or when the name no longer leads to it (its write ended meanwhile).
bool openAbandoned(const QByteArray &leftover, Descriptor &file)
{
    file.reset(::open(leftover.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat opened;
    struct stat named;
    const bool abandoned = file.isOpen() && ::flock(file.get(), LOCK_EX | LOCK_NB) == 0
                           && ::fstat(file.get(), &opened) == 0 && S_ISREG(opened.st_mode) && opened.st_nlink > 0
                           && ::lstat(leftover.constData(), &named) == 0 && named.st_ino == opened.st_ino
                           && named.st_dev == opened.st_dev;
    if (!abandoned)
        file.reset(-1);
    return abandoned;
}

// Writes the old content back into the file, with the bits it had (a write clears setuid and setgid).
int restore(const QByteArray &path, const QByteArray &content)
{
    Descriptor file(::open(path.constData(), O_RDWR | O_NOFOLLOW | O_CLOEXEC));
    struct stat before;
    if (!file.isOpen() || ::fstat(file.get(), &before) != 0)
        return errno;
    if (const int error = writeContent(file.get(), content))
        return error;
    struct stat now;
    if (::fstat(file.get(), &now) == 0 && (now.st_mode & 07777) != (before.st_mode & 07777))
        ::fchmod(file.get(), before.st_mode & 07777);
    return file.syncAndClose();
}

// 0, or the errno of a failed restore; the backup then stays for the next start.
int repairLeftover(const QByteArray &path, const QByteArray &leftover, LeftoverKind kind)
{
    Descriptor file;
    if (!openAbandoned(leftover, file))
        return 0;
    if (kind == LeftoverKind::Backup) {
        QByteArray bytes;
        if (readAll(file.get(), bytes) != 0)
            return 0;
        const BackupReading backup = readBackup(bytes, path);
        if (backup.state == BackupReading::NotOurs || backup.state == BackupReading::OfOtherFile)
            return 0;
        // A file removed since the write was killed is not brought back.
        if (backup.state == BackupReading::Whole && ::access(path.constData(), F_OK) == 0) {
            if (const int error = restore(path, backup.content))
                return error;
        }
    }
    ::unlink(leftover.constData());
    syncFolder(folderOf(leftover));
    return 0;
}

QList<QByteArray> entriesOf(const QByteArray &folder)
{
    QList<QByteArray> names;
    DIR *directory = ::opendir(folder.constData());
    if (!directory)
        return names;
    while (const dirent *entry = ::readdir(directory))
        names.append(QByteArray(entry->d_name));
    ::closedir(directory);
    return names;
}

int repairLeftoversOf(const QByteArray &path)
{
    const QByteArray beside = folderOf(path);
    const QByteArray temporary = toHostName(QDir::tempPath());
    const QString name = nameOf(path);
    int failure = 0;
    for (const QByteArray &entry : entriesOf(beside)) {
        const QString entryName = fromHostName(entry);
        if (isLeftoverOf(entryName, name, LeftoverKind::NewContent))
            repairLeftover(path, beside + '/' + entry, LeftoverKind::NewContent);
        else if (isLeftoverOf(entryName, name, LeftoverKind::Backup) && failure == 0)
            failure = repairLeftover(path, beside + '/' + entry, LeftoverKind::Backup);
    }
    if (temporary == beside)
        return failure;
    for (const QByteArray &entry : entriesOf(temporary)) {
        if (isLeftoverOf(fromHostName(entry), name, LeftoverKind::Backup) && failure == 0)
            failure = repairLeftover(path, temporary + '/' + entry, LeftoverKind::Backup);
    }
    return failure;
}

// The file a write of path changes: a link is followed only to a regular file.
int resolveTarget(QByteArray &path, struct stat &status)
{
    if (::lstat(path.constData(), &status) != 0)
        return errno;
    if (S_ISLNK(status.st_mode)) {
        if (::stat(path.constData(), &status) != 0 || !S_ISREG(status.st_mode))
            return EACCES;
        char resolved[PATH_MAX];
        if (!::realpath(path.constData(), resolved))
            return errno;
        path = resolved;
    } else if (!S_ISREG(status.st_mode)) {
        return S_ISDIR(status.st_mode) ? EISDIR : EACCES;
    }
    return 0;
}

} // namespace

int repairInterruptedWrites(const QString &hostPath)
{
    QByteArray path = toHostName(hostPath);
    struct stat status;
    const int error = resolveTarget(path, status);
    if (error != 0 && error != ENOENT)
        return 0;
    return repairLeftoversOf(path);
}

int replaceFileContent(const QString &hostPath, const QByteArray &bytes)
{
    QByteArray path = toHostName(hostPath);
    struct stat status;
    if (const int error = resolveTarget(path, status)) {
        if (error != ENOENT)
            return error;
        repairLeftoversOf(path);
        return writeNewFile(path, bytes);
    }
    // A killed write's backup goes back first: the old content must be whole before it is copied.
    if (const int error = repairLeftoversOf(path))
        return error;
    if (::faccessat(AT_FDCWD, path.constData(), W_OK, AT_EACCESS) != 0)
        return errno;
    if (status.st_nlink == 1 && !hasExtendedAttributes(path)) {
        CreatedFile sibling;
        if (createSiblingOwnedAlike(path, status, sibling)) {
            if (const int error = writeAll(sibling.file.get(), bytes))
                return error;
            if (takesOverMode(sibling.file.get(), status))
                return renameIntoPlace(sibling, path);
        }
    }
    return writeInPlace(path, bytes, status);
}

} // namespace platform
