// The last-hand viewer: scripted hands read back as lines of text parts (stakes, seats, forced
// bets, cards with suit pictures, the moves of each street, showdown and winnings), the labels
// that show them, and the pictures drawn for it at build time. Set BRIVEL_SCREENSHOTS to a
// folder to keep a picture of the viewer.
#include "GuiUtils.h"
#include "HandFixture.h"
#include "Looks.h"
#include "Options.h"
#include "ViewLastHandWidget.h"

#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

using Row = ViewLastHandWidget::Row;
using Group = ViewLastHandWidget::Group;

namespace {

// picture("clubs4") gives the img tag of ://images/cards/clubs4.png; the callers add the endings
// "4" and "-dark" themselves.
QString picture(const char *suit)
{
    return QStringLiteral("<img src=\"://images/cards/%1.png\"/>").arg(QLatin1String(suit));
}

// A, B and C with the button on A: B posts the small blind, C the big blind; C is the user.
HandFixture::Table threeSeats(qint64 ante = 0)
{
    // Stacks of 100, 50 and 80 for A, B and C; the button is seat index 0 and the user seat index
    // 2.
    return {{units(100), units(50), units(80)}, 0, units(0.5), units(1), ante, 2};
}

// Dealt to B, C, A, then the board.
const QStringList Deck{"AS", "AH", "QC", "TD", "7H", "2H", "9D", "8C", "2S", "3H", "KD"};

// A folds, B raises and C calls; B bets the flop, C raises, B calls; turn checked; B bets the
// river and C folds.
const QVector<Move> RaisedHand{fold(),  raiseTo(3), call(2), raiseTo(4),  raiseTo(12),
                               call(8), check(),    check(), raiseTo(10), fold()};

// A folds, B completes the small blind, and everything is checked to the showdown.
const QVector<Move> LimpedToShowdown = QVector<Move>{fold(), call(0.5)} + QVector<Move>(7, check());

// The group that starts with this street title.
Group streetGroup(const QVector<Group> &groups, const QString &title)
{
    for (const Group &group : groups) {
        // Compares the first part of the first row alone, so a street is found whatever cards
        // follow its title. value(0) also copes with an empty row.
        if (!group.isEmpty() && group.first().value(0) == title)
            return group;
    }
    // An empty group stands for a street that was not reached; callers either check for it or get
    // an empty row from value(0).
    return {};
}

} // namespace

// Rows in failure messages: "[part|part], [part]".
namespace QTest {
// QCOMPARE picks this up when it prints two groups that differ. A specialization has to be
// declared before its first use, so it stands ahead of the tests.
template <>
char *toString(const Group &group)
{
    QStringList rows;
    for (const Row &row : group)
        rows << QLatin1Char('[') + row.join(QLatin1Char('|')) + QLatin1Char(']');
    // Qt Test frees the text with delete[], so it must be a copy made by qstrdup and not a pointer
    // into the temporary string.
    return qstrdup(qPrintable(rows.join(QStringLiteral(", "))));
}
} // namespace QTest

class LastHandTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void stakesAndForcedBets_data();
    void stakesAndForcedBets();
    void seatRowsMarkTheDealer();
    void actionRows_data();
    void actionRows();
    void cardsWithSuitPictures_data();
    void cardsWithSuitPictures();
    void showdownAndWinners_data();
    void showdownAndWinners();
    void viewerShowsEachPartInALabel();
    void viewerFollowsTheColourScheme_data();
    void viewerFollowsTheColourScheme();
    void picturesDrawnAtBuildTime_data();
    void picturesDrawnAtBuildTime();
    void screenshot();

private:
    // Holds the settings written during the tests, and is deleted together with the test object.
    QTemporaryDir m_home;
};

void LastHandTest::initTestCase()
{
    // Without a folder the settings below would have nowhere of their own to go.
    QVERIFY(m_home.isValid());
    // Keeps the tests away from the user's real settings. Settings objects that exist already keep
    // their old path, so this comes before the first use of Options.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_home.path());
    QCoreApplication::setOrganizationName(QStringLiteral("PokerBrivelTest"));
    GuiUtils::registerFonts();
}

void LastHandTest::init()
{
    // A fixed seed deals the same cards in each run, also in the tests that do not arrange the
    // deck.
    PokerDeck::seedRandom(3);
    // Some tests leave these options changed, so each test and each data row starts from two
    // colours on a light background.
    Options().setValue(QStringLiteral("FourColorDeck"), QStringLiteral("0"));
    Options().setValue(QStringLiteral("UseDarkMode"), QStringLiteral("0"));
}

void LastHandTest::stakesAndForcedBets_data()
{
    QTest::addColumn<qint64>("ante");
    QTest::addColumn<Row>("stakes");
    QTest::addColumn<Group>("forcedBets");

    // Without an ante the stakes row has a single part. The blinds are posted by the two seats
    // after the button.
    QTest::newRow("no ante") << qint64(0) << Row{"SmallBlind: $0.5 | BigBlind: $1"}
                             << Group{{"<b>SmallBlind:</b> B $0.5"}, {"<b>BigBlind:</b> C $1"}};
    // Everybody antes, from the button round.
    QTest::newRow("ante") << units(0.1) << Row{"SmallBlind: $0.5 | BigBlind: $1", " | Ante: $0.1"}
                          << Group{{"<b>Ante:</b> A $0.1"},
                                   {"<b>Ante:</b> B $0.1"},
                                   {"<b>Ante:</b> C $0.1"},
                                   {"<b>SmallBlind:</b> B $0.5"},
                                   {"<b>BigBlind:</b> C $1"}};
}

void LastHandTest::stakesAndForcedBets()
{
    QFETCH(qint64, ante);
    QFETCH(Row, stakes);
    QFETCH(Group, forcedBets);
    HandFixture f(threeSeats(ante));
    // One step brings the hand far enough for its forced bets to be in the history; no player has
    // acted yet.
    f.hand()->next();
    const QVector<Group> history = ViewLastHandWidget::history(*f.hand());
    // The groups stand in a fixed order: 0 is the game and its stakes, 1 the seats, 2 the forced
    // bets. The parentheses keep the commas in the braces from splitting the macro's arguments.
    QCOMPARE(history.value(0), (Group{{"GameId: 1001"}, stakes}));
    QCOMPARE(history.value(2), forcedBets);
}

void LastHandTest::seatRowsMarkTheDealer()
{
    // The second seat is empty: seats keep their numbers.
    HandFixture f({{units(100), 0, units(50), units(80)}, 2});
    f.hand()->next();
    // The seat without chips has no row, yet it uses up its number and its letter: index 2 is
    // still "Seat 3" and C. The button is at that index, which adds two parts to the row.
    const Group expected{
        {"<b>Seat 1</b> A $100"}, {"<b>Seat 3</b> C $50", " ", "<b>(dealer)</b>"}, {"<b>Seat 4</b> D $80"}};
    QCOMPARE(ViewLastHandWidget::history(*f.hand()).value(1), expected);
}

void LastHandTest::actionRows_data()
{
    QTest::addColumn<QVector<Move>>("script");
    QTest::addColumn<QString>("street");
    QTest::addColumn<Group>("rows"); // after the street's title

    // Before the flop the blinds are the bet: the first raise already reads "raises".
    QTest::newRow("preflop raise") << RaisedHand << "<b>Preflop</b>"
                                   << Group{{"A <b>folds</b>"}, {"B <b>raises</b> $3"}, {"C <b>calls</b> $2"}};
    // On a new street nothing has been bet, so raiseTo(4) reads "bets" and raiseTo(12) "raises".
    // The raise shows the total of 12, but the call shows just what B adds: 12 - 4 = 8.
    QTest::newRow("flop bet, then raise")
        << RaisedHand << "<b>Flop</b> cards"
        << Group{{"B <b>bets</b> $4"}, {"C <b>raises</b> $12"}, {"B <b>calls</b> $8"}};
    QTest::newRow("checks") << RaisedHand << "<b>Turn</b> cards" << Group{{"B <b>checks</b>"}, {"C <b>checks</b>"}};
    // C folds to the 10, so no part of it was matched and the whole bet goes back to B, in a row
    // of its own at the end of the street.
    QTest::newRow("uncalled bet returned")
        << RaisedHand << "<b>River</b> cards"
        << Group{{"B <b>bets</b> $10"}, {"C <b>folds</b>"}, {"B <b>uncalled</b> $10"}};
    // A check is no bet: the bet after it still reads "bets", the answer to it "raises".
    QTest::newRow("check, bet, raise") << QVector<Move>{call(1),    call(0.5),  check(), check(),
                                                        raiseTo(2), raiseTo(6), fold(),  call(4)}
                                       << "<b>Flop</b> cards"
                                       << Group{{"B <b>checks</b>"},
                                                {"C <b>bets</b> $2"},
                                                {"A <b>raises</b> $6"},
                                                {"B <b>folds</b>"},
                                                {"C <b>calls</b> $4"}};
}

void LastHandTest::actionRows()
{
    QFETCH(QVector<Move>, script);
    QFETCH(QString, street);
    QFETCH(Group, rows);
    HandFixture f(threeSeats());
    // A script that does not fit the hand fails here, before its rows are compared.
    QVERIFY(f.play(script));
    const Group group = streetGroup(ViewLastHandWidget::history(*f.hand()), street);
    // Names the street that was not found, which says more than a difference from an empty group
    // would.
    QVERIFY2(!group.isEmpty(), qPrintable(street));
    // The first row is the street's title with its cards; the moves begin after it.
    QCOMPARE(group.mid(1), rows);
}

void LastHandTest::cardsWithSuitPictures_data()
{
    QTest::addColumn<bool>("fourColor");
    QTest::addColumn<bool>("dark");
    QTest::addColumn<Row>("dealt");
    QTest::addColumn<Row>("river");

    // A card is two parts, its rank and its suit's picture, with a part holding a space before it.
    // The river row repeats the whole board and not just the last card.
    QTest::newRow("two colours")
        << false << false << Row{"Dealt cards to ", "C", " ", "Q", picture("clubs"), " ", "T", picture("diamonds")}
        << Row{"<b>River</b> cards", " ", "9", picture("diamonds"), " ", "8", picture("clubs"),   " ", "2",
               picture("spades"),    " ", "3", picture("hearts"),   " ", "K", picture("diamonds")};
    // Only diamonds and clubs change colour.
    QTest::newRow("four colours")
        << true << false << Row{"Dealt cards to ", "C", " ", "Q", picture("clubs4"), " ", "T", picture("diamonds4")}
        << Row{"<b>River</b> cards", " ", "9", picture("diamonds4"), " ", "8", picture("clubs4"),   " ", "2",
               picture("spades"),    " ", "3", picture("hearts"),    " ", "K", picture("diamonds4")};
    // On the dark background every suit has its lighter picture.
    QTest::newRow("dark, two colours")
        << false << true
        << Row{"Dealt cards to ", "C", " ", "Q", picture("clubs-dark"), " ", "T", picture("diamonds-dark")}
        << Row{"<b>River</b> cards",   " ", "9", picture("diamonds-dark"), " ", "8", picture("clubs-dark"),   " ", "2",
               picture("spades-dark"), " ", "3", picture("hearts-dark"),   " ", "K", picture("diamonds-dark")};
    // Both endings together apply to clubs and diamonds; spades and hearts have no four-colour
    // picture and take "-dark" alone.
    QTest::newRow("dark, four colours") << true << true
                                        << Row{"Dealt cards to ",      "C", " ", "Q",
                                               picture("clubs4-dark"), " ", "T", picture("diamonds4-dark")}
                                        << Row{"<b>River</b> cards",   " ", "9", picture("diamonds4-dark"), " ", "8",
                                               picture("clubs4-dark"), " ", "2", picture("spades-dark"),    " ", "3",
                                               picture("hearts-dark"), " ", "K", picture("diamonds4-dark")};
}

void LastHandTest::cardsWithSuitPictures()
{
    QFETCH(bool, fourColor);
    QFETCH(bool, dark);
    QFETCH(Row, dealt);
    QFETCH(Row, river);
    // Set before history() is called, since the pictures' names are already written into the parts
    // it returns.
    Options().setValue(QStringLiteral("FourColorDeck"), fourColor ? QStringLiteral("1") : QStringLiteral("0"));
    Options().setValue(QStringLiteral("UseDarkMode"), dark ? QStringLiteral("1") : QStringLiteral("0"));
    HandFixture f(threeSeats());
    // The cards go out two at a time: B has AS AH, C has QC TD, A has 7H 2H, and the board is 9D
    // 8C 2S 3H KD. C is the user, so the dealt row shows QC TD.
    f.arrangeDeck(Deck);
    // The seven checks are C's before the flop and then two on each of the three streets.
    QVERIFY(f.play(LimpedToShowdown));
    const QVector<Group> history = ViewLastHandWidget::history(*f.hand());
    QCOMPARE(history.value(3), Group{dealt}); // after the stakes, the seats and the forced bets
    QCOMPARE(streetGroup(history, "<b>River</b> cards").value(0), river);
}

void LastHandTest::showdownAndWinners_data()
{
    QTest::addColumn<QStringList>("deck");
    QTest::addColumn<QVector<Move>>("script");
    QTest::addColumn<Group>("result");

    // B's aces beat C's pair of kings.
    QTest::newRow("winner who showed down")
        << QStringList{"AS", "AH", "KS", "KH", "7H", "2H", "2C", "7D", "9S", "JH", "4C"} << LimpedToShowdown
        << Group{{"B <b>shows</b>", " ", "A", picture("spades"), " ", "A", picture("hearts"), " ", "and <b>won</b> $2"},
                 {"C <b>shows</b>", " ", "K", picture("spades"), " ", "K", picture("hearts")}};
    // B holds AS KH and C holds AH KS, and the board pairs neither: both play A K J 9 7. The pot
    // of 2, one from each, is halved.
    QTest::newRow("split pot")
        << QStringList{"AS", "KH", "AH", "KS", "7H", "2H", "2C", "7D", "9S", "JH", "4C"} << LimpedToShowdown
        << Group{{"B <b>shows</b>", " ", "A", picture("spades"), " ", "K", picture("hearts"), " ", "and <b>won</b> $1"},
                 {"C <b>shows</b>", " ", "A", picture("hearts"), " ", "K", picture("spades"), " ",
                  "and <b>won</b> $1"}};
    // Nobody shows: the winner has a line of his own.
    QTest::newRow("winner without showdown")
        << Deck << QVector<Move>{raiseTo(3), fold(), fold()} << Group{{"A <b>won</b> $2.5"}};
}

void LastHandTest::showdownAndWinners()
{
    QFETCH(QStringList, deck);
    QFETCH(QVector<Move>, script);
    QFETCH(Group, result);
    HandFixture f(threeSeats());
    // Before play(), which deals from this deck.
    f.arrangeDeck(deck);
    QVERIFY(f.play(script));
    // The script ends with the last move; the hand still has to run on until the pot is paid out.
    QVERIFY(f.playToEnd());
    // The result is the last group. When A raises to 3 and both others fold, A wins 2.5: the
    // blinds of 0.5 and 1, and the 1 of the raise that the big blind matched. The remaining 2 were
    // not called.
    QCOMPARE(ViewLastHandWidget::history(*f.hand()).last(), result);
}

void LastHandTest::viewerShowsEachPartInALabel()
{
    HandFixture f(threeSeats(units(0.1)));
    f.arrangeDeck(Deck);
    QVERIFY(f.play(RaisedHand));
    QVERIFY(f.playToEnd());
    ViewLastHandWidget viewer(*f.hand());
    QCOMPARE(viewer.windowTitle(), QStringLiteral("PokerBrivel 4"));
    // The flags are masked first, so that others the window may carry do not matter; the three
    // named ones must be there in full.
    QCOMPARE(viewer.windowFlags() & (Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint),
             Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint);

    // The body's labels come last, one per part, in reading order.
    QStringList parts;
    // Groups and rows are flattened into one list, because the labels are compared by their order
    // and not by their place in the layout.
    for (const Group &group : ViewLastHandWidget::history(*f.hand())) {
        for (const Row &row : group)
            parts += row;
    }
    QStringList labels;
    for (const QLabel *label : viewer.findChildren<QLabel *>())
        labels << label->text();
    // The window may have labels of its own ahead of the body's, so the comparison counts back
    // from the end. With 40 parts it takes the last 40 labels.
    QCOMPARE(labels.mid(labels.size() - parts.size()), parts);

    // The viewer has to be visible first, or the last check would hold without the click having
    // done anything.
    viewer.show();
    QVERIFY(QTest::qWaitForWindowExposed(&viewer));
    auto *close = viewer.findChild<QPushButton *>();
    QVERIFY(close);
    QTest::mouseClick(close, Qt::LeftButton);
    QVERIFY(!viewer.isVisible());
}

void LastHandTest::viewerFollowsTheColourScheme_data()
{
    QTest::addColumn<bool>("darkAtOpening");
    QTest::newRow("opened light") << false;
    QTest::newRow("opened dark") << true;
}

void LastHandTest::viewerFollowsTheColourScheme()
{
    QFETCH(bool, darkAtOpening);
    // Chosen before the viewer is built, so that the first round below tests the colours it opens
    // with.
    Options().setValue(QStringLiteral("UseDarkMode"), darkAtOpening ? "1" : "0");
    HandFixture f(threeSeats());
    f.arrangeDeck(Deck);
    QVERIFY(f.play(RaisedHand));
    ViewLastHandWidget viewer(*f.hand());
    // This viewer is never shown, so it is given a size by hand for the pixels looked at below.
    viewer.resize(420, 500);
    auto *header = viewer.findChild<QWidget *>(QStringLiteral("lastHandHeader"));
    auto *body = viewer.findChild<QWidget *>(QStringLiteral("lastHandBody"));
    // Both are found by object name; a renamed widget ends the test here and not with a null
    // pointer in the loop.
    QVERIFY(header && body);
    // The first round leaves the option as it was at opening, the second switches it while the
    // same viewer is alive. Opened dark, that is dark and then light.
    for (const bool dark : {darkAtOpening, !darkAtOpening}) {
        Options().setValue(QStringLiteral("UseDarkMode"), dark ? "1" : "0");
        QCOMPARE(Looks::isDarkAt(header, QPoint(5, 5)), dark);
        QCOMPARE(Looks::isDarkAt(body, QPoint(5, 5)), dark);
        const auto *line = body->findChild<QLabel *>();
        // The text must go the other way from the background: light, with a luminance above 0.5,
        // exactly when the scheme is dark.
        QCOMPARE(Looks::luminance(line->palette().color(QPalette::WindowText)) > 0.5, dark);
    }
}

void LastHandTest::picturesDrawnAtBuildTime_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QPoint>("inside"); // a pixel well inside the drawing
    QTest::addColumn<QColor>("colour");

    const QSize small(12, 12);
    const QPoint middle(6, 6);
    const QPoint suitTop(6, 4); // the clubs' leaves meet in the middle
    QTest::newRow("hearts") << ":/images/cards/hearts.png" << small << suitTop << QColor("#d0241a");
    QTest::newRow("diamonds") << ":/images/cards/diamonds.png" << small << suitTop << QColor("#d0241a");
    QTest::newRow("clubs") << ":/images/cards/clubs.png" << small << suitTop << QColor("#34373c");
    QTest::newRow("spades") << ":/images/cards/spades.png" << small << suitTop << QColor("#34373c");
    // The four-colour deck has blue diamonds and green clubs, so these are pictures of their own;
    // hearts and spades keep the two-colour ones.
    QTest::newRow("four-colour diamonds") << ":/images/cards/diamonds4.png" << small << suitTop << QColor("#1f66c7");
    QTest::newRow("four-colour clubs") << ":/images/cards/clubs4.png" << small << suitTop << QColor("#17813a");
    QTest::newRow("clubs on dark") << ":/images/cards/clubs-dark.png" << small << suitTop << QColor("#e6e8eb");
    QTest::newRow("hearts on dark") << ":/images/cards/hearts-dark.png" << small << suitTop << QColor("#f0625a");
    QTest::newRow("close") << ":/images/close.png" << small << middle << QColor("#8a8e95");
    // An SVG loaded without a wanted size comes at its own, so this checks the size in the drawing
    // too.
    QTest::newRow("back arrow") << ":/images/gameselector/arrow_back.svg" << QSize(20, 20) << QPoint(10, 10)
                                << QColor("#34373c");
    QTest::newRow("help") << ":/images/gameselector/help.svg" << QSize(20, 20) << QPoint(10, 14) << QColor("#34373c");
}

void LastHandTest::picturesDrawnAtBuildTime()
{
    QFETCH(QString, path);
    QFETCH(QSize, size);
    QFETCH(QPoint, inside);
    QFETCH(QColor, colour);
    const QImage image(path);
    // Comes before any pixel is read: a picture that is not in the resources loads as a null image
    // of size 0 x 0 and fails here.
    QCOMPARE(image.size(), size);
    const QColor drawn = image.pixelColor(inside);
    // A half transparent pixel would mean that the point lies on a soft edge, where the colour
    // tells little.
    QCOMPARE(drawn.alpha(), 255);
    // Allows for small differences from drawing: the three channels together may be off by less
    // than 12. Off by 2, 3 and 4 passes with 9; off by 4 in each does not.
    QVERIFY2(qAbs(drawn.red() - colour.red()) + qAbs(drawn.green() - colour.green())
                     + qAbs(drawn.blue() - colour.blue())
                 < 12,
             qPrintable(drawn.name()));
    // Transparent round the drawing, so that it sits on any background.
    QCOMPARE(image.pixelColor(0, 0).alpha(), 0);
}

void LastHandTest::screenshot()
{
    const QString folder = qEnvironmentVariable("BRIVEL_SCREENSHOTS");
    // Skipped in an ordinary run, as it writes files outside the test's own folder.
    if (folder.isEmpty())
        QSKIP("set BRIVEL_SCREENSHOTS to a folder to keep a picture of the viewer");
    Options().setValue(QStringLiteral("FourColorDeck"), QStringLiteral("1"));
    HandFixture f(threeSeats(units(0.1)));
    f.arrangeDeck(Deck);
    // B's bet on the flop is raised and called, then turn and river are checked with two checks
    // each. That leads to a showdown, so the picture has cards in its result as well.
    QVERIFY(f.play(QVector<Move>{fold(), raiseTo(3), call(2), raiseTo(4), raiseTo(12), call(8)}
                   + QVector<Move>(4, check())));
    QVERIFY(f.playToEnd());
    for (const bool dark : {false, true}) {
        Options().setValue(QStringLiteral("UseDarkMode"), dark ? "1" : "0");
        // A new viewer for each scheme, on the same finished hand.
        ViewLastHandWidget viewer(*f.hand());
        viewer.show();
        QVERIFY(QTest::qWaitForWindowExposed(&viewer));
        // save() returns false if the folder does not exist or cannot be written, which fails the
        // test.
        QVERIFY(viewer.grab().save(
            folder + (dark ? QStringLiteral("/last-hand-dark.png") : QStringLiteral("/last-hand-light.png"))));
    }
    Options().setValue(QStringLiteral("UseDarkMode"), QStringLiteral("0"));
}

// Widgets and fonts need the full GUI application, so this one cannot do with the main that has no
// GUI.
QTEST_MAIN(LastHandTest)
#include "tst_last_hand.moc"
