#pragma once

#include <QMainWindow>
#include <QPointer>

class AboutWidget;
class ExtendedMenu;
class FittedView;
class LoginWindow;
class QButtonGroup;
class QPushButton;
class QStackedLayout;
class SecretStore;
class TrainingWidget;

// The program's one top-level window: the sign-in form first, then a top bar with the four
// screens (training, scenarios, import and analysis, evolution), options, account and a menu.
class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    // Without a store of its own the sign-in form uses the system's secret store.
    explicit MainWindow(SecretStore *secrets = nullptr, QWidget *parent = nullptr);

    enum Screen { StartScreen, TrainingScreen, ScenarioScreen, ImportScreen, EvolutionScreen };
    Screen currentScreen() const;
    bool isSignedInAreaShown() const;
    // Asks the training screen whether its tables may close; true when none is left open.
    bool closeTable();

public slots:
    void menuItemClicked();
    void accountClicked();
    void menuButtonClicked();
    void purgeDbClicked();
    void helpClicked();
    void quickStartClicked();
    void whatsNewClicked();
    void aboutClicked();
    void loggedIn();
    void paintBGonOptionChange(bool dark);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    QWidget *buildTopBar();
    QWidget *buildStartPage();
    QWidget *emptyScreen(const QString &name);
    void showScreen(Screen screen);

    QButtonGroup *m_screenButtons;
    QPushButton *m_trainingButton = nullptr;
    QPushButton *m_scenarioButton = nullptr;
    QPushButton *m_importButton = nullptr;
    QPushButton *m_evolutionButton = nullptr;
    QStackedLayout *m_screens;
    QStackedLayout *m_outer;
    FittedView *m_startView = nullptr;
    QPushButton *m_menuButton = nullptr;
    ExtendedMenu *m_menu = nullptr;
    QWidget *m_topBlackBorder = nullptr;
    LoginWindow *m_login;
    TrainingWidget *m_training;
    QPointer<AboutWidget> m_about;
};
