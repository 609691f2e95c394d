#include "TextFile.h"

#include "Errors.h"
#include "FileMode.h"
#include "FileReplace.h"
#include "HostName.h"
#include "WinPath.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>
#include <cerrno>
#include <limits>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

const char *const ansiCodePage = "windows-1252";

QStringDecoder decoderFor(TextEncoding encoding)
{
    // The mark that chose the encoding is already skipped; a second one is text (U+FEFF), as on Windows.
    const auto unicodeFlags = QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom;
    switch (encoding) {
    case TextEncoding::Utf8:
        return QStringDecoder(QStringDecoder::Utf8, unicodeFlags);
    case TextEncoding::Utf16LE:
        return QStringDecoder(QStringDecoder::Utf16LE, unicodeFlags);
    case TextEncoding::Utf16BE:
        return QStringDecoder(QStringDecoder::Utf16BE, unicodeFlags);
    case TextEncoding::Ansi:
        break;
    }
    return QStringDecoder(ansiCodePage, QStringDecoder::Flag::Stateless);
}

// Windows writes "?" for a character the code page lacks; the codec would write its own substitute.
QByteArray encodeAnsi(QStringView text)
{
    QStringEncoder encoder(ansiCodePage, QStringEncoder::Flag::Stateless);
    QByteArray bytes = encoder(text);
    if (!encoder.hasError())
        return bytes;
    bytes.clear();
    // A pair is one character; an unpaired surrogate is one of its own, so it costs one "?" only.
    for (qsizetype i = 0; i < text.size();) {
        const bool pair = text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate();
        const qsizetype length = pair ? 2 : 1;
        QStringEncoder one(ansiCodePage, QStringEncoder::Flag::Stateless);
        const QByteArray encoded = one(text.mid(i, length));
        bytes += one.hasError() ? QByteArray("?") : encoded;
        i += length;
    }
    return bytes;
}

// errno is only trusted right after the failing call; a stale zero still has to name some reason.
// Windows tells a missing folder ("path not found") from a missing file in an existing one.
QString reasonFor(const QString &fullPath, int errnoValue, int fallback)
{
    if (errnoValue == 0)
        errnoValue = fallback;
    if (errnoValue == ENOENT && !directoryExists(directoryPart(fullPath)))
        errnoValue = ENOTDIR;
    return systemReason(errnoValue);
}

QString tooLargeReason(qint64 sizeLimit)
{
    return QStringLiteral("The file is larger than %1 bytes, more than a file of its kind holds.").arg(sizeLimit);
}

// Everything that is checked before a byte is read, for every reader: the file opens (the name as
// written first, which needs no lookup when it is exact, else the whole way), it is a regular file
// (a pipe would wait for a writer for ever, a device never end), and it is no larger than sizeLimit.
// Returns the open descriptor and the file's size.
int openForReading(const QString &fullPath, qint64 sizeLimit, qint64 &size)
{
    // Not blocking, so that opening a pipe does not wait for a writer; cleared once it is a file.
    const int flags = O_RDONLY | O_CLOEXEC | O_NONBLOCK;
    const QString written = hostPathAsWritten(fullPath);
    int fd = written.isEmpty() ? -1 : ::open(toHostName(written).constData(), flags);
    if (fd < 0) {
        const QString host = hostPath(fullPath);
        if (host.isEmpty())
            throw FileOpenError(fullPath, systemReason(ENOTDIR));
        fd = ::open(toHostName(host).constData(), flags);
        if (fd < 0) {
            const int error = errno;
            throw FileOpenError(fullPath, reasonFor(fullPath, error, EACCES));
        }
    }
    struct stat status;
    if (::fstat(fd, &status) != 0) {
        const int error = errno;
        ::close(fd);
        throw FileOpenError(fullPath, reasonFor(fullPath, error, EACCES));
    }
    // A folder is refused by its read, as Windows refuses it ("Access is denied.").
    if (!S_ISREG(status.st_mode) && !S_ISDIR(status.st_mode)) {
        ::close(fd);
        throw FileOpenError(fullPath, QStringLiteral("It is not a regular file (a pipe, device or socket)."));
    }
    if (status.st_size > sizeLimit) {
        ::close(fd);
        throw FileOpenError(fullPath, tooLargeReason(sizeLimit));
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    size = qint64(status.st_size);
    return fd;
}

} // namespace

QByteArrayView byteOrderMark(TextEncoding encoding)
{
    switch (encoding) {
    case TextEncoding::Utf8:
        return QByteArrayView("\xEF\xBB\xBF", 3);
    case TextEncoding::Utf16LE:
        return QByteArrayView("\xFF\xFE", 2);
    case TextEncoding::Utf16BE:
        return QByteArrayView("\xFE\xFF", 2);
    case TextEncoding::Ansi:
        break;
    }
    return {};
}

TextEncoding markedEncoding(QByteArrayView bytes)
{
    for (TextEncoding encoding : {TextEncoding::Utf8, TextEncoding::Utf16LE, TextEncoding::Utf16BE}) {
        if (bytes.startsWith(byteOrderMark(encoding)))
            return encoding;
    }
    return TextEncoding::Ansi;
}

DecodedText decodeText(const QByteArray &bytes)
{
    DecodedText result;
    result.encoding = markedEncoding(bytes);
    result.text = decodeBytes(QByteArrayView(bytes).sliced(byteOrderMark(result.encoding).size()), result.encoding);
    const qsizetype nul = result.text.indexOf(QChar(0));
    if (nul >= 0)
        result.text.truncate(nul);
    return result;
}

QByteArray encodeText(const QString &text, TextEncoding encoding)
{
    return byteOrderMark(encoding).toByteArray() + encodeBytes(text, encoding);
}

QString decodeBytes(QByteArrayView bytes, TextEncoding encoding)
{
    // An odd last byte of UTF-16 is no character.
    if (encoding == TextEncoding::Utf16LE || encoding == TextEncoding::Utf16BE)
        bytes.truncate(bytes.size() & ~qsizetype(1));
    QStringDecoder decoder = decoderFor(encoding);
    return decoder(bytes);
}

QByteArray encodeBytes(QStringView text, TextEncoding encoding)
{
    if (encoding == TextEncoding::Ansi)
        return encodeAnsi(text);
    QStringEncoder encoder(encoding == TextEncoding::Utf8      ? QStringEncoder::Utf8
                           : encoding == TextEncoding::Utf16LE ? QStringEncoder::Utf16LE
                                                               : QStringEncoder::Utf16BE,
                           QStringEncoder::Flag::Stateless);
    return encoder(text);
}

bool ansiHolds(QStringView text)
{
    const bool ascii = std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
    if (ascii)
        return true;
    QStringEncoder encoder(ansiCodePage, QStringEncoder::Flag::Stateless);
    const QByteArray encoded = encoder(text);
    return !encoder.hasError();
}

QStringList splitLines(QStringView text)
{
    QStringList lines;
    qsizetype start = 0;
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = text[i];
        if (c != u'\r' && c != u'\n')
            continue;
        lines.append(text.mid(start, i - start).toString());
        if (c == u'\r' && i + 1 < size && text[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    if (start < size)
        lines.append(text.mid(start).toString());
    return lines;
}

QByteArray readFileBytes(const QString &windowsPath)
{
    QByteArray bytes;
    readFileBytes(windowsPath, bytes);
    return bytes;
}

void readFileBytes(const QString &windowsPath, QByteArray &bytes)
{
    readFileBytes(windowsPath, bytes, std::numeric_limits<qint64>::max() / 2);
}

void readFileBytes(const QString &windowsPath, QByteArray &bytes, qint64 sizeLimit)
{
    readFileBytes(windowsPath, bytes, sizeLimit, EnoughRead());
}

void readFileBytes(const QString &windowsPath, QByteArray &bytes, qint64 sizeLimit, const EnoughRead &enough)
{
    const QString fullPath = expandFileName(windowsPath);
    qint64 expected = 0;
    const int fd = openForReading(fullPath, sizeLimit, expected);
    // Read straight into the array, sized by the file (one byte more, so that the read that finds the
    // end needs no growth); it grows only for a file that grows while it is read, up to the limit.
    // Read in pieces, the array is sized the same, and each piece asks for no more than its share.
    bytes.resize(qsizetype(expected) + 1);
    qsizetype length = 0;
    qsizetype pieceEnd = enough ? std::min(PieceSize, bytes.size()) : bytes.size();
    for (;;) {
        if (length == bytes.size()) {
            if (length > sizeLimit) {
                ::close(fd);
                throw FileOpenError(fullPath, tooLargeReason(sizeLimit));
            }
            bytes.resize(qsizetype(std::min<qint64>(2 * qint64(length), sizeLimit + 1)));
        }
        if (length == pieceEnd)
            pieceEnd = std::min(2 * length, bytes.size());
        const ssize_t count = ::read(fd, bytes.data() + length, size_t(pieceEnd - length));
        if (count == 0)
            break;
        if (count < 0) {
            if (errno == EINTR)
                continue;
            const int error = errno;
            ::close(fd);
            throw FileOpenError(fullPath, reasonFor(fullPath, error, EACCES));
        }
        length += count;
        if (enough && length == pieceEnd && enough(QByteArrayView(bytes.constData(), length)))
            break;
    }
    ::close(fd);
    bytes.resize(length);
}

void writeFileBytes(const QString &windowsPath, const QByteArray &bytes)
{
    const QString fullPath = expandFileName(windowsPath);
    const QString host = hostPath(fullPath);
    if (host.isEmpty())
        throw FileCreateError(fullPath, systemReason(ENOTDIR));
    // Windows refuses a read-only file to everyone; root, whom the bits do not stop, is refused here.
    struct stat status;
    if (::stat(toHostName(host).constData(), &status) == 0 && isReadOnlyMode(status.st_mode))
        throw FileCreateError(fullPath, systemReason(EACCES));
    if (const int error = replaceFileContent(host, bytes))
        throw FileCreateError(fullPath, reasonFor(fullPath, error, EACCES));
}

TextLines loadTextLines(const QString &windowsPath)
{
    DecodedText decoded = decodeText(readFileBytes(windowsPath));
    return {splitLines(decoded.text), decoded.encoding};
}

void saveTextLines(const QString &windowsPath, const QStringList &lines, TextEncoding encoding)
{
    QString text;
    qsizetype length = 0;
    for (const QString &line : lines)
        length += line.size() + 2;
    text.reserve(length);
    for (const QString &line : lines) {
        text += line;
        text += QLatin1String("\r\n");
    }
    writeFileBytes(windowsPath, encodeText(text, encoding));
}

} // namespace platform
