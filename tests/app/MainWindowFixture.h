// SPDX-License-Identifier: MIT
#pragma once

#include "TestPrefix.h"
#include "app/MainUnit.h"
#include "dialogs/MCULibs.h"
#include "platform/widgets/CheckListBox.h"

#include <QString>
#include <QStringList>

#include <memory>

// The main window over a prefix of its own, for the tests of the windows its Tools menu opens: a
// start folder made current, the library viewer, and the error box recorded instead of shown. The
// settings file beside the test program is removed before and after.
class MainWindowFixture {
protected:
    static const QString StartDirectory;
    static const QString PicDefs; // mikroPascal PRO for PIC's Defs folder, the first type listed

    void setUpFixture();
    void tearDownFixture();
    void startProgram();
    // Ticks exactly the named items, as a command of the window would, and refreshes the counters.
    void tick(platform::CheckListBox *list, const QStringList &names);

    std::unique_ptr<TestPrefix> m_prefix;
    std::unique_ptr<dialogs::TForm2> m_viewer;
    std::unique_ptr<app::TForm1> m_form;
    QStringList m_errors;
};
