// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

// A small tmpfs mounted on a folder for one test, so that writes there can run out of space; it is
// unmounted when the object goes. Mounting takes root: where it fails, isMounted() is false and the
// test skips.
class SmallDisk {
public:
    explicit SmallDisk(const QString &hostFolder, int kilobytes = 64);
    ~SmallDisk();
    SmallDisk(const SmallDisk &) = delete;
    SmallDisk &operator=(const SmallDisk &) = delete;

    bool isMounted() const { return m_mounted; }
    // Takes every byte left with a filler file, so the next block any file needs is refused.
    void fill() const;

private:
    QString m_folder;
    bool m_mounted = false;
};
