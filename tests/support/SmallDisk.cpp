// SPDX-License-Identifier: MIT
#include "SmallDisk.h"

#include <QByteArray>
#include <QDir>
#include <QFile>

#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

SmallDisk::SmallDisk(const QString &hostFolder, int kilobytes)
    : m_folder(hostFolder)
{
    // The mount point must exist before mount; mkpath leaves an existing folder as it is.
    QDir().mkpath(hostFolder);
    // For 64 kilobytes the options read "size=64k,mode=0777", so any user may write there.
    const QByteArray options = "size=" + QByteArray::number(kilobytes) + "k,mode=0777";
    // Without root this fails, leaving m_mounted false and the destructor nothing to undo.
    m_mounted = ::mount("chipsift-test", QFile::encodeName(hostFolder).constData(), "tmpfs", 0, options.constData())
                == 0;
}

SmallDisk::~SmallDisk()
{
    // MNT_DETACH unmounts even while a file there is still open.
    if (m_mounted)
        ::umount2(QFile::encodeName(m_folder).constData(), MNT_DETACH);
}

void SmallDisk::fill() const
{
    const QByteArray path = QFile::encodeName(m_folder + QStringLiteral("/filler"));
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    // With no filler file to write, the disk is left as it is.
    if (fd < 0)
        return;
    const QByteArray block(4096, 'f');
    // Whole blocks go until write refuses one.
    while (::write(fd, block.constData(), size_t(block.size())) > 0) {}
    // The last block may have been taken in part only.
    while (::write(fd, "f", 1) > 0) {}
    ::close(fd);
}
