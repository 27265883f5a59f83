#pragma once

#include <QMutex>
#include <QObject>
#include <QString>
#include <QVector>

// A currency the user plays in, with its conversion ratio to the main currency.
struct Currency
{
    int id;
    QString code;
    QString name;
    QString symbol;
    double ratio;
};

// The process-wide side of the preferences: it announces changes of the display preferences
// (dark mode, animations, four-colour deck, sounds, extra bet buttons) to every window, and
// holds the currency table with the main currency.
class SingletonOptions : public QObject
{
    Q_OBJECT

public:
    static SingletonOptions *instance();

    bool isDarkMode() const { return m_darkMode == 1; }
    bool isFourColorDeck() const { return m_fourColorDeck == 1; }
    bool soundsEnabled() const { return m_sounds; }

    int mainCurrencyId() const { return m_mainCurrencyId; }
    QVector<Currency> currencies() const;
    // The main currency's id when no currency has that code.
    int currencyIdByCode(const QString &code) const;
    // 1.0 for an unknown id.
    double currencyRatio(int id) const;
    // A ratio of 0 or less changes nothing.
    void setCurrencyRatio(const QString &code, double ratio);
    // Takes effect at the next start.
    void setMainCurrency(int id);

    // Every value read from or written to the store passes here.
    void observe(const QString &key, const QString &text);

signals:
    void useDarkModeChanged(bool dark);
    void enableAnimationChanged(bool enabled);
    void extraButtonChanged();
    void fourColorDeckChanged(bool fourColors);
    void enableSoundsChanged(bool enabled);

private:
    SingletonOptions();

    mutable QMutex m_currencyMutex; // ratios are read from the database thread too
    QVector<Currency> m_currencies;
    int m_mainCurrencyId = 1;
    int m_darkMode = -1; // -1: not seen yet
    bool m_animation = true;
    int m_fourColorDeck = -1;
    bool m_sounds = true;
    QString m_extraButtons; // empty: not seen yet
};
