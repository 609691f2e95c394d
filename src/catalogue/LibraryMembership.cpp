/*
 * Answers whether one required library is among an MCU's names, caching each name's answer by its
 * data address and checking the kept text before reusing it.
 */
#include "LibraryMembership.h"

#include "platform/Collation.h"

#include <algorithm>

bool LibraryMembership::isIn(const QStringList &libraries)
{
    return std::any_of(libraries.cbegin(), libraries.cend(), [this](const QString &name) { return equals(name); });
}

bool LibraryMembership::equals(const QString &name)
{
    auto known = m_answers.find(name.constData());
    // An entry found by address is reused only when its kept text equals the name; otherwise the
    // answer is recomputed and replaces it.
    if (known == m_answers.end() || known->second.name != name) {
        const Answer answer{name, name == m_library || platform::compareText(name, m_library) == 0};
        known = m_answers.insert_or_assign(name.constData(), answer).first;
    }
    return known->second.equal;
}
