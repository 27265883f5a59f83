#include <QApplication>
#include <QLabel>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("PokerBrivel"));
    QApplication::setApplicationName(QStringLiteral("PokerBrivel 4"));

    QLabel window(QObject::tr("<h2>PokerBrivel 4</h2><p>No-Limit Texas Hold'em trainer</p>"));
    window.setWindowTitle(QStringLiteral("PokerBrivel 4"));
    window.setAlignment(Qt::AlignCenter);
    window.setMinimumSize(1100, 785);
    window.show();
    return app.exec();
}
