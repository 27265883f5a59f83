// The batch service end to end over TLS on loopback: a player's file of a thousand six-handed
// No-Limit Hold'em cash hands in the PokerStars format goes through the real server as the
// client sends it (batch login, a job, its upload, the job states until it is done, its
// result), and the figure is the hands evaluated per second. The server runs two workers on
// two cores (those of BRIVEL_SERVER_CPUS, "0,1" unless set), the client on the others.
//
// A second benchmark times each step of an import once, on one thread, with the server's own
// pieces: decoding and reading, rebuilding, judging, writing the documents, compressing them
// and keeping the result in the job store. It says where the time of the first one goes.
#include "CompressionUtils.h"
#include "Envelope.h"
#include "HandEvaluation.h"
#include "HandFixture.h"
#include "HandRebuilder.h"
#include "JobStore.h"
#include "PokerRound.h"
#include "RoomReaders.h"
#include "ServerBenchmarks.h"
#include "SessionReader.h"
#include "SessionWriter.h"
#include "ShowDown.h"
#include "TextDecoding.h"
#include "Winners.h"

#include "Poker/Batch/IdBatch.pb.h"
#include "Poker/Batch/Job.pb.h"
#include "Poker/Batch/LoginBatch.pb.h"
#include "Poker/Batch/Result.pb.h"
#include "Poker/Batch/States.pb.h"
#include "Poker/Import.pb.h"
#include "Poker/Import/ImportResult.pb.h"

#include <QElapsedTimer>
#include <QHash>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>

#include <optional>
#include <vector>

namespace {

ServerProcess *server = nullptr;

constexpr int HandsPerFile = 1000;
constexpr qint64 BigBlind = 100; // $0.10 in engine units
const QStringList Names = {QStringLiteral("Hero"), QStringLiteral("Alba"), QStringLiteral("Brann"),
                           QStringLiteral("Ceri"), QStringLiteral("Dov"),  QStringLiteral("Eske"),
                           QStringLiteral("Fenn")};

// Players with a plain style: most hands folded before the flop, opens and re-raises of usual
// sizes, bets of half to three quarters of the pot after it. The hands look like a night's
// play at a small-stakes table, so that the strategy meets the decisions it meets in real files.
class TablePlayers : public MoveSource
{
public:
    TablePlayers(PokerHand *hand, quint64 seed)
        : MoveSource(hand),
          m_random(seed)
    {
    }
    void nextComputerMove() override { takeComputerMove(choose()); }
    void requestUserMove(PokerHand *hand) override
    {
        Q_UNUSED(hand);
        takeMove(choose());
    }

private:
    Move choose()
    {
        const PokerRound *street = hand()->latestStreet();
        const PokerRound::Limits limits = street->limits(street->nextToAct());
        const bool preflop = street == hand()->preflop();
        const int roll = int(m_random.bounded(100));
        const auto raiseTo = [&limits](qint64 to) {
            // Whole cents, as a room's amounts are.
            return Move{MoveCode::Raise, qBound(limits.minRaiseTo, to / 10 * 10, limits.maxRaiseTo)};
        };
        const auto sized = [this, &limits, &raiseTo]() {
            return raiseTo(limits.minRaiseTo * qint64(125 + m_random.bounded(56)) / 100);
        };
        const bool mayRaise = limits.mayRaise && limits.maxRaiseTo > 0;
        if (limits.call == 0) {
            if (roll < 60 || !mayRaise)
                return Move{MoveCode::Call, 0};
            if (preflop)
                return sized();
            return raiseTo(hand()->potTotal() * qint64(50 + m_random.bounded(26)) / 100);
        }
        const bool unopened = preflop && limits.minRaiseTo <= 2 * BigBlind;
        const int folds = unopened ? 65 : preflop ? 60 : 40;
        const int calls = unopened ? 12 : preflop ? 30 : 45;
        if (roll < folds)
            return Move{MoveCode::Fold, 0};
        if (roll < folds + calls || !mayRaise)
            return Move{MoveCode::Call, limits.call};
        return sized();
    }

    SplitMix m_random;
};

QString money(qint64 amount)
{
    if (amount % 1000 == 0)
        return QStringLiteral("$%1").arg(amount / 1000);
    return QStringLiteral("$%1.%2").arg(amount / 1000).arg(amount % 1000 / 10, 2, 10, QLatin1Char('0'));
}

QString cardsText(const QList<Card *> &cards)
{
    QStringList texts;
    for (const Card *card : cards)
        texts << lowerTextOf(card);
    return texts.join(QLatin1Char(' '));
}

// One finished hand as the PokerStars format writes it; empty when an amount is not whole
// cents (a split pot's odd chips), which a room never writes.
QString pokerStarsText(const PokerHandNL &hand, qint64 number, const QDateTime &start)
{
    QString text;
    QTextStream out(&text);
    bool wholeCents = true;
    const auto amount = [&wholeCents](qint64 value) {
        wholeCents = wholeCents && value % 10 == 0;
        return money(value);
    };
    QHash<const PokerPlayer *, QString> names;
    QHash<const PokerPlayer *, int> seatNumbers;
    for (int seat = 0; seat < hand.seats().size(); ++seat) {
        if (const PokerPlayer *player = hand.seats().at(seat)) {
            names.insert(player, player == hand.heroPlayer() ? Names.first() : Names.at(1 + seat));
            seatNumbers.insert(player, seat + 1);
        }
    }
    // 1. Header, table and seats.
    const QDateTime eastern = start.addSecs(-5 * 3600);
    out << "PokerStars Hand #" << number << ":  Hold'em No Limit ($0.05/$0.10 USD) - "
        << start.toString(QStringLiteral("yyyy/MM/dd HH:mm:ss")) << " CET ["
        << eastern.toString(QStringLiteral("yyyy/MM/dd HH:mm:ss")) << " ET]\n"
        << "Table 'Vega IV' 6-max Seat #" << seatNumbers.value(hand.button()) << " is the button\n";
    QHash<const PokerPlayer *, qint64> invested;
    for (const PokerPlayer *player : hand.seats()) {
        if (player)
            out << "Seat " << seatNumbers.value(player) << ": " << names.value(player) << " ("
                << amount(player->stake()) << " in chips)\n";
    }
    const auto allIn = [&](const PokerPlayer *player) {
        return invested.value(player) == player->stake() ? " and is all-in" : "";
    };
    // 2. Blinds, the player's cards, the moves street by street.
    qint64 highest = 0;
    for (const BlindAction *blind : hand.blinds()) {
        invested[blind->player()] += blind->amount();
        highest = qMax(highest, blind->amount());
        out << names.value(blind->player()) << ": posts "
            << (blind->player() == hand.smallBlindPlayer() ? "small" : "big") << " blind " << amount(blind->amount())
            << allIn(blind->player()) << '\n';
    }
    out << "*** HOLE CARDS ***\n"
        << "Dealt to " << Names.first() << " [" << cardsText(hand.holeCards(hand.heroPlayer())) << "]\n";
    const QList<Card *> board = hand.boardCards();
    static const char *const titles[] = {"FLOP", "TURN", "RIVER"};
    for (int s = PokerRound::PreflopStreet; s <= PokerRound::RiverStreet; ++s) {
        if (s > PokerRound::PreflopStreet) {
            if (board.size() < s + 2 || !board.at(s + 1))
                break;
            out << "*** " << titles[s - 1] << " *** ["
                << cardsText(board.mid(0, s == PokerRound::FlopStreet ? 3 : s + 1)) << ']';
            if (s > PokerRound::FlopStreet)
                out << " [" << lowerTextOf(board.at(s + 1)) << ']';
            out << '\n';
            highest = 0;
        }
        const PokerRound *street = hand.street(s);
        for (const BettingAction *action : street ? street->bettingActions() : QVector<BettingAction *>()) {
            const PokerPlayer *player = action->player();
            const QString name = names.value(player);
            invested[player] += action->added();
            switch (action->move()) {
            case MoveCode::Fold: out << name << ": folds\n"; break;
            case MoveCode::Call:
                if (action->isCheck())
                    out << name << ": checks\n";
                else
                    out << name << ": calls " << amount(action->amount()) << allIn(player) << '\n';
                break;
            case MoveCode::Raise:
                if (highest == 0)
                    out << name << ": bets " << amount(action->amount()) << allIn(player) << '\n';
                else
                    out << name << ": raises " << amount(action->amount() - highest) << " to "
                        << amount(action->amount()) << allIn(player) << '\n';
                highest = action->amount();
                break;
            case MoveCode::Payback:
                invested[player] -= action->amount();
                out << "Uncalled bet (" << amount(action->amount()) << ") returned to " << name << '\n';
                break;
            default: break;
            }
        }
    }
    // 3. The showdown and the payouts, then the summary.
    if (const ShowDown *showDown = hand.showDown()) {
        out << "*** SHOW DOWN ***\n";
        for (const PlayerRank *rank : showDown->ranks())
            out << names.value(rank->player()) << ": shows [" << cardsText(hand.holeCards(rank->player())) << "] ("
                << rank->describe() << ")\n";
    }
    const Winners *winners = hand.winners();
    for (const PokerPlayer *player : hand.seats()) {
        if (player && winners->winningsOf(player) > 0)
            out << names.value(player) << " collected " << amount(winners->winningsOf(player)) << " from pot\n";
    }
    out << "*** SUMMARY ***\n"
        << "Total pot " << amount(hand.potTotal()) << " | Rake $0\n";
    if (!board.isEmpty() && board.first())
        out << "Board [" << cardsText(board) << "]\n";
    for (const PokerPlayer *player : hand.seats()) {
        if (!player)
            continue;
        out << "Seat " << seatNumbers.value(player) << ": " << names.value(player);
        if (winners->winningsOf(player) > 0)
            out << " collected (" << amount(winners->winningsOf(player)) << ")\n";
        else
            out << " lost\n";
    }
    out << "\n\n\n";
    out.flush();
    return wholeCents ? text : QString();
}

// A night's file: hands played by the engine with TablePlayers, the file's own player at a
// seat that moves with the button, stacks of 60 to 150 big blinds.
QByteArray pokerStarsFile(int hands)
{
    static QHash<int, QByteArray> files;
    if (files.contains(hands))
        return files.value(hands);
    PokerDeck::seedRandom(2027);
    SplitMix random(2027);
    const QDateTime start(QDate(2026, 11, 20), QTime(20, 0), Qt::UTC);
    QByteArray file;
    for (int written = 0, n = 0; written < hands; ++n) {
        HandFixture::Table table;
        for (int seat = 0; seat < 6; ++seat)
            table.stakes << BigBlind * qint64(60 + random.bounded(91));
        table.buttonSeat = n % 6;
        table.smallBlind = BigBlind / 2;
        table.bigBlind = BigBlind;
        table.userSeat = int(random.bounded(6));
        HandFixture f(table);
        f.hand()->setMoveSource(new TablePlayers(f.hand(), random.next()));
        f.hand()->moveSource()->setAutomatic(true);
        if (!f.playToEnd())
            continue;
        const QString text = pokerStarsText(*f.hand(), 250000000000 + n, start.addSecs(45 * n));
        if (text.isEmpty())
            continue;
        file += text.toUtf8();
        ++written;
    }
    files.insert(hands, file);
    return file;
}

// How many hands of a session document carry a judgement of the file's own player.
int judgedHands(const SessionDocument &session)
{
    int judged = 0;
    for (const SessionHand &entry : session.hands) {
        bool any = false;
        for (const BettingAction *action :
             entry.hand->bettingActions({MoveCode::Fold, MoveCode::Call, MoveCode::Raise}, true)) {
            EvalResult record;
            any = any || (action->player()->name() == Names.first() && action->evaluation(record));
        }
        judged += any ? 1 : 0;
    }
    return judged;
}

// The state of that job in a States answer.
std::optional<int> stateOf(const Brivel::Declaration &answer, qint64 job)
{
    if (!Envelope::has(answer, Brivel::Poker::Batch::States::Res))
        return std::nullopt;
    for (const auto &reported : Envelope::get(answer, Brivel::Poker::Batch::States::Res).job())
        if (reported.id() == job)
            return int(reported.state().value());
    return std::nullopt;
}

void ImportThroughServer(benchmark::State &state)
{
    using JobState = Brivel::Poker::Batch::Job::State;
    // 1. The file, compressed as the client uploads it; one signed-in client.
    const QByteArray compressed = CompressionUtils::compress(pokerStarsFile(HandsPerFile), true);
    TestClient client(server->certificateFile());
    Brivel::Declaration answer;
    if (!client.connectTo(server->batchPort())
        || !client.roundTrip(Requests::batchLogin(QStringLiteral("night@example.org"),
                                                  Requests::digest(QStringLiteral("secret"))),
                             &answer)
        || !Envelope::has(answer, KVT::Poker::Batch::Login::Res)) {
        state.SkipWithError("the client could not sign in");
        return;
    }
    int importId = 0;
    int imported = 0;
    int judged = 0;
    double seconds = 0;
    for (auto _ : state) {
        // 2. A job, its upload, its states until it has ended, its result; then taken.
        const QByteArray document = Requests::importDocument(++importId, QStringLiteral("/home/u/night.txt"));
        if (!client.roundTrip(Requests::jobId(document), &answer)
            || !Envelope::has(answer, Brivel::Poker::Batch::IdBatch::Res)) {
            state.SkipWithError("no job");
            return;
        }
        const qint64 job = Envelope::get(answer, Brivel::Poker::Batch::IdBatch::Res).id();
        QElapsedTimer timer;
        timer.start();
        if (!client.roundTrip(Requests::upload(job, compressed), &answer)
            || !Envelope::has(answer, Brivel::Poker::Import::Res)) {
            state.SkipWithError("the upload was refused");
            return;
        }
        std::optional<int> reported = JobState::Pending;
        while (reported && *reported != JobState::Executed && *reported != JobState::Failed
               && *reported != JobState::Canceled && client.roundTrip(Requests::jobStates(), &answer)) {
            reported = stateOf(answer, job);
            QThread::msleep(10);
        }
        if (!client.roundTrip(Requests::jobResult(job), &answer)
            || !Envelope::has(answer, Brivel::Poker::Batch::Result::Res)) {
            state.SkipWithError("the job gave no result");
            return;
        }
        seconds += double(timer.nsecsElapsed()) / 1e9;
        const auto &documents = Envelope::get(answer, Brivel::Poker::Batch::Result::Res)
                                    .data()
                                    .GetExtension(Brivel::Poker::ImportResult::Ult);
        const SessionDocument session =
            readSession(CompressionUtils::decompress(QByteArray::fromStdString(documents.history()), 1 << 20));
        imported += session.hands.size();
        judged += judgedHands(session);
        client.roundTrip(Requests::jobDownloaded(job), &answer);
    }
    // 3. Every hand of the file imported, or the figure would flatter a pipeline that drops them.
    if (imported != HandsPerFile * int(state.iterations())) {
        state.SkipWithError(qPrintable(
            QStringLiteral("%1 of %2 hands were imported").arg(imported).arg(HandsPerFile * int(state.iterations()))));
        return;
    }
    state.SetItemsProcessed(imported);
    state.counters["hands_per_s"] = double(imported) / seconds;
    state.counters["judged_hands"] = double(judged) / double(state.iterations());
}
BENCHMARK(ImportThroughServer)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

// Milliseconds since the timer last said.
double lap(QElapsedTimer &timer)
{
    const qint64 nanoseconds = timer.nsecsElapsed();
    timer.restart();
    return double(nanoseconds) / 1e6;
}

void ImportSteps(benchmark::State &state)
{
    const QByteArray file = pokerStarsFile(HandsPerFile);
    QTemporaryDir folder;
    JobStore store;
    if (!folder.isValid() || !store.open(folder.filePath(QStringLiteral("jobs.sqlite")))) {
        state.SkipWithError("no job store");
        return;
    }
    for (auto _ : state) {
        // Each step of ImportPipeline::run and of the job's end, in order, on this thread.
        QElapsedTimer timer;
        timer.start();
        const RoomReading reading = RoomReaders::standard().read(TextDecoding::decode(file).text);
        state.counters["read_ms"] = lap(timer);
        std::vector<RebuiltHand> rebuilt(std::size_t(reading.hands.size()));
        QString reason;
        int judged = 0;
        for (int i = 0; i < reading.hands.size(); ++i)
            judged += HandRebuilder::rebuild(reading.hands.at(i), rebuilt[std::size_t(i)], reason) ? 1 : 0;
        state.counters["rebuild_ms"] = lap(timer);
        int decisions = 0;
        for (RebuiltHand &hand : rebuilt) {
            judged -= HandEvaluation::evaluate(hand, reason) ? 0 : 1;
            decisions += hand.decisions.size();
        }
        state.counters["judge_ms"] = lap(timer);
        state.counters["decisions"] = decisions;
        if (judged != HandsPerFile) {
            state.SkipWithError(qPrintable(
                QStringLiteral("%1 of %2 hands were judged (%3)").arg(judged).arg(HandsPerFile).arg(reason)));
            return;
        }
        QVector<QByteArray> elements;
        for (const RebuiltHand &hand : rebuilt)
            elements << SessionWriter::handElement(hand);
        JobStore::Result result;
        const QByteArray session = SessionWriter::sessionDocument(elements);
        const QByteArray errors = SessionWriter::errorDocument({});
        state.counters["write_ms"] = lap(timer);
        result.history = CompressionUtils::compress(session, true);
        result.errors = CompressionUtils::compress(errors, true);
        state.counters["compress_ms"] = lap(timer);
        const qint64 job = store.create(1, Requests::importDocument(1, QStringLiteral("/night.txt")));
        store.storeUpload(job, CompressionUtils::compress(file, true));
        timer.restart();
        store.storeResult(job, result);
        state.counters["store_ms"] = lap(timer);
        state.counters["hands"] = reading.hands.size();
        state.counters["session_kib"] = double(session.size()) / 1024;
    }
}
BENCHMARK(ImportSteps)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return runServerBenchmarks(argc, argv, server, [](ServerProcess &process) {
        return startHeldToCores(process, {QStringLiteral("--workers"), QStringLiteral("2")},
                                qEnvironmentVariable("BRIVEL_SERVER_CPUS", QStringLiteral("0,1")));
    });
}
