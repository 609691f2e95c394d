// SPDX-License-Identifier: MIT
#include "MainWindowFixture.h"

#include "DefinitionFile.h"
#include "platform/WinPath.h"
#include "platform/widgets/ErrorBox.h"
#include "platform/widgets/RadioGroup.h"
#include "settings/Settings.h"

#include <QFile>
#include <QTest>
#include <QTimer>

const QString MainWindowFixture::StartDirectory = QStringLiteral("C:\\Start");
// Built through publicDefsDir when static objects are initialised.
const QString MainWindowFixture::PicDefs = publicDefsDir(QStringLiteral("mikroPascal PRO for PIC"));

// A fresh prefix is made and checked first because every later step works inside it. The viewer is
// created and published in dialogs::Form2 before startProgram builds any main window.
void MainWindowFixture::setUpFixture()
{
    m_prefix = std::make_unique<TestPrefix>();
    QVERIFY(m_prefix->isValid());
    m_errors.clear();
    // Error boxes append their message instead of showing, so tests compare m_errors.
    platform::setErrorBoxHandler([this](const QString &message) { m_errors.append(message); });
    QFile::remove(platform::hostPath(settings::settingsFilePath()));
    m_prefix->makeDir(StartDirectory);
    platform::setCurrentDirectory(StartDirectory);
    m_viewer = std::make_unique<dialogs::TForm2>();
    dialogs::Form2 = m_viewer.get();
}

// The main window goes before the viewer it may reach through dialogs::Form2, and the pointer is
// cleared once the viewer is gone. The prefix is released last, after the settings file was
// removed through its host path.
void MainWindowFixture::tearDownFixture()
{
    m_form.reset();
    m_viewer.reset();
    dialogs::Form2 = nullptr;
    QFile::remove(platform::hostPath(settings::settingsFilePath()));
    platform::setErrorBoxHandler({});
    m_prefix.reset();
}

void MainWindowFixture::startProgram()
{
    m_form = std::make_unique<app::TForm1>();
    m_form->show();
    // Start-up is over once Timer1 has stopped and a type is selected. A start that lists no type
    // never passes this wait.
    QTRY_VERIFY(!m_form->Timer1->isActive() && m_form->RadioGroup1->itemIndex() >= 0);
}

// Every row is set, not only the named ones, so earlier ticks are cleared. The counters are then
// refreshed by hand.
void MainWindowFixture::tick(platform::CheckListBox *list, const QStringList &names)
{
    for (int row = 0; row < list->count(); ++row)
        list->setChecked(row, names.contains(list->item(row)->text()));
    m_form->UpdateMcuCounter();
    m_form->UpdateLibraryCounter();
}
