#pragma once

#include <QString>
#include <QStringList>

#include <unordered_map>

// Whether an MCU's libraries hold one required library: the string list's lookup, by the locale
// comparison, letter case ignored, blanks counting. The MCUs draw their names from a few dozen, so
// each name is compared once and the answer kept; the reader shares equal names, so a name is looked
// up by its data, its text compared only to confirm.
class LibraryMembership {
public:
    explicit LibraryMembership(const QString &library) : m_library(library) {}

    const QString &library() const { return m_library; }
    bool isIn(const QStringList &libraries);

private:
    struct Answer {
        QString name; // keeps the data alive, so its address names no other text while it is kept
        bool equal;
    };

    bool equals(const QString &name);

    QString m_library;
    std::unordered_map<const QChar *, Answer> m_answers;
};
