#include "Collation.h"

#include <QCollator>
#include <QLocale>
#include <QVarLengthArray>

#include <utility>

namespace platform {

namespace {

const QCollator &collator()
{
    thread_local const QCollator instance = [] {
        QLocale locale;
        // A C or POSIX environment has no collation of its own; Windows would use English.
        if (locale.language() == QLocale::C)
            locale = QLocale(QLocale::English, QLocale::UnitedStates);
        QCollator made(locale);
        made.setCaseSensitivity(Qt::CaseInsensitive);
        return made;
    }();
    return instance;
}

bool isWordSortIgnored(QChar c)
{
    return c == u'-' || c == u'\'';
}

using Buffer = QVarLengthArray<QChar, 128>;

// The text without "-" and "'"; the text itself (no copy) when it holds neither.
QStringView withoutIgnored(const QString &text, Buffer &buffer)
{
    qsizetype first = 0;
    while (first < text.size() && !isWordSortIgnored(text.at(first)))
        ++first;
    if (first == text.size())
        return text;
    buffer.reserve(text.size());
    buffer.append(text.constData(), first);
    for (qsizetype i = first + 1; i < text.size(); ++i) {
        if (!isWordSortIgnored(text.at(i)))
            buffer.append(text.at(i));
    }
    return QStringView(buffer.constData(), buffer.size());
}

} // namespace

int compareText(const QString &a, const QString &b)
{
    Buffer bufferA;
    Buffer bufferB;
    const QStringView strippedA = withoutIgnored(a, bufferA);
    const QStringView strippedB = withoutIgnored(b, bufferB);
    const int result = collator().compare(strippedA, strippedB);
    const bool nothingIgnored = strippedA.size() == a.size() && strippedB.size() == b.size();
    if (result != 0 || nothingIgnored)
        return result;
    return collator().compare(a, b);
}

namespace {

// TStringList's quicksort: middle pivot followed by index as the items move.
void quickSort(QString *items, qsizetype left, qsizetype right)
{
    qsizetype i;
    do {
        i = left;
        qsizetype j = right;
        qsizetype pivot = (left + right) / 2;
        do {
            while (compareText(items[i], items[pivot]) < 0)
                ++i;
            while (compareText(items[j], items[pivot]) > 0)
                --j;
            if (i <= j) {
                if (i != j)
                    std::swap(items[i], items[j]);
                if (pivot == i)
                    pivot = j;
                else if (pivot == j)
                    pivot = i;
                ++i;
                --j;
            }
        } while (i <= j);
        if (left < j)
            quickSort(items, left, j);
        left = i;
    } while (i < right);
}

} // namespace

void sortTexts(QStringList &list)
{
    if (list.size() > 1)
        quickSort(list.data(), 0, list.size() - 1);
}

qsizetype indexOfText(const QStringList &list, const QString &text)
{
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (compareText(list.at(i), text) == 0)
            return i;
    }
    return -1;
}

} // namespace platform
