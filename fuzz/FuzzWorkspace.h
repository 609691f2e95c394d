// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QString>

// A private temporary folder for one fuzzing process, removed when the process ends. WINEPREFIX
// points at an empty prefix inside it, so Z: is "/".
class FuzzWorkspace {
public:
    static FuzzWorkspace &instance();

    // Writes the bytes to a file of the folder; returns its Windows path.
    QString write(const QString &fileName, const QByteArray &bytes) const;

    // The folder becomes the current directory, then the starting one again: libFuzzer opens its
    // corpus and artifact paths relative to it.
    void enter() const;
    void leave() const;

private:
    FuzzWorkspace();
    ~FuzzWorkspace();
    QString m_hostDir;
    QString m_startDir; // Windows path
};
