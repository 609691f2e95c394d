#include "IniFile.h"

#include "Errors.h"
#include "TextFile.h"
#include "WinPath.h"

#include <algorithm>
#include <limits>
#include <optional>

namespace platform {

namespace {

// One line of the file as offsets into its text, so a write can splice without touching the rest.
struct Line {
    qsizetype start = 0;
    qsizetype end = 0;      // before the line break
    qsizetype next = 0;     // after the line break
};

struct Document {
    QString text;
    TextEncoding encoding = TextEncoding::Ansi;
    QList<Line> lines;
};

enum class Purpose { Read, Write };

// A file that is missing reads as empty. One that exists but cannot be read reads as empty too,
// as the profile functions see it, but cannot be written: its content would be lost.
Document loadDocument(const QString &windowsPath, Purpose purpose)
{
    Document doc;
    if (fileExists(windowsPath)) {
        DecodedText decoded;
        try {
            decoded = decodeText(readFileBytes(windowsPath));
        } catch (const FileOpenError &) {
            if (purpose == Purpose::Write)
                throw IniWriteError(windowsPath);
        }
        doc.text = std::move(decoded.text);
        doc.encoding = decoded.encoding;
    }
    const qsizetype size = doc.text.size();
    qsizetype start = 0;
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = doc.text.at(i);
        if (c != u'\r' && c != u'\n')
            continue;
        qsizetype next = i + 1;
        if (c == u'\r' && next < size && doc.text.at(next) == u'\n')
            ++next;
        doc.lines.append({start, i, next});
        start = next;
        i = next - 1;
    }
    if (start < size)
        doc.lines.append({start, size, size});
    return doc;
}

QStringView lineText(const Document &doc, const Line &line)
{
    return QStringView(doc.text).mid(line.start, line.end - line.start).trimmed();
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
        const QStringView text = lineText(doc, doc.lines.at(i));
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

std::optional<QString> readValue(const QString &fileName, const QString &section, const QString &key)
{
    const Document doc = loadDocument(fileName, Purpose::Read);
    const KeyPlace place = findKey(doc, section, key);
    if (place.key < 0)
        return std::nullopt;
    const QStringView line = lineText(doc, doc.lines.at(place.key));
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
        const int value = (c >= u'0' && c <= u'9') ? c - u'0'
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

} // namespace

IniFile::IniFile(const QString &windowsPath)
    : m_fileName(windowsPath)
{
}

bool IniFile::valueExists(const QString &section, const QString &key) const
{
    return readValue(m_fileName, section, key).has_value();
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
    Document doc = loadDocument(m_fileName, Purpose::Write);
    const KeyPlace place = findKey(doc, section, key);
    const QString lineBreak = QStringLiteral("\r\n");
    if (place.key >= 0) {
        const Line &line = doc.lines.at(place.key);
        const QString name = keyName(lineText(doc, line))->toString();
        doc.text.replace(line.start, line.end - line.start, name + u'=' + value);
    } else {
        // A new key follows the section's last key (or its header); a new section ends the file.
        QString insertion = key + u'=' + value + lineBreak;
        const qsizetype after = place.section < 0 ? -1 : std::max(place.section, place.lastKeyOfSection);
        if (place.section < 0)
            insertion.prepend(u'[' + section + u']' + lineBreak);
        qsizetype at = after < 0 ? doc.text.size() : doc.lines.at(after).next;
        const bool unterminated = at > 0 && doc.text.at(at - 1) != u'\n' && doc.text.at(at - 1) != u'\r';
        if (unterminated)
            insertion.prepend(lineBreak);
        doc.text.insert(at, insertion);
    }
    try {
        writeFileBytes(m_fileName, encodeText(doc.text, doc.encoding));
    } catch (const FileCreateError &) {
        throw IniWriteError(m_fileName);
    }
}

void IniFile::writeInteger(const QString &section, const QString &key, int value)
{
    writeString(section, key, QString::number(value));
}

} // namespace platform
