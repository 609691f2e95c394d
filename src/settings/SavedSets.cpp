// SPDX-License-Identifier: MIT
#include "SavedSets.h"

#include "Settings.h"
#include "SimpleIniFile.h"

namespace settings {

namespace {

const QString SavedSetsSection = QStringLiteral("Saved Sets");
const QChar Separator = QLatin1Char(',');
const QChar Alternatives = QLatin1Char('|');

} // namespace

std::optional<QStringList> readSavedSet(const QString &settingsFile, const QString &name)
{
    const TSimpleIniFile ini(settingsFile);
    // Checking the key first tells a missing set (nullopt) from one whose line is empty, which
    // gives an empty list.
    if (!ini.valueExists(SavedSetsSection, name))
        return std::nullopt;
    return requirementsOfSavedSet(ini.readString(SavedSetsSection, name, QString()));
}

QStringList savedSetNames()
{
    return TSimpleIniFile(settingsFilePath()).readSection(SavedSetsSection);
}

void storeSavedSet(const QString &name, const QStringList &requirements)
{
    TSimpleIniFile(settingsFilePath()).writeString(SavedSetsSection, name, savedSetValue(requirements));
}

QString savedSetNameProblem(const QString &name)
{
    if (name.trimmed().isEmpty())
        return QStringLiteral("A saved set needs a name.");
    // In an INI line "=" ends the key and a leading "[" or ";" marks a section or a comment; a
    // line break would split the line.
    if (name != name.trimmed() || name.contains(QLatin1Char('=')) || name.startsWith(QLatin1Char('['))
        || name.startsWith(QLatin1Char(';')) || name.contains(QLatin1Char('\n')) || name.contains(QLatin1Char('\r')))
        return QStringLiteral("A set's name cannot begin or end with a blank, begin with \"[\" or \";\", or hold "
                              "\"=\" or a line break.");
    return QString();
}

QString savedSetValue(const QStringList &requirements)
{
    // Items are joined as given, without trimming; requirementsOfSavedSet drops blanks and empty
    // items when reading back.
    return requirements.join(Separator);
}

QStringList requirementsOfSavedSet(const QString &value)
{
    QStringList requirements;
    // " ADC , |PWM| ,UART" splits into " ADC ", " |PWM| " and "UART"; the middle one's
    // alternatives " ", "PWM", " " keep only "PWM", so the result is ADC, PWM, UART.
    for (const QString &item : value.split(Separator)) {
        QStringList alternatives;
        for (const QString &alternative : item.split(Alternatives)) {
            if (!alternative.trimmed().isEmpty())
                alternatives.append(alternative.trimmed());
        }
        // An item with no non-blank alternative, such as two commas in a row, adds no requirement.
        if (!alternatives.isEmpty())
            requirements.append(alternatives.join(Alternatives));
    }
    return requirements;
}

} // namespace settings
