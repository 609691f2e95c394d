// SPDX-License-Identifier: MIT
#include "DefinitionFile.h"

QString publicDefsDir(const QString &compiler)
{
    // Joined as a Windows path with backslashes: for "mikroC PRO for PIC" it ends in \mikroC PRO
    // for PIC\Defs.
    return QStringLiteral("C:\\Users\\Public\\Documents\\MikroElektronika\\") + compiler + QStringLiteral("\\Defs");
}

QByteArray definitionFile(const QStringList &libraries, platform::TextEncoding encoding)
{
    // Every line ends in CR LF and the element names are in capitals; with no libraries the block
    // stays empty.
    QString text = QStringLiteral("<MCU>\r\n<MEMORY>FLASH</MEMORY>\r\n<LIBRARIES>\r\n");
    for (const QString &library : libraries)
        text += QStringLiteral("  <LIB>\r\n    <ALIAS>") + library + QStringLiteral("</ALIAS>\r\n  </LIB>\r\n");
    text += QStringLiteral("</Libraries>\r\n</MCU>\r\n");
    // The text becomes bytes only here, so one build serves every encoding.
    return platform::encodeText(text, encoding);
}
