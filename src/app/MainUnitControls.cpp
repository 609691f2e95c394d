// SPDX-License-Identifier: MIT
// The main window's controls, at their designed places, and the wiring of their events.
#include "MainUnit.h"

#include "dialogs/DialogLook.h"
#include "platform/widgets/ButtonKeys.h"
#include "platform/widgets/CheckListBox.h"
#include "platform/widgets/ErrorBox.h"
#include "platform/widgets/MenuBarKeys.h"
#include "platform/widgets/PushButton.h"
#include "platform/widgets/RadioGroup.h"
#include "platform/widgets/ScrollingClient.h"
#include "platform/widgets/TextFieldKeys.h"
#include "platform/widgets/WindowPlacement.h"

#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>

namespace app {

using platform::guarded;

namespace {

// Size of the client widget that holds every control at absolute coordinates. designedSize adds
// the menu bar's height to ClientHeight; the lowest control, at top 528 with height 25, ends at
// 553, inside the 559.
constexpr int ClientWidth = 815;
constexpr int ClientHeight = 559;

// adjustSize fits the label to the caption given here, so a label made with an empty caption gets
// only the size of empty text until its text and size are changed.
QLabel *label(QWidget *parent, const QString &caption, int left, int top)
{
    auto *result = new QLabel(caption, parent);
    result->move(left, top);
    result->adjustSize();
    return result;
}

// Makes a platform::PushButton with an absolute geometry and returns it as a QPushButton, the type
// of the button fields.
QPushButton *button(QWidget *parent, const QString &caption, const QRect &geometry)
{
    auto *result = new platform::PushButton(caption, parent);
    result->setGeometry(geometry);
    return result;
}

} // namespace

// connectHandlers uses the pointers assigned here, so this has to run first. The menu bar is
// filled before the window is placed and sized, because designedSize reads the menu bar's height.
void TForm1::createControls()
{
    setWindowTitle(QStringLiteral(CHIPSIFT_WINDOW_TITLE));
    // No maximize button, which matches the fixed size set at the end.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                   | Qt::WindowCloseButtonHint);
    setFont(dialogs::formFont());

    auto *menu = menuBar();
    Setup1 = menu->addAction(QStringLiteral("&Setup"));
    createToolsMenu();
    platform::openMenuBarByF10(*this);

    // The client has no layout and a fixed size, so the scrolling wrapper has a definite area to
    // scroll over when the window is smaller than designed.
    auto *client = new QWidget;
    client->setFixedSize(ClientWidth, ClientHeight);
    setCentralWidget(platform::scrollingClient(client));

    Label2 = label(client, QStringLiteral("MCU's to be selected from (*)"), 8, 16);
    Label1 = label(client, QStringLiteral("Libraries Required"), 264, 16);
    // The Type group fills the gap between the library list, which ends at x 473, and the result
    // field, which starts at x 575.
    RadioGroup1 = new platform::RadioGroup(QStringLiteral(" Type "), client);
    RadioGroup1->setGeometry(479, 16, 90, 200);
    Label3 = label(client, QStringLiteral("MCU's  with ALL required libs"), 584, 16);

    // CheckListBox2 is the MCU list on the left and CheckListBox1 the library list in the middle,
    // so the numbers run opposite to their places; the labels above follow the same swap (Label2
    // over the MCUs, Label1 over the libraries).
    CheckListBox2 = new platform::CheckListBox(client);
    CheckListBox2->setGeometry(8, 35, 244, 422);
    CheckListBox2->setToolTip(QStringLiteral("RightClick to see an MCU's libraries"));
    CheckListBox1 = new platform::CheckListBox(client);
    CheckListBox1->setGeometry(264, 35, 209, 422);
    Memo1 = new QPlainTextEdit(client);
    Memo1->setGeometry(575, 35, 226, 422);
    // TabChangesFocus makes Tab move on along the tab order below instead of typing a tab into the
    // result field.
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setTabChangesFocus(true);

    // Process sits in the Type column below the group, which ends at y 216.
    Button2 = button(client, QStringLiteral("Process"), {490, 318, 66, 25});

    // The three counter labels start empty under their columns; their text is set elsewhere.
    Label4 = label(client, QString(), 176, 463);
    Label6 = label(client, QString(), 416, 464);
    Label5 = label(client, QString(), 704, 463);

    Button3 = button(client, QStringLiteral("Select all"), {8, 465, 65, 25});
    Button4 = button(client, QStringLiteral("Clear all"), {79, 465, 64, 25});
    Button5 = button(client, QStringLiteral("Select all"), {264, 465, 65, 25});
    Button6 = button(client, QStringLiteral("Clear all"), {335, 465, 64, 25});
    Button8 = button(client, QStringLiteral("Copy to Clipboard"), {575, 465, 105, 25});
    Button7 = button(client, QStringLiteral("Add names beginning with:"), {8, 496, 162, 25});
    Edit1 = new QLineEdit(client);
    Edit1->setGeometry(176, 498, 76, 21);
    // Renew Lists is made, connected and put first in the tab order but hidden; a hidden widget
    // takes no focus, so Tab passes over it.
    Button1 = button(client, QStringLiteral("Renew Lists"), {319, 510, 89, 25});
    Button1->setToolTip(QStringLiteral("Only needed after compiler update"));
    Button1->hide();
    Label7 = label(client, QStringLiteral("(*) Right click an MCU to see its libraries"), 456, 512);
    Button9 = button(client, QStringLiteral("Remove names beginning with:"), {8, 528, 161, 25});
    Edit2 = new QLineEdit(client);
    Edit2->setGeometry(175, 530, 77, 21);
    platform::useTextFieldKeys(*Edit1);
    platform::useTextFieldKeys(*Edit2);
    platform::useTextFieldKeys(*Memo1);
    for (QPushButton *each : {Button1, Button2, Button3, Button4, Button5, Button6, Button7, Button8, Button9})
        platform::clickOnEnter(*each);

    // Each entry is chained after the one before it: 15 widgets give 14 setTabOrder calls. The
    // library list comes before the MCU list here, although it stands to its right. const_cast is
    // needed only because setTabOrder takes non-const pointers.
    const QWidget *tabOrder[] = {Button1, CheckListBox1, CheckListBox2, Button2, Memo1,   Button3, Button4,    Button5,
                                 Button6, Button7,       Edit1,         Button8, Button9, Edit2,   RadioGroup1};
    for (std::size_t i = 1; i < std::size(tabOrder); ++i)
        setTabOrder(const_cast<QWidget *>(tabOrder[i - 1]), const_cast<QWidget *>(tabOrder[i]));

    // Parented to the window so it is deleted with it; it is given its 100 ms interval but not
    // started here.
    Timer1 = new QTimer(this);
    Timer1->setInterval(100);

    // The designed position is set before keepOnAvailableScreen, which starts from it.
    move(307, 216);
    // On a small or scaled screen the designed place may leave Process and the result off screen, and
    // the designed size may not fit at all: then the window becomes smaller and its controls scroll.
    platform::keepOnAvailableScreen(*this, [this] { return designedSize(); });
    setFixedSize(designedSize());
}

// QWidget::heightForWidth returns -1 where a widget has no height-for-width; then the size hint's
// height is used. With a menu bar of 22 pixels the result is 815 by 581.
QSize TForm1::designedSize() const
{
    // The menu bar's height as the window's layout gives it, which the look decides.
    const int menuBarHeight = menuBar()->heightForWidth(ClientWidth);
    return {ClientWidth, (menuBarHeight >= 0 ? menuBarHeight : menuBar()->sizeHint().height()) + ClientHeight};
}

// Ctrl+F and Ctrl+T each appear on two entries as text only. The three real shortcuts set below
// act on the whole window.
void TForm1::createToolsMenu()
{
    // The keys live in the lists themselves; the text after the tab only shows them.
    QMenu *tools = menuBar()->addMenu(QStringLiteral("&Tools"));
    FindMcu1 = tools->addAction(QStringLiteral("Find in MCU List\tCtrl+F"));
    FindLibrary1 = tools->addAction(QStringLiteral("Find in Library List\tCtrl+F"));
    tools->addSeparator();
    // Checkable so the entry can show whether the list shows only ticked entries; connectHandlers
    // keeps this state in step with the list.
    OnlyTickedMcus1 = tools->addAction(QStringLiteral("Only Ticked MCUs\tCtrl+T"));
    OnlyTickedMcus1->setCheckable(true);
    OnlyTickedLibraries1 = tools->addAction(QStringLiteral("Only Ticked Libraries\tCtrl+T"));
    OnlyTickedLibraries1->setCheckable(true);
    tools->addSeparator();
    NearMisses1 = tools->addAction(QStringLiteral("Near Misses..."));
    NearMisses1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    tools->addSeparator();
    ShowCounts1 = tools->addAction(QStringLiteral("Show Counts"));
    ShowCounts1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_K));
    ShowCounts1->setCheckable(true);
    CompareTickedMcus1 = tools->addAction(QStringLiteral("Compare Ticked MCUs..."));
    CompareTickedMcus1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_M));
    tools->addSeparator();
    SaveTickedLibraries1 = tools->addAction(QStringLiteral("Save Ticked Libraries As..."));
    // The submenu is empty here; TickSavedSet1Show fills it each time it is about to show.
    TickSavedSet1 = tools->addMenu(QStringLiteral("Tick Saved Set"));
}

// Every argument-free handler goes through guarded. The mouse-down handler takes arguments, so it
// is wrapped in a lambda that forwards them through platform::runHandler instead.
void TForm1::connectHandlers()
{
    connect(Timer1, &QTimer::timeout, this, guarded([this] { Timer1Timer(); }));
    connect(Setup1, &QAction::triggered, this, guarded([this] { Setup1Click(); }));
    connect(FindMcu1, &QAction::triggered, this, guarded([this] { FindMcu1Click(); }));
    connect(FindLibrary1, &QAction::triggered, this, guarded([this] { FindLibrary1Click(); }));
    connect(OnlyTickedMcus1, &QAction::triggered, this, guarded([this] { OnlyTickedMcus1Click(); }));
    connect(OnlyTickedLibraries1, &QAction::triggered, this, guarded([this] { OnlyTickedLibraries1Click(); }));
    connect(NearMisses1, &QAction::triggered, this, guarded([this] { NearMisses1Click(); }));
    connect(ShowCounts1, &QAction::triggered, this, guarded([this] { ShowCounts1Click(); }));
    connect(CompareTickedMcus1, &QAction::triggered, this, guarded([this] { CompareTickedMcus1Click(); }));
    connect(SaveTickedLibraries1, &QAction::triggered, this, guarded([this] { SaveTickedLibraries1Click(); }));
    connect(TickSavedSet1, &QMenu::aboutToShow, this, guarded([this] { TickSavedSet1Show(); }));
    // QAction::setChecked emits toggled, not triggered, so following the list's state here never
    // calls OnlyTickedMcus1Click back.
    connect(CheckListBox2, &platform::CheckListBox::onlyCheckedChanged, OnlyTickedMcus1, &QAction::setChecked);
    connect(CheckListBox1, &platform::CheckListBox::onlyCheckedChanged, OnlyTickedLibraries1, &QAction::setChecked);
    connect(RadioGroup1, &platform::RadioGroup::clicked, this, guarded([this] { RadioGroup1Click(); }));
    // Clicking a library's text and clicking its check box both run the same handler.
    connect(CheckListBox1, &platform::CheckListBox::itemClick, this, guarded([this] { CheckListBox1Click(); }));
    connect(CheckListBox1, &platform::CheckListBox::clickCheck, this, guarded([this] { CheckListBox1Click(); }));
    connect(CheckListBox2, &platform::CheckListBox::clickCheck, this, guarded([this] { CheckListBox2ClickCheck(); }));
    connect(CheckListBox2, &platform::CheckListBox::mouseDown, this,
            [this](Qt::MouseButton mouseButton, const QPoint &position) {
                platform::runHandler([&] { CheckListBox2MouseDown(mouseButton, position); });
            });
    connect(CheckListBox2, &platform::CheckListBox::contextKey, this, guarded([this] { CheckListBox2ContextKey(); }));
    connect(Button1, &QPushButton::clicked, this, guarded([this] { Button1Click(); }));
    connect(Button2, &QPushButton::clicked, this, guarded([this] { Button2Click(); }));
    connect(Button3, &QPushButton::clicked, this, guarded([this] { Button3Click(); }));
    connect(Button4, &QPushButton::clicked, this, guarded([this] { Button4Click(); }));
    connect(Button5, &QPushButton::clicked, this, guarded([this] { Button5Click(); }));
    connect(Button6, &QPushButton::clicked, this, guarded([this] { Button6Click(); }));
    connect(Button7, &QPushButton::clicked, this, guarded([this] { Button7Click(); }));
    connect(Button8, &QPushButton::clicked, this, guarded([this] { Button8Click(); }));
    connect(Button9, &QPushButton::clicked, this, guarded([this] { Button9Click(); }));
    // Key presses in the two fields are seen by this window's eventFilter rather than through a
    // signal.
    Edit1->installEventFilter(this);
    Edit2->installEventFilter(this);
}

} // namespace app
