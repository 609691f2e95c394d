// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QStringList>

namespace platform {

// An INI file with the Windows profile functions' behaviour: section and key names ignore letter
// case; values are trimmed and lose one pair of surrounding ' or "; the first of duplicate keys
// wins; a new key goes after the last key of its section, a new section at the end of the file;
// every other byte of the file stays as it was, NULs included (a NUL is a character of its line).
// A byte-order mark selects UTF-8 or UTF-16, else the file is ANSI. Nothing is cached: each read
// sees the file as it is, each write is in the file when it returns ("Unable to write to %s" otherwise).
// A write holds a lock file beside the file ("<name>.lock") from its read to its write, so that
// programs writing the same file at once keep each other's keys.
class IniFile {
public:
    explicit IniFile(const QString &windowsPath);
    virtual ~IniFile() = default;

    const QString &fileName() const { return m_fileName; }

    bool valueExists(const QString &section, const QString &key) const;
    // The key names of the section, in file order; of keys that differ in letter case only, the first.
    QStringList readSection(const QString &section) const;
    QString readString(const QString &section, const QString &key, const QString &defaultValue) const;
    // Decimal with an optional sign; "0x"/"0X" followed by more, or "$", hexadecimal; else the default.
    int readInteger(const QString &section, const QString &key, int defaultValue) const;
    void writeString(const QString &section, const QString &key, const QString &value);
    void writeInteger(const QString &section, const QString &key, int value);
    // Writes are never held back, so there is nothing left to flush.
    void updateFile() {}

private:
    QString m_fileName;
};

} // namespace platform
