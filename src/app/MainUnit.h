// SPDX-License-Identifier: MIT
#pragma once

#include "catalogue/CatalogueFiles.h"
#include "dialogs/CompareWindow.h"
#include "dialogs/NearMissWindow.h"
#include "settings/CompilerTypes.h"

#include <QMainWindow>

#include <memory>

class QAction;
class QListWidgetItem;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QTimer;

namespace platform {
class CheckListBox;
class RadioGroup;
} // namespace platform

namespace app {

class LibraryCountsView;

// The main window: the two catalogue lists, the Type group, "Process" with its result field and
// the selection tools. Each handler runs the steps of its command in order and leaves the logic
// to the catalogue and settings layers.
class TForm1 : public QMainWindow {
    Q_OBJECT

public:
    explicit TForm1(QWidget *parent = nullptr);
    ~TForm1() override;

    const LibraryCountsView *libraryCounts() const { return m_libraryCounts.get(); }

    void UpdateMcuCounter();
    void UpdateLibraryCounter();
    void LoadCatalogue();

    // Event handlers.
    void FormShow();
    void Timer1Timer();
    void RadioGroup1Click();
    void Button1Click();
    void Button2Click();
    void Button3Click();
    void Button4Click();
    void Button5Click();
    void Button6Click();
    void Button7Click();
    void Button8Click();
    void Button9Click();
    void Edit1KeyPress(QChar key);
    void Edit2KeyPress(QChar key);
    void CheckListBox1Click();
    void CheckListBox2ClickCheck();
    void CheckListBox2MouseDown(Qt::MouseButton button, const QPoint &position);
    void CheckListBox2ContextKey();
    void Setup1Click();
    void FindMcu1Click();
    void FindLibrary1Click();
    void OnlyTickedMcus1Click();
    void OnlyTickedLibraries1Click();
    void NearMisses1Click();
    void ShowCounts1Click();
    void CompareTickedMcus1Click();
    void SaveTickedLibraries1Click();
    void TickSavedSet1Show();
    void TickSavedSetClick(const QString &name);

    // Controls, named as in the window's design.
    QPushButton *Button1;
    platform::CheckListBox *CheckListBox1;
    platform::CheckListBox *CheckListBox2;
    QLabel *Label1;
    QLabel *Label2;
    QPushButton *Button2;
    QPlainTextEdit *Memo1;
    QLabel *Label3;
    QPushButton *Button3;
    QPushButton *Button4;
    QPushButton *Button5;
    QPushButton *Button6;
    QPushButton *Button7;
    QLineEdit *Edit1;
    QPushButton *Button8;
    QPushButton *Button9;
    QLineEdit *Edit2;
    QAction *Setup1;
    // The Tools menu: the list filters here, beside the keys the lists take themselves.
    QAction *FindMcu1;
    QAction *FindLibrary1;
    QAction *OnlyTickedMcus1;
    QAction *OnlyTickedLibraries1;
    QAction *NearMisses1;
    QAction *ShowCounts1;
    QAction *CompareTickedMcus1;
    QAction *SaveTickedLibraries1;
    QMenu *TickSavedSet1;
    platform::RadioGroup *RadioGroup1;
    QLabel *Label4;
    QLabel *Label5;
    QLabel *Label6;
    QTimer *Timer1;
    QLabel *Label7;

    // Program-wide state.
    QString StartDir;
    settings::DefsDirArray DefsDirs;
    int CheckedMcuCount = 0;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void createControls();
    void createToolsMenu();
    // The client area as designed, menu bar included.
    QSize designedSize() const;
    void connectHandlers();
    void makeDefsDirCurrent(const QString &defsDir);
    // The file the Setup command edits.
    QString setupFilePath() const;
    catalogue::CataloguePaths selectedTypeCatalogue() const;
    void setTicks(platform::CheckListBox *list, bool checked);
    void setTicksByPrefix(const QString &fieldText, bool checked);
    void showMcuLibraries(const QListWidgetItem &item, bool viewerTakesFocus);

    dialogs::NearMissQuestion nearMissQuestion() const;

    catalogue::CatalogueStore m_catalogue;
    dialogs::TNearMissForm *m_nearMissForm = nullptr; // made at its first use, a window of its own
    // Not a child: it goes before the lists it watches.
    std::unique_ptr<LibraryCountsView> m_libraryCounts;
    dialogs::TCompareForm *m_compareForm = nullptr; // made at its first use, a window of its own
};

} // namespace app
