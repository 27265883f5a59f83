// Runs every file of a folder through decoding, the room readers and the rebuilder, and prints
// per room: files, hands found, hands imported, and the hands left out by reason. Every
// imported hand's chips are checked against the file's own summary; with --judge, every
// decision is judged too. A development check of the readers against real files:
// scripts/import-corpus runs it.

#include "HandEvaluation.h"
#include "HandRebuilder.h"
#include "ImportPipeline.h"
#include "Winners.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QTextStream>

#include <cstdio>

namespace {

struct RoomCount
{
    int files = 0;
    int filesRefused = 0;
    int hands = 0;
    int imported = 0;
    int chipErrors = 0;
    QMap<QString, int> reasons;
};

// A reason without its names and numbers, so that hands left out alike count together.
QString shapeOf(QString reason, const ImportedHand *hand)
{
    if (hand) {
        for (const ImportedHand::Seat &seat : hand->seats) {
            if (!seat.name.isEmpty())
                reason.replace(seat.name, QStringLiteral("X"));
        }
    }
    static thread_local const QRegularExpression quoted(QStringLiteral("\"[^\"]*\""));
    static thread_local const QRegularExpression numbers(QStringLiteral("\\d+(\\.\\d+)?"));
    return reason.replace(quoted, QStringLiteral("\"..\"")).replace(numbers, QStringLiteral("N"));
}

// The file's summary against the rebuilt hand: each player's winnings, and what all put in
// against what was won and raked.
QString chipError(const ImportedHand &hand, const RebuiltHand &rebuilt)
{
    QHash<QString, qint64> won;
    for (const ImportedHand::Collected &entry : hand.summaryWon)
        won[entry.player] += entry.amount;
    qint64 putIn = 0;
    qint64 paid = 0;
    for (const PokerPlayer *player : rebuilt.hand->seats()) {
        if (!player)
            continue;
        putIn += rebuilt.hand->totalInvested(player);
        const qint64 winnings = rebuilt.hand->winners()->winningsOf(player);
        paid += winnings;
        // A file that writes no uncalled bets counts them in its summary's winnings.
        qint64 returned = 0;
        for (const BettingAction *payback : rebuilt.hand->bettingActions({MoveCode::Payback}, true))
            returned += hand.returned.isEmpty() && payback->player() == player ? payback->amount() : 0;
        const qint64 summaryWinnings = won.value(player->name());
        if (!hand.summaryWon.isEmpty() && winnings != summaryWinnings && winnings + returned != summaryWinnings)
            return QStringLiteral("%1 wins %2, the summary says %3")
                .arg(player->name())
                .arg(winnings)
                .arg(won.value(player->name()));
    }
    if (putIn != paid + qMax<qint64>(0, hand.rake))
        return QStringLiteral("put in %1, paid %2, rake %3").arg(putIn).arg(paid).arg(hand.rake);
    return QString();
}

// The room a file is of, by the folder's manifest when it has one (the files of rooms without a
// reader are counted under their room too).
QHash<QString, QString> manifestRooms(const QString &folder)
{
    QHash<QString, QString> rooms;
    QFile manifest(folder + QStringLiteral("/MANIFEST.tsv"));
    if (!manifest.open(QIODevice::ReadOnly | QIODevice::Text))
        return rooms;
    QTextStream in(&manifest);
    in.readLine();
    while (!in.atEnd()) {
        const QStringList fields = in.readLine().split(QLatin1Char('\t'));
        if (fields.size() > 3)
            rooms.insert(fields.at(3), fields.at(0));
    }
    return rooms;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: import_corpus DIR [--hands] [--judge]\n");
        return 2;
    }
    const QString folder = args.at(1);
    const bool listHands = args.contains(QStringLiteral("--hands"));
    // Also judges every decision, as an import does (slow: the strategy's time).
    const bool judge = args.contains(QStringLiteral("--judge"));
    const QHash<QString, QString> manifest = manifestRooms(folder);
    QMap<QString, RoomCount> counts;
    QTextStream out(stdout);

    QStringList files;
    for (QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
        const QString path = it.next();
        if (!path.endsWith(QLatin1String("/MANIFEST.tsv")) && !path.endsWith(QLatin1String("/README.md")))
            files.append(path);
    }
    files.sort();
    for (const QString &path : files) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        QString room;
        const RoomReading reading = ImportPipeline::readFile(file.readAll(), &room);
        const QString relative = path.mid(folder.size() + 1);
        const QString manifestRoom = manifest.value(relative);
        const QString key = !room.isEmpty()          ? room
                            : manifestRoom.isEmpty() ? QStringLiteral("(no room)")
                                                     : manifestRoom + QStringLiteral(" (no reader yet)");
        RoomCount &count = counts[key];
        ++count.files;
        count.hands += reading.handsFound;
        if (!reading.fileRefusal.isEmpty()) {
            ++count.filesRefused;
            ++count.reasons[QStringLiteral("file: ") + shapeOf(reading.fileRefusal, nullptr)];
            if (listHands)
                out << relative << ": " << reading.fileRefusal << "\n";
        }
        for (const HandRefusal &refusal : reading.refusals) {
            ++count.reasons[QStringLiteral("read: ") + shapeOf(refusal.reason, nullptr)];
            if (listHands)
                out << relative << " hand " << refusal.hand << ": " << refusal.reason << "\n";
        }
        for (const ImportedHand &hand : reading.hands) {
            RebuiltHand rebuilt;
            QString reason;
            if (!HandRebuilder::rebuild(hand, rebuilt, reason)
                || (judge && !HandEvaluation::evaluate(rebuilt, reason))) {
                ++count.reasons[shapeOf(reason, &hand)];
                if (listHands)
                    out << relative << " hand " << hand.number << " (line " << hand.firstLine << "): " << reason
                        << "\n";
                continue;
            }
            ++count.imported;
            const QString error = chipError(hand, rebuilt);
            if (!error.isEmpty()) {
                ++count.chipErrors;
                out << relative << " hand " << hand.number << " (line " << hand.firstLine
                    << "): chips differ from the summary: " << error << "\n";
            }
        }
    }

    out << "\n"
        << QStringLiteral("%1 %2 %3 %4 %5")
               .arg(QStringLiteral("room"), -34)
               .arg(QStringLiteral("files"), 6)
               .arg(QStringLiteral("hands"), 7)
               .arg(QStringLiteral("imported"), 9)
               .arg(QStringLiteral("chip errors"), 12)
        << "\n";
    for (auto it = counts.constBegin(); it != counts.constEnd(); ++it) {
        out << QStringLiteral("%1 %2 %3 %4 %5")
                   .arg(it.key(), -34)
                   .arg(it->files, 6)
                   .arg(it->hands, 7)
                   .arg(it->imported, 9)
                   .arg(it->chipErrors, 12)
            << "\n";
        for (auto reason = it->reasons.constBegin(); reason != it->reasons.constEnd(); ++reason)
            out << QStringLiteral("    %1  %2").arg(reason.value(), 6).arg(reason.key()) << "\n";
    }
    return 0;
}
