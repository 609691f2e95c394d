// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QString>

#include <exception>

namespace platform {

// Every failure the program reports. message() is the exact text of the error box.
class Error : public std::exception {
public:
    explicit Error(QString message);
    const QString &message() const noexcept { return m_message; }
    const char *what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_message;
    QByteArray m_utf8;
};

// "List index out of bounds (%d)"
class ListIndexError : public Error {
public:
    explicit ListIndexError(qsizetype index);
};

// Cannot open file "<full Windows path>". <reason>
class FileOpenError : public Error {
public:
    FileOpenError(const QString &windowsPath, const QString &reason);
};

// Cannot create file "<full Windows path>". <reason>
class FileCreateError : public Error {
public:
    FileCreateError(const QString &windowsPath, const QString &reason);
};

// Cannot list the folder "<full Windows path>". <reason>
class FolderListError : public Error {
public:
    FolderListError(const QString &windowsPath, const QString &reason);
};

// "Unable to write to %s"
class IniWriteError : public Error {
public:
    explicit IniWriteError(const QString &windowsPath);
};

// "Range check error"
class RangeError : public Error {
public:
    RangeError();
};

// "I/O error %d", with the Windows error code (3: path not found, 5: access denied).
class InOutError : public Error {
public:
    explicit InOutError(int windowsErrorCode);
};

// "'%s' is an invalid mask at (%d)"
class MaskError : public Error {
public:
    MaskError(const QString &mask, int position);
};

// WINEPREFIX names no absolute path: Wine refuses such a prefix, as the drive map would move with
// every change of the current directory.
class WinePrefixError : public Error {
public:
    explicit WinePrefixError(const QString &prefix);
};

// The message of any error caught as a value: an Error's own message, else the C++ text.
QString messageOf(const std::exception_ptr &error);

// The reason text for a failed file operation with a Windows error code (2: "The system cannot find
// the file specified.", 5: "Access is denied.", ...).
QString windowsReason(quint32 windowsErrorCode);
// The same from the C library's errno value.
QString systemReason(int errnoValue);
// The C library's own text for an errno value, as strerror gives it, but safe on any thread: the
// reading threads report their errors too.
QString errnoText(int errnoValue);

} // namespace platform
