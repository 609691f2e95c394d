// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// A throw-away Wine prefix for one test: $WINEPREFIX points at it while the object lives, C: is
// its drive_c (through dosdevices/c:) and Z: is "/". The user's own ~/.wine is never touched.
// A test function holds one by value; a test class whose every function needs a fresh one holds
// a std::optional<TestPrefix>, emplace()d in init() and reset() in cleanup().
// On Windows C: is the drive itself, and what the test makes at its root and beside the compilers'
// folders goes with the object;
// prefixPath() is a temporary folder for files the test keeps outside C:.
class TestPrefix {
public:
    TestPrefix();
    ~TestPrefix();

    bool isValid() const { return m_dir.isValid(); }
    QString prefixPath() const { return m_dir.path(); }
    // Host path of drive C:'s root.
    QString driveC() const;
    // Host path for a Windows path on C: (written as given, "C:\a\b" -> <drive_c>/a/b).
    QString host(const QString &windowsPath) const;

    // Creates the directory (and its parents) for a Windows path on C:.
    void makeDir(const QString &windowsPath) const;
    // Writes bytes to a Windows path on C:, creating its directory.
    void writeFile(const QString &windowsPath, const QByteArray &bytes) const;
    QByteArray readFile(const QString &windowsPath) const;
    // Creates a directory on C: and makes it the current directory; the directory current before
    // is current again when the prefix goes.
    void enter(const QString &windowsPath);

    // Makes a link at hostLink to the folder hostTarget (a symbolic link; relative targets start at
    // the link's folder). Wine makes none, and Windows only with Developer Mode or the privilege:
    // makesFolderLinks() tells whether this system does.
    static bool linkFolder(const QString &hostTarget, const QString &hostLink);
    static bool makesFolderLinks();

private:
    QTemporaryDir m_dir;
    QByteArray m_oldPrefix;
    QString m_directoryBefore;
    bool m_hadPrefix = false;
    QStringList m_entriesBefore; // on Windows: the entries of the folders tests write to, before the test
};
