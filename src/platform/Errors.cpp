// SPDX-License-Identifier: MIT
#include "Errors.h"

#include <array>
#include <cerrno>
#include <cstring>

namespace platform {

// m_utf8 is built after m_message because it is declared after it. what() points into m_utf8,
// which lives as long as the exception does.
Error::Error(QString message)
    : m_message(std::move(message))
    , m_utf8(m_message.toUtf8())
{
}

// For example, index 5 gives "List index out of bounds (5)".
ListIndexError::ListIndexError(qsizetype index)
    : Error(QStringLiteral("List index out of bounds (%1)").arg(index))
{
}

FileOpenError::FileOpenError(const QString &windowsPath, const QString &reason)
    : Error(QStringLiteral("Cannot open file \"%1\". %2").arg(windowsPath, reason))
{
}

FileCreateError::FileCreateError(const QString &windowsPath, const QString &reason)
    : Error(QStringLiteral("Cannot create file \"%1\". %2").arg(windowsPath, reason))
{
}

FolderListError::FolderListError(const QString &windowsPath, const QString &reason)
    : Error(QStringLiteral("Cannot list the folder \"%1\". %2").arg(windowsPath, reason))
{
}

IniWriteError::IniWriteError(const QString &windowsPath)
    : Error(QStringLiteral("Unable to write to %1").arg(windowsPath))
{
}

RangeError::RangeError()
    : Error(QStringLiteral("Range check error"))
{
}

InOutError::InOutError(int windowsErrorCode)
    : Error(QStringLiteral("I/O error %1").arg(windowsErrorCode))
{
}

// For example, mask "a[" at position 2 gives "'a[' is an invalid mask at (2)".
MaskError::MaskError(const QString &mask, int position)
    : Error(QStringLiteral("'%1' is an invalid mask at (%2)").arg(mask).arg(position))
{
}

WinePrefixError::WinePrefixError(const QString &prefix)
    : Error(QStringLiteral("Invalid directory \"%1\" in WINEPREFIX: the Wine prefix must be an absolute path.")
                    .arg(prefix))
{
}

QString windowsReason(quint32 windowsErrorCode)
{
    // The cases are Windows error numbers. Any other code is shown by number, so 87 gives "System
    // error. Code: 87."
    switch (windowsErrorCode) {
    case 2:
        return QStringLiteral("The system cannot find the file specified.");
    case 3:
        return QStringLiteral("The system cannot find the path specified.");
    case 5:
        return QStringLiteral("Access is denied.");
    case 32:
        return QStringLiteral("The process cannot access the file because it is being used by another process.");
    case 112:
        return QStringLiteral("There is not enough space on the disk.");
    default:
        return QStringLiteral("System error. Code: %1.").arg(windowsErrorCode);
    }
}

QString systemReason(int errnoValue)
{
    // Each errno is mapped to the nearest Windows code so that both systems show the same text.
    // For example, EROFS and EISDIR both give "Access is denied."
    switch (errnoValue) {
    case ENOENT:
        return windowsReason(2);
    case ENOTDIR:
        return windowsReason(3);
    case EACCES:
    case EPERM:
    case EISDIR:
    case EROFS:
        return windowsReason(5);
    case ENOSPC:
        return windowsReason(112);
    case EBUSY:
    case ETXTBSY:
        return windowsReason(32);
    default:
        // Values with no mapping fall back to the C library's own text, ended with a period.
        return errnoText(errnoValue) + QLatin1Char('.');
    }
}

QString errnoText(int errnoValue)
{
    // The zero-filled buffer keeps the text terminated even if nothing is written.
    std::array<char, 256> buffer{};
#ifdef Q_OS_WIN
    strerror_s(buffer.data(), buffer.size(), errnoValue);
    return QString::fromLocal8Bit(buffer.data());
#else
    // GNU's strerror_r, which returns its text: a fixed one, or the buffer it was written to.
    return QString::fromLocal8Bit(strerror_r(errnoValue, buffer.data(), buffer.size()));
#endif
}

QString messageOf(const std::exception_ptr &error)
{
    try {
        // Rethrowing recovers the exception's dynamic type. Error is caught before std::exception
        // because it derives from it; in the other order its UTF-8 what() would be decoded as
        // local 8-bit text.
        std::rethrow_exception(error);
    } catch (const Error &e) {
        return e.message();
    } catch (const std::exception &e) {
        return QString::fromLocal8Bit(e.what());
    } catch (...) {
        // This catches anything thrown that is not a std::exception.
        return QStringLiteral("unknown error");
    }
}

} // namespace platform
