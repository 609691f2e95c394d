// SPDX-License-Identifier: MIT
#include "MemoText.h"

#include <QPlainTextEdit>
#include <QTextDocument>

namespace platform {

QString memoText(const QPlainTextEdit &memo)
{
    // The document ends each of its lines but the last with a paragraph separator.
    QString text = memo.document()->toRawText();
    text.replace(QChar::ParagraphSeparator, QStringLiteral("\r\n"));
    return text;
}

} // namespace platform
