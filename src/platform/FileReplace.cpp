// SPDX-License-Identifier: MIT
#include "FileReplace.h"

#include "HostName.h"

#include <QDir>
#include <QRandomGenerator>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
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

// Creates a file of a name no other file has, "<stem>.<six random letters>", opened for writing.
int createUnique(const QByteArray &stem, mode_t mode, CreatedFile &created)
{
    static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    for (int attempt = 0; attempt < 100; ++attempt) {
        QByteArray path = stem + '.';
        for (int i = 0; i < 6; ++i)
            path += letters[QRandomGenerator::global()->bounded(int(sizeof letters - 1))];
        const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd >= 0) {
            created.path = path;
            created.file.reset(fd);
            return 0;
        }
        if (errno != EEXIST)
            return errno;
    }
    return EEXIST;
}

// ACLs are extended attributes too; a new file would not carry them over.
bool hasExtendedAttributes(const QByteArray &path)
{
    return ::listxattr(path.constData(), nullptr, 0) > 0;
}

int writeAndSync(CreatedFile &created, const QByteArray &bytes)
{
    if (const int error = writeAll(created.file.get(), bytes))
        return error;
    return created.file.syncAndClose();
}

int renameIntoPlace(CreatedFile &created, const QByteArray &path)
{
    if (::rename(created.path.constData(), path.constData()) != 0)
        return errno;
    created.kept = true;
    return 0;
}

int writeNewFile(const QByteArray &path, const QByteArray &bytes)
{
    CreatedFile created;
    if (const int error = createUnique(path, 0666, created))
        return error;
    if (const int error = writeAndSync(created, bytes))
        return error;
    return renameIntoPlace(created, path);
}

// A file beside the old one with its owner and group, or none when that cannot be had (another
// owner, a group the process is not in, a folder that takes no new files).
bool createSiblingOwnedAlike(const QByteArray &path, const struct stat &old, CreatedFile &created)
{
    if (createUnique(path, 0600, created) != 0)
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

// A full copy of the old content, beside the file where its folder allows, else in the temporary folder.
int writeBackup(const QByteArray &path, const QByteArray &content, CreatedFile &backup)
{
    int error = createUnique(path + ".backup", 0600, backup);
    if (error != 0) {
        const QByteArray name = path.mid(path.lastIndexOf('/') + 1);
        error = createUnique(toHostName(QDir::tempPath()) + '/' + name + ".backup", 0600, backup);
    }
    if (error != 0)
        return error;
    return writeAndSync(backup, content);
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

} // namespace

int replaceFileContent(const QString &hostPath, const QByteArray &bytes)
{
    QByteArray path = toHostName(hostPath);
    struct stat status;
    if (::lstat(path.constData(), &status) != 0)
        return errno == ENOENT ? writeNewFile(path, bytes) : errno;
    if (S_ISLNK(status.st_mode)) {
        // Written through only to a regular file: a device, a pipe, a folder or nothing is refused.
        if (::stat(path.constData(), &status) != 0 || !S_ISREG(status.st_mode))
            return EACCES;
        char resolved[PATH_MAX];
        if (!::realpath(path.constData(), resolved))
            return errno;
        path = resolved;
    } else if (!S_ISREG(status.st_mode)) {
        return S_ISDIR(status.st_mode) ? EISDIR : EACCES;
    }
    if (::faccessat(AT_FDCWD, path.constData(), W_OK, AT_EACCESS) != 0)
        return errno;
    if (status.st_nlink == 1 && !hasExtendedAttributes(path)) {
        CreatedFile sibling;
        if (createSiblingOwnedAlike(path, status, sibling)) {
            if (const int error = writeAll(sibling.file.get(), bytes))
                return error;
            if (takesOverMode(sibling.file.get(), status)) {
                if (const int error = sibling.file.syncAndClose())
                    return error;
                return renameIntoPlace(sibling, path);
            }
        }
    }
    return writeInPlace(path, bytes, status);
}

} // namespace platform
