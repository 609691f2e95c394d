// SPDX-License-Identifier: MIT
#include "IniFile.h"

#include "Errors.h"
#include "TextFile.h"
#include "WinPath.h"

#include <QDeadlineTimer>
#include <QLockFile>
#include <QThread>

#include <algorithm>
#include <limits>
#include <optional>

namespace platform {

namespace {

// One line of the file as byte offsets, so that a write changes the bytes of its own line only and
// every other byte stays as it was (NULs, bytes the code page leaves undefined, a stray odd byte).
struct Line {
    qsizetype start = 0;
    qsizetype end = 0;  // before the line break
    qsizetype next = 0; // after the line break
    QString text;       // decoded; a NUL is a character like any other here
};

struct Document {
    QByteArray bytes;
    TextEncoding encoding = TextEncoding::Ansi;
    qsizetype textEnd = 0; // the end of the whole characters (before an odd last byte of UTF-16)
    QList<Line> lines;
};

enum class Purpose { Read, Write };

// The code unit at a byte offset: one byte, or two in UTF-16. CR and LF are single code units in
// every encoding used here, and never part of another character.
char16_t codeUnitAt(const QByteArray &bytes, qsizetype at, TextEncoding encoding)
{
    const auto byte = [&bytes](qsizetype i) { return char16_t(quint8(bytes.at(i))); };
    switch (encoding) {
    case TextEncoding::Utf16LE:
        return char16_t(byte(at) | byte(at + 1) << 8);
    case TextEncoding::Utf16BE:
        return char16_t(byte(at) << 8 | byte(at + 1));
    case TextEncoding::Utf8:
    case TextEncoding::Ansi:
        break;
    }
    return byte(at);
}

// A file that is missing reads as empty. One that exists but cannot be read reads as empty too,
// as the profile functions see it, but cannot be written: its content would be lost. Without a
// byte-order mark the file is ANSI, as the profile functions take it.
Document loadDocument(const QString &windowsPath, Purpose purpose)
{
    Document doc;
    if (fileExists(windowsPath)) {
        try {
            doc.bytes = readFileBytes(windowsPath);
        } catch (const FileOpenError &) {
            if (purpose == Purpose::Write)
                throw IniWriteError(windowsPath);
        }
    }
    doc.encoding = markedEncoding(doc.bytes);
    const qsizetype unit = doc.encoding == TextEncoding::Utf16LE || doc.encoding == TextEncoding::Utf16BE ? 2 : 1;
    const qsizetype begin = byteOrderMark(doc.encoding).size();
    doc.textEnd = begin + (doc.bytes.size() - begin) / unit * unit;
    const auto addLine = [&doc](qsizetype start, qsizetype end, qsizetype next) {
        const QByteArrayView bytes = QByteArrayView(doc.bytes).sliced(start, end - start);
        doc.lines.append({start, end, next, decodeBytes(bytes, doc.encoding)});
    };
    qsizetype start = begin;
    for (qsizetype at = begin; at < doc.textEnd; at += unit) {
        const char16_t c = codeUnitAt(doc.bytes, at, doc.encoding);
        if (c != u'\r' && c != u'\n')
            continue;
        qsizetype next = at + unit;
        if (c == u'\r' && next < doc.textEnd && codeUnitAt(doc.bytes, next, doc.encoding) == u'\n')
            next += unit;
        addLine(start, at, next);
        start = next;
        at = next - unit;
    }
    if (start < doc.textEnd)
        addLine(start, doc.textEnd, doc.textEnd);
    return doc;
}

QStringView lineText(const Line &line)
{
    return QStringView(line.text).trimmed();
}

// The section name of a "[name]" line.
std::optional<QStringView> sectionName(QStringView line)
{
    if (!line.startsWith(u'['))
        return std::nullopt;
    const qsizetype close = line.indexOf(u']');
    return (close < 0 ? line.mid(1) : line.mid(1, close - 1)).trimmed();
}

// The key name of a "key=value" line; comments and other lines have none.
std::optional<QStringView> keyName(QStringView line)
{
    if (line.startsWith(u';'))
        return std::nullopt;
    const qsizetype equals = line.indexOf(u'=');
    if (equals < 0)
        return std::nullopt;
    return line.left(equals).trimmed();
}

bool sameName(QStringView a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Where a key stands in the document: its section header, its own line, the section's last key line.
struct KeyPlace {
    qsizetype section = -1;
    qsizetype key = -1;
    qsizetype lastKeyOfSection = -1;
};

KeyPlace findKey(const Document &doc, const QString &section, const QString &key)
{
    KeyPlace place;
    bool inSection = false;
    for (qsizetype i = 0; i < doc.lines.size(); ++i) {
        const QStringView text = lineText(doc.lines.at(i));
        if (const auto name = sectionName(text)) {
            if (inSection)
                break; // the first section of that name is the one that counts
            inSection = sameName(*name, section);
            if (inSection)
                place.section = i;
            continue;
        }
        if (!inSection)
            continue;
        if (const auto name = keyName(text)) {
            place.lastKeyOfSection = i;
            if (place.key < 0 && sameName(*name, key))
                place.key = i;
        }
    }
    return place;
}

// The key names of the first section of that name, in file order, each once.
QStringList keysOf(const Document &doc, const QString &section)
{
    QStringList keys;
    bool inSection = false;
    for (const Line &line : doc.lines) {
        const QStringView text = lineText(line);
        if (const auto name = sectionName(text)) {
            if (inSection)
                break;
            inSection = sameName(*name, section);
            continue;
        }
        const auto key = inSection ? keyName(text) : std::nullopt;
        if (key && !keys.contains(key->toString(), Qt::CaseInsensitive))
            keys.append(key->toString());
    }
    return keys;
}

std::optional<QString> readValue(const QString &fileName, const QString &section, const QString &key)
{
    const Document doc = loadDocument(fileName, Purpose::Read);
    const KeyPlace place = findKey(doc, section, key);
    if (place.key < 0)
        return std::nullopt;
    const QStringView line = lineText(doc.lines.at(place.key));
    QStringView value = line.mid(line.indexOf(u'=') + 1).trimmed();
    if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') && value.back() == value.front())
        value = value.mid(1, value.size() - 2);
    return value.toString();
}

// Decimal with an optional sign, or hexadecimal after "$" (or "0x"); nullopt for anything else.
// Like Pascal's Val, hexadecimal takes up to 32 bits, the top one being the sign.
std::optional<int> parseInteger(QStringView text)
{
    QString hexForm;
    if ((text.startsWith(u"0x") || text.startsWith(u"0X")) && text.size() > 2) {
        hexForm = QLatin1Char('$') + text.mid(2).toString();
        text = hexForm;
    }
    qsizetype pos = 0;
    bool negative = false;
    if (pos < text.size() && (text[pos] == u'+' || text[pos] == u'-'))
        negative = text[pos++] == u'-';
    const bool hex = pos < text.size() && text[pos] == u'$';
    const int base = hex ? 16 : 10;
    pos += hex ? 1 : 0;
    if (pos == text.size())
        return std::nullopt;
    const quint64 limit = hex ? 0xFFFFFFFFull : quint64(std::numeric_limits<int>::max()) + 1;
    quint64 magnitude = 0;
    for (; pos < text.size(); ++pos) {
        const char16_t c = text[pos].unicode();
        const int value = (c >= u'0' && c <= u'9')          ? c - u'0'
                          : (hex && c >= u'a' && c <= u'f') ? c - u'a' + 10
                          : (hex && c >= u'A' && c <= u'F') ? c - u'A' + 10
                                                            : -1;
        if (value < 0)
            return std::nullopt;
        magnitude = magnitude * base + value;
        if (magnitude > limit)
            return std::nullopt;
    }
    const qint64 result = hex ? qint64(qint32(quint32(magnitude))) : qint64(magnitude);
    const qint64 signedResult = negative ? -result : result;
    if (signedResult < std::numeric_limits<int>::min() || signedResult > std::numeric_limits<int>::max())
        return std::nullopt;
    return int(signedResult);
}

// Held while the file is read, changed and written back, so that a write of another instance between
// the read and the write cannot undo this one. A lock that cannot be had (a folder that takes no new
// files) or that stays taken past the wait does not stop the write.
class ChangeLock {
public:
    explicit ChangeLock(const QString &hostFile)
        : m_lock(hostFile + QStringLiteral(".lock"))
    {
        if (hostFile.isEmpty())
            return;
        // A lock left by an instance that was killed is taken over at once when its process is gone,
        // after the stale time otherwise; a change takes milliseconds.
        m_lock.setStaleLockTime(5000);
        // Polled at a short interval: QLockFile's own wait sleeps 100 ms and more between attempts.
        QDeadlineTimer deadline(10000);
        while (!m_lock.tryLock(0) && m_lock.error() == QLockFile::LockFailedError && !deadline.hasExpired())
            QThread::msleep(2);
    }

private:
    QLockFile m_lock;
};

} // namespace

IniFile::IniFile(const QString &windowsPath)
    : m_fileName(windowsPath)
{
}

bool IniFile::valueExists(const QString &section, const QString &key) const
{
    return readValue(m_fileName, section, key).has_value();
}

QStringList IniFile::readSection(const QString &section) const
{
    return keysOf(loadDocument(m_fileName, Purpose::Read), section);
}

QString IniFile::readString(const QString &section, const QString &key, const QString &defaultValue) const
{
    return readValue(m_fileName, section, key).value_or(defaultValue);
}

int IniFile::readInteger(const QString &section, const QString &key, int defaultValue) const
{
    const std::optional<QString> text = readValue(m_fileName, section, key);
    if (!text)
        return defaultValue;
    return parseInteger(*text).value_or(defaultValue);
}

void IniFile::writeString(const QString &section, const QString &key, const QString &value)
{
    const ChangeLock lock(hostPath(m_fileName));
    // The content a killed write left half-changed would be read, changed and written back whole.
    repairFileWrites(m_fileName);
    Document doc = loadDocument(m_fileName, Purpose::Write);
    const KeyPlace place = findKey(doc, section, key);
    const QString lineBreak = QStringLiteral("\r\n");
    if (place.key >= 0) {
        const Line &line = doc.lines.at(place.key);
        const QString name = keyName(lineText(line))->toString();
        doc.bytes.replace(line.start, line.end - line.start, encodeBytes(name + u'=' + value, doc.encoding));
    } else {
        // A new key follows the section's last key (or its header); a new section ends the text.
        QString insertion = key + u'=' + value + lineBreak;
        const qsizetype after = place.section < 0 ? doc.lines.size() - 1
                                                  : std::max(place.section, place.lastKeyOfSection);
        if (place.section < 0)
            insertion.prepend(u'[' + section + u']' + lineBreak);
        const bool unterminated = after >= 0 && doc.lines.at(after).next == doc.lines.at(after).end;
        if (unterminated)
            insertion.prepend(lineBreak);
        const qsizetype at = place.section < 0 ? doc.textEnd : doc.lines.at(after).next;
        doc.bytes.insert(at, encodeBytes(insertion, doc.encoding));
    }
    try {
        writeFileBytes(m_fileName, doc.bytes);
    } catch (const FileCreateError &) {
        throw IniWriteError(m_fileName);
    }
}

void IniFile::writeInteger(const QString &section, const QString &key, int value)
{
    writeString(section, key, QString::number(value));
}

} // namespace platform
