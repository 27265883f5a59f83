#pragma once

#include <QFrame>
#include <QList>
#include <QPointer>
#include <QPushButton>

class Options;
class PokerMainWindow;
class QBoxLayout;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QRadioButton;
class QSpinBox;
class QStackedLayout;

// The button that opens the custom game's range of starting hands: two small cards and its text.
class CardRangelButton : public QPushButton
{
    Q_OBJECT

public:
    explicit CardRangelButton(QWidget *parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
};

// The training screen's left column: the user picks a freezeout, a cash game or a custom game,
// sets its options (kept per game in the settings) and starts it.
class GameSelector : public QFrame
{
    Q_OBJECT

public:
    enum Page { ChoicePage = 0, FreezeoutPage = 1, CashPage = 2, CustomPage = 3 };

    explicit GameSelector(QWidget *parent = nullptr);

    int gameMode() const { return m_mode; }
    int currentPage() const;
    int openTables() const { return m_windows.size(); }
    // The game pages' controls, for the windows that show and the tests that drive them.
    QSpinBox *playersBox(int mode) const { return m_players[mode]; }
    QComboBox *blindsBox(int mode) const { return mode == 1 ? m_cashBlinds : m_customBlinds; }
    QComboBox *anteBox(int mode) const { return mode == 1 ? m_cashAnte : m_customAnte; }
    QComboBox *buyInBox(int mode) const { return m_buyIn[mode]; }
    QComboBox *thresholdBox() const { return m_threshold; }
    QCheckBox *openRaiseBox() const { return m_openRaise; }
    QButtonGroup *seats() const { return m_seats; }
    QLabel *seatLabel(int index) const { return m_seatLabels[index]; }
    QLabel *rangeLabel() const { return m_rangeLabel; }
    QPushButton *startButton(int mode) const { return m_start[mode]; }
    QPushButton *gameButton(int mode) const { return m_gameButtons[mode]; }

signals:
    void gameReadyEvent(PokerMainWindow *window);

public slots:
    // Asks every open table in turn to end its session; false at the first refusal.
    bool closeTable();
    void help_clicked();
    void start_clicked();
    void decreaseTableCount();
    bool confirmClose();
    void btnTrainClicked();
    void backClicked();
    void stakeChanged(int index);
    void setPlayers(int players);
    void seatclicked(bool checked);
    void rangeCardClicked();

private:
    QWidget *buildChoicePage();
    QWidget *buildFreezeoutPage();
    QWidget *buildCashPage();
    QWidget *buildCustomPage();
    QWidget *buildSeatPicker();
    QBoxLayout *pageWithHeader(QWidget *page, const QString &title);
    void endPage(QBoxLayout *layout, int mode);
    QSpinBox *playersSpinBox(QWidget *parent, const QString &key);
    QComboBox *comboBox(QWidget *parent, const QStringList &items, int index);
    QCheckBox *checkBox(const QString &text, QWidget *parent, bool checked);
    void addRow(QBoxLayout *layout, QWidget *parent, const QString &label, QWidget *control);
    void refillAnte(QComboBox *ante, int stakeIndex);
    void applyOpenRaiseRule();
    void showRangeText();
    void storeSettings();

    Options *m_options;
    QStackedLayout *m_pages;
    int m_mode = 1;
    QPushButton *m_gameButtons[3] = {};
    QPushButton *m_start[3] = {};
    QSpinBox *m_players[3] = {};
    QComboBox *m_buyIn[3] = {};
    QCheckBox *m_freezeoutAnte = nullptr;
    QButtonGroup *m_speeds = nullptr;
    QCheckBox *m_cashNoRake = nullptr;
    QComboBox *m_cashBlinds = nullptr;
    QComboBox *m_cashAnte = nullptr;
    QComboBox *m_threshold = nullptr;
    QCheckBox *m_cap = nullptr;
    QButtonGroup *m_seats = nullptr;
    QLabel *m_seatLabels[3] = {};
    QCheckBox *m_openRaise = nullptr;
    QCheckBox *m_customNoRake = nullptr;
    QLabel *m_rangeLabel = nullptr;
    QComboBox *m_customBlinds = nullptr;
    QComboBox *m_customAnte = nullptr;
    QList<QPointer<PokerMainWindow>> m_windows;
};
