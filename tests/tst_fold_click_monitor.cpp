// The fold click monitor: the same pixel of a fold button pressed again after another button
// is reported once; anything else is not.
#include "AbusersDetector.h"
#include "ClientFixture.h"
#include "Envelope.h"
#include "LoggedUser.h"
#include "ServerFixture.h"
#include "SocketConnection.h"

#include "Poker/Trans/Login.pb.h"

#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// One press: a fold on table 'A' or 'B' at a point, or 'o' for any other button.
struct Press
{
    char button;
    int x = 0;
    int y = 0;
};

} // namespace

Q_DECLARE_METATYPE(QVector<Press>)

class FoldClickMonitorTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void patterns_data();
    void patterns();

private:
    QTemporaryDir m_home;
    ServerProcess m_server;
    MessageRecorder m_person;
};

void FoldClickMonitorTest::initTestCase()
{
    // A report goes to the server: a real one keeps the connection quiet.
    QVERIFY(m_home.isValid());
    useHomeFolder(m_home.path());
    QVERIFY2(m_server.start(), qPrintable(m_server.log()));
    useEvaluationService(m_server.evaluationPort(), m_server.certificateFile());
    presentConnectionReports();
    Requester requester;
    SocketConnection::instance()->login(QStringLiteral("fcm@example.org"),
                                        QString::fromLatin1(Requests::digest(QStringLiteral("pw"))), &requester);
    QVERIFY(requester.waitForAnswers(1));
    QVERIFY(Envelope::has(requester.answers.first(), KVT::Poker::Trans::Login::Res));
}

void FoldClickMonitorTest::patterns_data()
{
    QTest::addColumn<QVector<Press>>("presses");
    QTest::addColumn<bool>("reported");
    QTest::newRow("same pixel after a call") << QVector<Press>{{'A', 10, 12}, {'o'}, {'A', 10, 12}} << true;
    QTest::newRow("a pixel apart") << QVector<Press>{{'A', 10, 12}, {'o'}, {'A', 11, 12}} << false;
    QTest::newRow("the new pixel replaces the old")
        << QVector<Press>{{'A', 10, 12}, {'o'}, {'A', 11, 12}, {'o'}, {'A', 10, 12}} << false;
    QTest::newRow("twice in a row") << QVector<Press>{{'A', 10, 12}, {'A', 10, 12}} << false;
    QTest::newRow("another table's fold in between")
        << QVector<Press>{{'A', 10, 12}, {'B', 3, 4}, {'A', 10, 12}} << true;
}

void FoldClickMonitorTest::patterns()
{
    QFETCH(QVector<Press>, presses);
    QFETCH(bool, reported);
    AbusersDetector detector;
    QPushButton tableA, tableB;
    for (const Press &press : presses) {
        if (press.button == 'o')
            detector.otherbuttonMousePressEvent();
        else
            detector.foldMousePressEvent(press.button == 'A' ? &tableA : &tableB, press.x, press.y);
    }
    QCOMPARE(detector.isReported(), reported);
    if (reported) {
        // Once is enough: the watch has ended.
        QVERIFY(QTest::qWaitFor([] { return !SocketConnection::instance()->hasPendingRequests(); }, 5000));
        detector.otherbuttonMousePressEvent();
        detector.foldMousePressEvent(&tableA, 10, 12);
        QVERIFY(!SocketConnection::instance()->hasPendingRequests());
    }
    QVERIFY(m_person.messages.isEmpty());
}

QTEST_MAIN(FoldClickMonitorTest)
#include "tst_fold_click_monitor.moc"
