// SPDX-License-Identifier: MIT
#pragma once

#include "app/MainUnit.h"
#include "platform/WinPath.h"
#include "platform/widgets/CheckListBox.h"
#include "platform/widgets/RadioGroup.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QStringList>

// What the main window shows and holds, to tell that a window of the Tools menu left it alone.
struct MainWindowState {
    QStringList mcuTicks, libraryTicks, mcus, libraries;
    QString memo, mcuCounter, libraryCounter, resultCounter, currentDirectory;
    int type = -1;

    explicit MainWindowState(const app::TForm1 &form)
        : mcuTicks(form.CheckListBox2->checkedItems())
        , libraryTicks(form.CheckListBox1->checkedItems())
        , mcus(form.CheckListBox2->items())
        , libraries(form.CheckListBox1->items())
        , memo(form.Memo1->toPlainText())
        , mcuCounter(form.Label4->text())
        , libraryCounter(form.Label6->text())
        , resultCounter(form.Label5->text())
        , currentDirectory(platform::currentDirectory())
        , type(form.RadioGroup1->itemIndex())
    {
    }
    bool operator==(const MainWindowState &) const = default;
};
