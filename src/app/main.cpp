// SPDX-License-Identifier: MIT
#include "ApplicationIcon.h"
#include "MainUnit.h"
#include "dialogs/EditfileEnglish.h"
#include "dialogs/MCULibs.h"
#include "dialogs/Ync_frm_e.h"
#include "platform/WinPath.h"
#include "platform/widgets/ErrorBox.h"
#include "platform/widgets/WineFonts.h"

#include <QApplication>

#include <memory>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Chipsift"));
    // Ties the windows to the installed menu entry, whose icon is this one.
    QApplication::setDesktopFileName(QStringLiteral(CHIPSIFT_APP_ID));
    QApplication::setWindowIcon(app::applicationIcon());
    platform::addWineFonts();

    // A prefix that Wine refuses is refused before any window shows: its drives would move with
    // every change of folder, and the lists would empty without a word.
    bool prefixAccepted = false;
    platform::runHandler([&] {
        platform::checkDriveMap();
        prefixAccepted = true;
    });
    if (!prefixAccepted)
        return 1;

    // The four windows live for the whole run; only the main window is shown at start.
    auto mainWindow = std::make_unique<app::TForm1>();
    auto editor = std::make_unique<dialogs::TEditFileForm>();
    dialogs::EditFileForm = editor.get();
    auto question = std::make_unique<dialogs::TYNCForm>();
    dialogs::YNCForm = question.get();
    auto viewer = std::make_unique<dialogs::TForm2>();
    dialogs::Form2 = viewer.get();

    mainWindow->show();
    return QApplication::exec();
}
