// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace settings {

// Requirement sets saved by name in the settings file, one plain line each in a section of their own,
// so that the user can change them as text:
//
//   [Saved Sets]
//   Motor control=ADC,PWM,UART|UART_Remappable
//
// The requirements are separated by commas (blanks around each library dropped); a group of alternatives
// joins its libraries with "|".

// The set's requirements as the settings file at settingsFile (a Windows path) holds them; none when
// it holds no set of that name (letter case ignored, as for every key).
std::optional<QStringList> readSavedSet(const QString &settingsFile, const QString &name);

// The names of the sets the program's settings file holds, in file order.
QStringList savedSetNames();

// Saves the set in the program's settings file under the name, replacing a set of that name.
void storeSavedSet(const QString &name, const QStringList &requirements);

// Why the text cannot name a set (empty, or it would not read back as the same key); empty if it can.
QString savedSetNameProblem(const QString &name);

// The value of a set's line and back.
QString savedSetValue(const QStringList &requirements);
QStringList requirementsOfSavedSet(const QString &value);

} // namespace settings
