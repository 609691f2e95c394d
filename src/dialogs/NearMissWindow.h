// SPDX-License-Identifier: MIT
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>

class QLabel;
namespace platform {
class ElidedLabel;
} // namespace platform
class QListWidget;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTimer;
class QTreeWidget;

namespace catalogue {
class NearMissSearch;
} // namespace catalogue

namespace dialogs {

// What the main window holds when a near-miss question is asked.
struct NearMissQuestion {
    struct TypeFolder {
        QString type; // caption
        QString defsDir;
    };
    QStringList tickedLibraries;
    QStringList tickedMcus; // of the selected type, whose Defs folder is the current directory
    QString selectedType;
    QList<TypeFolder> installedTypes;
};

// "Near Misses": the MCUs that offer the ticked libraries, then those missing at most a chosen number
// of them, fewest missing first, for the ticked MCUs of the selected type or every MCU of every
// installed compiler. Libraries grouped here count as alternatives. The search runs in the background;
// the answers can be copied or saved as CSV. Escape closes the window.
class TNearMissForm : public QWidget {
    Q_OBJECT

public:
    // question gives the main window's ticks and types at the moment they are needed.
    TNearMissForm(std::function<NearMissQuestion()> question, QWidget *parent = nullptr);
    ~TNearMissForm() override;

    // Takes the main window's ticks again and shows the window in front.
    void ShowWindow();

    // Event handlers.
    void GroupButtonClick();
    void UngroupButtonClick();
    void SearchButtonClick();
    void CancelButtonClick();
    void CopyButtonClick();
    void SaveButtonClick();
    void SearchTimerTimer();

    QListWidget *RequirementList;
    QPushButton *GroupButton;
    QPushButton *UngroupButton;
    QSpinBox *NearSpin;
    QRadioButton *SelectedTypeRadio;
    QRadioButton *AllTypesRadio;
    QPushButton *SearchButton;
    QPushButton *CancelButton;
    QProgressBar *SearchProgress;
    QTreeWidget *ResultView;
    QPlainTextEdit *UnreadableMemo;
    platform::ElidedLabel *StatusLabel;
    QPushButton *CopyButton;
    QPushButton *SaveButton;
    QPushButton *CloseButton;
    QTimer *SearchTimer;

    bool isSearching() const;
    // The requirements as listed here, each a library or a group of alternatives "A|B".
    QStringList requirements() const;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void createControls();
    void connectHandlers();
    void takeTicks(const NearMissQuestion &question);
    void showAnswers();
    QString answerText() const;
    QByteArray answerCsv() const;

    std::function<NearMissQuestion()> m_question;
    std::unique_ptr<catalogue::NearMissSearch> m_search;
    bool m_severalTypes = false;
    bool m_placed = false;
    QString m_lastSaveFolder;
};

} // namespace dialogs
