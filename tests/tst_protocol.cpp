// Every message kind of both servers through encoding, framing, arbitrary chunking, the frame
// reader and parsing; and the frame reader's limits.
#include "Envelope.h"
#include "Frame.h"

#include "Online/OLError.pb.h"
#include "Papi/Evaluate/Consecutive.pb.h"
#include "Papi/Evaluate/Decision.pb.h"
#include "Papi/Evaluate/HandRangeComplete.pb.h"
#include "Papi/Evaluate/HandRangeEvals.pb.h"
#include "Papi/Evaluate/PreflopTableNew.pb.h"
#include "Papi/Evaluate/SmartAdvice.pb.h"
#include "Poker/Batch/Cancel.pb.h"
#include "Poker/Batch/Downloaded.pb.h"
#include "Poker/Batch/IdBatch.pb.h"
#include "Poker/Batch/LoginBatch.pb.h"
#include "Poker/Batch/Result.pb.h"
#include "Poker/Batch/States.pb.h"
#include "Poker/Hand/Ids.pb.h"
#include "Poker/Hand/TrainIds.pb.h"
#include "Poker/Import.pb.h"
#include "Poker/Import/IdImport.pb.h"
#include "Poker/Import/ImportResult.pb.h"
#include "Poker/ServiceMessage.pb.h"
#include "Poker/Trans/Login.pb.h"

#include <QRandomGenerator>
#include <QtEndian>
#include <QtTest>

#include <functional>

Q_DECLARE_METATYPE(Brivel::Declaration)

namespace {

using namespace KVT::Papi;

// Fills a caller-owned situation in place. The repeated parts are appended, so calling this twice
// on one message would leave six players beside a player count of 3; the callers each pass a fresh
// one.
void fillSituation(PokerSituation2 *s)
{
    s->set_players(3);
    auto *action = s->add_action();
    action->set_move(2);
    action->set_amount(3.5f);
    // Zero is set on purpose as a value: a proto2 field records that it was set, so an explicit 0
    // is written to the wire while an untouched field is left out.
    s->set_headsup(0);
    s->mutable_blind()->set_small(0.5f);
    s->mutable_blind()->set_large(1.0f);
    // The players differ from one another: stacks 100, 101, 102, ranks 14, 13, 12 and suits 1, 2,
    // 3. Losing or reordering one would change the serialized bytes the tests compare.
    for (int i = 0; i < 3; ++i) {
        auto *player = s->add_player();
        player->set_stack(100.0f + i);
        auto *card = player->mutable_card()->add_card();
        card->set_rank(14 - i);
        card->set_suit(1 + i);
        player->set_extrablind(0);
    }
    auto *board = s->add_board();
    board->set_rank(7);
    board->set_suit(3);
    s->set_rakeinfo(1);
    s->set_ante(0.25f);
}

// Fills one evaluation in place, for the consecutive response, which holds two of them, and for
// the decision response, which holds one. Like fillSituation it appends, so it expects an empty
// message.
void fillEval(EvalResult *e)
{
    // Fifteen entries: prob runs from 0 to 14/15 and equity from -1.5 to 12.5, so negative, zero
    // and positive floats all travel.
    for (int i = 0; i < 15; ++i) {
        auto *value = e->add_value();
        value->set_prob(i / 15.0f);
        value->set_equity(-1.5f + i);
        value->set_pwin(0.3f);
    }
    // Five raise levels: potpct goes 50, 100, 150, 200, 250 and the matching target 2, 4, 6, 8,
    // 10.
    for (int level = 0; level < 5; ++level) {
        auto *raise = e->mutable_level()->add_raise();
        raise->set_potpct(50.0f * (level + 1));
        raise->set_to(2.0f * (level + 1));
        // The third level alone (index 2) is marked not possible, so both values of the flag are
        // encoded in one list.
        raise->set_possible(level != 2);
    }
    e->mutable_level()->set_inbb(0);
    e->mutable_level()->mutable_index()->set_best(3);
    e->mutable_level()->mutable_index()->set_player(1);
    e->mutable_level()->mutable_error()->set_action(1.25f);
    e->mutable_level()->mutable_error()->set_rate(0.05f);
    e->mutable_situation()->set_t1(0);
    e->mutable_strength()->set_hand(0.7f);
    e->mutable_strength()->add_calldown(0.4f);
    e->mutable_random()->set_move(2);
    e->mutable_random()->set_amount(6.0f);
    e->mutable_random()->set_delay(0);
    e->set_description(4);
    e->set_rpos(9);
}

// Uses constants rather than the clock, so the serialized bytes are the same on each run. Month,
// day, hour, minute and second all differ, which makes two swapped fields visible.
void fillChrono(Brivel::Chrono *chrono)
{
    chrono->mutable_date()->set_year(2026);
    chrono->mutable_date()->set_month(12);
    chrono->mutable_date()->set_day(13);
    chrono->mutable_time()->set_hour(16);
    chrono->mutable_time()->set_minute(5);
    chrono->mutable_time()->set_second(9);
}

// One declaration of each kind the two servers exchange.
QVector<QPair<QString, Brivel::Declaration>> everyKind()
{
    QVector<QPair<QString, Brivel::Declaration>> kinds;
    // Builds each case in a new Declaration, so nothing set for one kind can leak into the next.
    // The name is carried along only to label failures. The generic lambdas below are instantiated
    // with Brivel::Declaration & when they are converted to this std::function.
    const auto add = [&kinds](const char *name, const std::function<void(Brivel::Declaration &)> &fill) {
        Brivel::Declaration d;
        fill(d);
        kinds.append({QString::fromLatin1(name), d});
    };
    using namespace KVT::Papi::Evaluate;
    namespace Hand = Brivel::Poker::Hand;
    namespace Batch = Brivel::Poker::Batch;

    add("login request", [](auto &d) {
        // setMessage takes the extension identifier that selects the kind and returns a typed
        // pointer into d. The fields are filled in place; d owns the message, so nothing is freed
        // here.
        auto *r = Envelope::setMessage(d, KVT::Poker::Trans::Login::Req);
        r->set_username("a@b.c");
        r->set_password("0123456789abcdef0123456789abcdef");
        r->set_sid("");
        r->set_umi("machine");
    });
    add("login response", [](auto &d) {
        auto *r = Envelope::setMessage(d, KVT::Poker::Trans::Login::Res);
        r->set_sid("00ff");
        r->set_gid(7);
        // 1 << 24 is 16777216. Here it is only a value to carry: readInPieces builds its reader
        // without a limit, so this number does not affect framing.
        r->set_max_message_size(1 << 24);
        r->set_queued_label("qtwin01=4.4.10;other=1");
        auto *description = r->mutable_table()->mutable_description()->add_description();
        description->set_id(3);
        description->set_value("A value bet");
        auto *balance = r->mutable_table()->mutable_balance()->add_balance();
        balance->set_category(1);
        balance->set_type(2);
        balance->set_name("bets");
        balance->add_weight(0.5f);
    });
    // The batch login is a separate extension from the login above, numbered 4 and 5 instead of 2
    // and 3, so a declaration holding one is not recognised as the other.
    add("batch login request", [](auto &d) {
        auto *r = Envelope::setMessage(d, KVT::Poker::Batch::Login::Req);
        r->set_username("a@b.c");
        r->set_password("digest");
        r->set_umi("");
    });
    add("batch login response",
        [](auto &d) { Envelope::setMessage(d, KVT::Poker::Batch::Login::Res)->set_sid("00ff"); });
    add("hand ids request", [](auto &d) {
        auto *r = Envelope::setMessage(d, Hand::Ids::Req);
        r->set_size(1);
        r->set_category(Hand::Session);
    });
    add("hand ids response", [](auto &d) {
        auto *id = Envelope::setMessage(d, Hand::Ids::Res)->add_id();
        // Negative and too large for 32 bits, so the encoding of wide signed numbers is exercised.
        id->set_serial(-123456789012345);
        // Builds a full deck in order: i % 13 gives ranks 2 to 14 and i / 13 gives suits 1 to 4.
        // Card 0 is rank 2, suit 1; card 51 is rank 2 + 12 = 14, suit 1 + 3 = 4. The casts are
        // needed because the setters take enum types.
        for (int i = 0; i < 52; ++i) {
            auto *card = id->mutable_deck()->add_card();
            card->set_rank(static_cast<Brivel::Poker::Card_Rank>(2 + i % 13));
            card->set_suit(static_cast<Brivel::Poker::Card_Suit>(1 + i / 13));
        }
    });
    // Both cards get rank and suit here. garbageDoesNotParse builds the same request with the rank
    // missing to check the default.
    add("training ids request", [](auto &d) {
        auto *r = Envelope::setMessage(d, Hand::TrainIds::Req);
        r->mutable_card1()->set_rank(Brivel::Poker::Card::Ace);
        r->mutable_card1()->set_suit(Brivel::Poker::Card::Spade);
        r->mutable_card2()->set_rank(Brivel::Poker::Card::Two);
        r->mutable_card2()->set_suit(Brivel::Poker::Card::Club);
        r->set_position(4);
    });
    add("training ids response",
        [](auto &d) { Envelope::setMessage(d, Hand::TrainIds::Res)->mutable_id()->set_serial(9); });
    add("consecutive request", [](auto &d) {
        auto *r = Envelope::setMessage(d, Consecutive::Req);
        fillSituation(r->mutable_situation());
        // The largest unsigned 32-bit value, 2^32 - 1; read as a signed 32-bit number it would
        // turn into -1.
        r->set_stop(4294967295u);
        r->mutable_fmrseq()->add_percent(30);
        r->mutable_hand()->set_category(Hand::Session);
        r->mutable_hand()->set_id(77);
        r->set_log("log line");
    });
    add("consecutive response", [](auto &d) {
        auto *r = Envelope::setMessage(d, Consecutive::Res);
        // Two entries, so that a repeated message field with more than one element goes through
        // the round trip.
        fillEval(r->mutable_evaluation()->add_evals());
        fillEval(r->mutable_evaluation()->add_evals());
    });
    add("decision request", [](auto &d) {
        auto *r = Envelope::setMessage(d, Decision::Req);
        fillSituation(r->mutable_situation());
        // Negative values in both the whole-number and the floating-point field of the played
        // move.
        r->mutable_played()->set_move(-1);
        r->mutable_played()->set_amount(-0.001f);
        r->set_category(Hand::Position);
        r->mutable_hand()->set_id(5);
    });
    add("decision response", [](auto &d) { fillEval(Envelope::setMessage(d, Decision::Res)->mutable_evaluation()); });
    // The same extension as the decision response above, carrying an error in place of an
    // evaluation. A reader of Decision::Res has to look at which of the two is present.
    add("decision refused", [](auto &d) {
        auto *error = Envelope::setMessage(d, Decision::Res)->mutable_error();
        error->set_code(-3);
        error->set_message("no");
    });
    add("preflop table request",
        [](auto &d) { fillSituation(Envelope::setMessage(d, PreflopTableNew::Req)->mutable_situation()); });
    add("preflop table response", [](auto &d) {
        auto *t = Envelope::setMessage(d, PreflopTableNew::Res)->mutable_evaluation();
        t->add_color(1);
        t->add_raiseprob(50);
        t->add_possiblehand(1);
        t->set_bestraiselevel(2);
        t->set_raiselevelinbb(0);
        t->add_movepossible(1);
    });
    add("smart advice request",
        [](auto &d) { fillSituation(Envelope::setMessage(d, SmartAdvice::Req)->mutable_situation()); });
    add("smart advice response", [](auto &d) {
        auto *a = Envelope::setMessage(d, SmartAdvice::Res)->mutable_evaluation();
        a->set_probforbesthand(0.4f);
        a->add_probforallfold(0.1f);
        a->set_probforallcheck(0.2f);
    });
    add("hand range request", [](auto &d) {
        auto *r = Envelope::setMessage(d, HandRangeEvals::Req);
        fillSituation(r->mutable_situation());
        r->set_ignorehandrange(1);
    });
    add("hand range response", [](auto &d) {
        auto *e = Envelope::setMessage(d, HandRangeEvals::Res)->mutable_evaluation();
        e->add_handrangeeval(0.3f);
        e->set_bestraiselevel(1);
        e->set_raiselevelinbb(1);
        // Range entries nest three deep: the evaluation holds possible hands, each holds a hand,
        // and the hand holds its hole cards. The add_ and mutable_ calls return pointers into d at
        // each level.
        auto *possible = e->add_possiblehandsevals();
        auto *hand = possible->mutable_possiblehand();
        auto *card = hand->add_holecards();
        card->set_rank(10);
        card->set_suit(2);
        hand->set_prob(0.1f);
        hand->set_nbcombinations(6);
        hand->set_handkind(1);
        hand->set_drawkind(0);
        hand->set_ranking(3);
        possible->add_probevaltriplet(0.2f);
    });
    add("complete range request", [](auto &d) {
        auto *r = Envelope::setMessage(d, HandRangeComplete::Req);
        fillSituation(r->mutable_situation());
        r->set_position(2);
    });
    add("complete range response", [](auto &d) {
        auto *e = Envelope::setMessage(d, HandRangeComplete::Res)->mutable_evaluation();
        auto *info = e->add_possiblehandsinfos();
        info->set_holecards(1234);
        auto *move = info->add_info();
        move->set_nbcombinations(4);
        move->set_handkinddrawkind(11);
        move->set_rankinganderrorkind(2);
        move->set_actionerror(0.5f);
        move->set_actionerrorrelaxedraiselevel(0.25f);
        move->set_showdownwpc(0.6f);
        e->add_rankingsplayeronturn(5);
    });
    // Code 5001 is the one whose complete frame is spelled out byte by byte in extensionNumbers.
    add("service message request",
        [](auto &d) { Envelope::setMessage(d, KVT::Poker::ServiceMessage::Req)->set_code(5001); });
    add("service message response",
        [](auto &d) { Envelope::setMessage(d, KVT::Poker::ServiceMessage::Res)->set_result(0); });
    // An extension inside an extension: the batch request is selected first, then the import
    // request is attached to it under its own number, 1. A receiver must unwrap both levels to
    // reach the data.
    add("job id request", [](auto &d) {
        auto *request =
            Envelope::setMessage(d, Batch::IdBatch::Req)->MutableExtension(Brivel::Poker::Import::IdImport::Req);
        request->set_data("<?xml version=\"1.0\"?><import><id>3</id></import>");
        // The returned pointer is dropped because the call itself does the work: it creates the
        // extension and marks it present, though nothing is filled in. Without it no trace of the
        // choice would be sent.
        request->mutable_aitype()->MutableExtension(Brivel::Poker::AI::autostake);
        request->mutable_profile()->set_strength(Brivel::Poker::Player::Profile::High);
    });
    add("job id response", [](auto &d) {
        auto *r = Envelope::setMessage(d, Batch::IdBatch::Res);
        r->set_id(41);
        fillChrono(r->mutable_creation());
    });
    add("upload request", [](auto &d) {
        auto *r = Envelope::setMessage(d, Brivel::Poker::Import::Req);
        r->set_id(41);
        r->mutable_source()->set_esize(3);
        // The length 3 must be given: the first byte is NUL, so constructing from the literal
        // alone would stop there and give an empty string. It also matches esize.
        r->mutable_source()->set_cdata(std::string("\0\1\2", 3));
        r->set_encrypted(false);
    });
    add("upload response", [](auto &d) {
        auto *r = Envelope::setMessage(d, Brivel::Poker::Import::Res);
        r->set_id(41);
        r->mutable_remaining()->set_value(30);
    });
    // A request without fields still has to be created. Its presence, written as a tag with length
    // zero, is what tells the receiver which kind arrived.
    add("states request", [](auto &d) { Envelope::setMessage(d, Batch::States::Req); });
    add("states response", [](auto &d) {
        auto *job = Envelope::setMessage(d, Batch::States::Res)->add_job();
        job->set_id(41);
        job->mutable_state()->set_value(Batch::Job::State::Executed);
        job->mutable_state()->set_obstacle(Batch::Job::State::MaxAttemptsReached);
        job->set_category(Batch::Import);
        fillChrono(job->mutable_completion());
        job->set_data("<import/>");
    });
    add("result request", [](auto &d) { Envelope::setMessage(d, Batch::Result::Req)->set_id(41); });
    add("result response", [](auto &d) {
        auto *r = Envelope::setMessage(d, Batch::Result::Res);
        r->set_id(41);
        // The result's content also sits behind a nested extension, ImportResult::Ult, whose
        // number 1 is checked in extensionNumbers.
        auto *result = r->mutable_data()->MutableExtension(Brivel::Poker::ImportResult::Ult);
        result->set_history("compressed session");
        result->set_error("compressed errors");
    });
    add("downloaded request", [](auto &d) { Envelope::setMessage(d, Batch::Downloaded::Req)->set_id(41); });
    add("downloaded response", [](auto &d) { Envelope::setMessage(d, Batch::Downloaded::Res); });
    add("cancel request", [](auto &d) { Envelope::setMessage(d, Batch::Cancel::Req)->set_id(41); });
    add("cancel response", [](auto &d) {
        auto *r = Envelope::setMessage(d, Batch::Cancel::Res);
        r->set_id(41);
        r->mutable_state()->set_value(Batch::Job::State::Canceled);
    });
    // The whole declaration is replaced, since onlineError returns a finished one instead of
    // filling a message in place. The code 0x20000 is 131072.
    add("online error", [](auto &d) { d = Envelope::onlineError(0x20000, QStringLiteral("refused")); });
    return kinds;
}

// Cuts bytes into random pieces and feeds them to a reader; returns the frames it yields and
// checks that none completes before its last byte.
QVector<QByteArray> readInPieces(const QByteArray &stream, QRandomGenerator &random, const QVector<int> &frameEnds)
{
    // Each call starts with an empty reader, so no bytes carry over between streams or rounds.
    FrameReader reader;
    QVector<QByteArray> frames;
    int position = 0;
    while (position < stream.size()) {
        // bounded(n) yields 0 to n - 1, so a piece has at least one byte and at most 64, and does
        // not run past the end. With 10 bytes left it is 1 to 10. A piece of zero bytes would make
        // no progress.
        const int piece = 1 + int(random.bounded(qMin(64, stream.size() - position)));
        reader.append(stream.mid(position, piece));
        position += piece;
        QByteArray payload;
        // One piece may complete several short frames, so the reader is drained before more is
        // fed. NeedMore and Invalid both end this loop; a refused stream shows up as too few
        // frames in the caller's count.
        while (reader.takeFrame(&payload) == FrameReader::FrameReady) {
            // frames.size() is the index of the frame just taken, because it is not appended yet.
            // With ends {12, 32}, the first frame may appear once position reaches 12 and the
            // second at 32. For a surplus frame value() returns 0, which passes here and is left
            // to the caller's count. qFatal is used because QVERIFY returns without a value and
            // cannot be used in this function.
            if (frameEnds.value(frames.size()) > position)
                qFatal("a frame completed before its last byte arrived");
            frames.append(payload);
        }
    }
    return frames;
}

} // namespace

// QtTest runs each private slot as a separate test. They share no members: each builds its own
// readers and messages, so their order does not matter.
class ProtocolTest : public QObject
{
    Q_OBJECT

private slots:
    void everyKindRoundTrips();
    void framesBackToBackInAnyPieces();
    void extensionNumbers();
    void zeroLengthFrame();
    void splitPrefixWaitsForAllFourBytes();
    void impossibleLengthsAreRefused();
    void unknownExtensionIsDeliveredAndIgnored();
    void garbageDoesNotParse();
};

// Sends each kind alone through encodeFrame, readInPieces and Envelope::parse, then compares by
// serialized bytes, which also notices a field that lost its explicit zero.
void ProtocolTest::everyKindRoundTrips()
{
    // A fixed seed repeats the same cuts on each run, so a failure can be reproduced.
    QRandomGenerator random(17);
    for (const auto &kind : everyKind()) {
        const Brivel::Declaration &sent = kind.second;
        // Checks that the samples set all required fields. Parsing would not reveal an omission,
        // since Envelope::parse accepts a message with a required field missing, as
        // garbageDoesNotParse shows.
        QVERIFY2(sent.IsInitialized(), qPrintable(kind.first));
        const QByteArray frame = encodeFrame(sent);
        // The prefix is a signed 32-bit little-endian number counting the payload without its own
        // four bytes: a 12-byte frame announces 8.
        QCOMPARE(qFromLittleEndian<qint32>(frame.constData()), qint32(frame.size() - 4));
        const QVector<QByteArray> frames = readInPieces(frame, random, {int(frame.size())});
        // Must come before frames.first(): a failed QCOMPARE leaves the function, so an empty list
        // is not accessed.
        QCOMPARE(frames.size(), 1);
        Brivel::Declaration received;
        QVERIFY2(Envelope::parse(frames.first(), &received), qPrintable(kind.first));
        QVERIFY2(Envelope::serialized(received) == Envelope::serialized(sent), qPrintable(kind.first));
    }
}

void ProtocolTest::framesBackToBackInAnyPieces()
{
    // Frames kept one after the other in one stream come out whole and in order.
    QRandomGenerator random(23);
    QByteArray stream;
    QVector<int> ends;
    const auto kinds = everyKind();
    for (const auto &kind : kinds) {
        stream += encodeFrame(kind.second);
        // Taken after appending, so it is the offset just past this frame: frames of 12 and 20
        // bytes give 12 and 32, the form readInPieces expects.
        ends << stream.size();
    }
    // The generator is not reseeded between rounds, so the same stream is cut differently each
    // time while the sequence as a whole stays repeatable.
    for (int round = 0; round < 20; ++round) {
        const QVector<QByteArray> frames = readInPieces(stream, random, ends);
        QCOMPARE(frames.size(), kinds.size());
        // A frame from the reader is the payload without its prefix, so it is compared with the
        // bare serialized message. Matching by index checks the order too.
        for (int i = 0; i < frames.size(); ++i)
            QCOMPARE(frames.at(i), Envelope::serialized(kinds.at(i).second));
    }
}

// Pins the schema to literal numbers. The round trips use the same generated code on both ends, so
// a renumbered field would still pass them while no longer matching a peer that uses the old
// number.
void ProtocolTest::extensionNumbers()
{
    using namespace KVT::Papi::Evaluate;
    namespace Batch = Brivel::Poker::Batch;
    // Numbers must be unique only within the message being extended. That is why
    // Brivel::Poker::kMsgFieldNumber and the login request can both be 2: the first extends
    // Declaration, the second the Message inside it.
    const QVector<QPair<int, int>> pairs = {
        {KVT::Poker::Trans::Login::kReqFieldNumber, 2},
        {KVT::Poker::Trans::Login::kResFieldNumber, 3},
        {KVT::Poker::Batch::Login::kReqFieldNumber, 4},
        {KVT::Poker::Batch::Login::kResFieldNumber, 5},
        {Brivel::Poker::Hand::Ids::kReqFieldNumber, 6},
        {Brivel::Poker::Hand::Ids::kResFieldNumber, 7},
        {Consecutive::kReqFieldNumber, 10},
        {Consecutive::kResFieldNumber, 11},
        {SmartAdvice::kReqFieldNumber, 12},
        {SmartAdvice::kResFieldNumber, 13},
        {Brivel::Poker::Import::kReqFieldNumber, 26},
        {Brivel::Poker::Import::kResFieldNumber, 27},
        {Batch::Cancel::kReqFieldNumber, 32},
        {Batch::Cancel::kResFieldNumber, 33},
        {Batch::States::kReqFieldNumber, 34},
        {Batch::States::kResFieldNumber, 35},
        {Batch::Result::kReqFieldNumber, 36},
        {Batch::Result::kResFieldNumber, 37},
        {Batch::Downloaded::kReqFieldNumber, 38},
        {Batch::Downloaded::kResFieldNumber, 39},
        {Batch::IdBatch::kReqFieldNumber, 40},
        {Batch::IdBatch::kResFieldNumber, 41},
        {Brivel::Poker::Hand::TrainIds::kReqFieldNumber, 46},
        {Brivel::Poker::Hand::TrainIds::kResFieldNumber, 47},
        {PreflopTableNew::kReqFieldNumber, 1022},
        {PreflopTableNew::kResFieldNumber, 1023},
        {HandRangeEvals::kReqFieldNumber, 1026},
        {HandRangeEvals::kResFieldNumber, 1027},
        {HandRangeComplete::kReqFieldNumber, 1028},
        {HandRangeComplete::kResFieldNumber, 1029},
        {Decision::kReqFieldNumber, 1120},
        {Decision::kResFieldNumber, 1121},
        {KVT::Poker::ServiceMessage::kReqFieldNumber, 1122},
        {KVT::Poker::ServiceMessage::kResFieldNumber, 1123},
        {Brivel::Online::kMsgFieldNumber, 1},
        {Brivel::Poker::kMsgFieldNumber, 2},
        {Brivel::Online::kErrFieldNumber, 1},
    };
    for (const auto &pair : pairs)
        QCOMPARE(pair.first, pair.second);
    // The bytes on the wire, worked out by hand: the length 8, then Declaration field 2
    // (tag 0x12, length 6) holding Message field 1122 (tag 0x92 0x46, length 3) holding
    // Request field 1 (tag 0x08) = 5001 (0x89 0x27).
    Brivel::Declaration usage;
    // The two-byte tag comes from 1122 << 3 | 2 = 8978: its low seven bits with the continuation
    // bit give 0x92, and 8978 >> 7 = 70 gives 0x46. Likewise 5001 = 39 * 128 + 9 becomes 0x89
    // 0x27.
    Envelope::setMessage(usage, KVT::Poker::ServiceMessage::Req)->set_code(5001);
    // The explicit size 12 keeps the zero bytes of the prefix, at which a plain C string would
    // end.
    QCOMPARE(encodeFrame(usage), QByteArray("\x08\x00\x00\x00\x12\x06\x92\x46\x03\x08\x89\x27", 12));
    QCOMPARE(Brivel::Poker::Import::IdImport::kReqFieldNumber, 1);
    QCOMPARE(Brivel::Poker::ImportResult::kUltFieldNumber, 1);
    QCOMPARE(Brivel::Poker::AI::kAutostakeFieldNumber, 35);
    // Defaults as the schemas give them.
    QCOMPARE(Brivel::Poker::Hand::Ids::Request().category(), Brivel::Poker::Hand::Position);
    // An unset field is not sent, so the receiver fills it in from its own schema. A changed
    // default would alter the meaning of a message without altering a byte of it.
    QCOMPARE(Brivel::Poker::Card().rank(), Brivel::Poker::Card::Void);
    QCOMPARE(Brivel::Duration().unit(), Brivel::Duration::second);
    QCOMPARE(Brivel::Poker::Player::Profile().strength(), Brivel::Poker::Player::Profile::Brivel);
}

void ProtocolTest::zeroLengthFrame()
{
    FrameReader reader;
    // Four zero bytes are a complete frame announcing length 0. The reader must hand it over at
    // once instead of waiting for a payload.
    reader.append(QByteArray(4, '\0'));
    // Starts out non-empty, so the check below proves that takeFrame overwrites the previous
    // content even when the frame is empty.
    QByteArray payload("x");
    QCOMPARE(reader.takeFrame(&payload), FrameReader::FrameReady);
    QVERIFY(payload.isEmpty());
    Brivel::Declaration empty;
    // No bytes at all are a valid Declaration with nothing set, so parsing succeeds and the caller
    // must test for the extension before using it.
    QVERIFY(Envelope::parse(payload, &empty));
    QVERIFY(!empty.HasExtension(Brivel::Poker::Msg));
    // The same rule in the other direction: an empty declaration is framed as the bare prefix.
    QCOMPARE(encodeFrame(Brivel::Declaration()), QByteArray(4, '\0'));
}

void ProtocolTest::splitPrefixWaitsForAllFourBytes()
{
    Brivel::Declaration request;
    Envelope::setMessage(request, KVT::Poker::ServiceMessage::Req)->set_code(5001);
    const QByteArray frame = encodeFrame(request);
    FrameReader reader;
    QByteArray payload;
    reader.append(frame.left(1));
    QCOMPARE(reader.takeFrame(&payload), FrameReader::NeedMore);
    // With one byte of the prefix the length is not known yet, and -1 says so; 0 could not serve,
    // being a possible length.
    QCOMPARE(reader.announcedLength(), qint64(-1));
    // Bytes 1 to 3 complete the prefix but bring no payload: the length is now known, 8 for this
    // 12-byte frame, and the frame is still not ready.
    reader.append(frame.mid(1, 3));
    QCOMPARE(reader.takeFrame(&payload), FrameReader::NeedMore);
    QCOMPARE(reader.announcedLength(), qint64(frame.size() - 4));
    reader.append(frame.mid(4));
    QCOMPARE(reader.takeFrame(&payload), FrameReader::FrameReady);
    QCOMPARE(payload, frame.mid(4));
}

void ProtocolTest::impossibleLengthsAreRefused()
{
    QByteArray prefix(4, '\0');
    // -1 is stored as four 0xff bytes. Since the length is signed, the reader has to reject
    // negative values itself.
    qToLittleEndian<qint32>(-1, prefix.data());
    FrameReader reader;
    QByteArray payload;
    reader.append(prefix);
    QCOMPARE(reader.takeFrame(&payload), FrameReader::Invalid);
    QCOMPARE(reader.takeFrame(&payload), FrameReader::Invalid); // stays refused
    // A refusal lasts until reset, which also drops the buffered prefix: the reader then behaves
    // as new and asks for more bytes.
    reader.reset();
    QCOMPARE(reader.takeFrame(&payload), FrameReader::NeedMore);

    // With a limit of 1000, announcing 1001 is refused from the prefix alone, before any payload
    // has been received.
    FrameReader limited(1000);
    qToLittleEndian<qint32>(1001, prefix.data());
    limited.append(prefix);
    QCOMPARE(limited.takeFrame(&payload), FrameReader::Invalid);
    FrameReader unlimited;
    unlimited.append(prefix);
    QCOMPARE(unlimited.takeFrame(&payload), FrameReader::NeedMore); // the client has no limit
}

void ProtocolTest::unknownExtensionIsDeliveredAndIgnored()
{
    // A Brivel.Poker.Message carrying extension 5000 that no schema defines: 5000 << 3 as a
    // varint, then the value 1.
    const QByteArray inner("\xC0\xB8\x02\x01", 4);
    // Wraps the unknown field in Declaration field 2, giving 12 04 C0 B8 02 01. Casting the size
    // to one char is a correct length only below 128, where a varint takes a single byte; here it
    // is 4.
    const QByteArray payload = QByteArray("\x12") + char(inner.size()) + inner;
    Brivel::Declaration received;
    QVERIFY(Envelope::parse(payload, &received));
    // The outer message is recognised although its content is not, so having Msg does not mean
    // that a known kind is inside. Callers have to ask for the specific extension.
    QVERIFY(received.HasExtension(Brivel::Poker::Msg));
    QVERIFY(!Envelope::has(received, KVT::Poker::Trans::Login::Res));
    QVERIFY(!Envelope::isOnlineError(received));
    // -1 stands for a declaration that carries no online error.
    QCOMPARE(Envelope::onlineErrorCode(received), -1);
    QCOMPARE(Envelope::serialized(received), payload); // kept as it came
}

void ProtocolTest::garbageDoesNotParse()
{
    Brivel::Declaration received;
    // The low three bits of a tag are its wire type. 0xff gives 7, which protobuf does not define,
    // so parsing fails on the first field.
    QVERIFY(!Envelope::parse(QByteArray("\xff\xff\xff\xff garbage"), &received));
    // A required field left out reads as its default, as the other side expects.
    Brivel::Declaration incomplete;
    Envelope::setMessage(incomplete, Brivel::Poker::Hand::TrainIds::Req)
        ->mutable_card1()
        ->set_suit(Brivel::Poker::Card::Heart);
    // The partial form is needed because SerializeAsString requires all required fields to be set,
    // and the rank is missing here on purpose.
    QVERIFY(Envelope::parse(QByteArray::fromStdString(incomplete.SerializePartialAsString()), &received));
    // The receiver sees Void, the schema default pinned in extensionNumbers, and not an error, so
    // code reading a card must be ready for that value.
    QCOMPARE(Envelope::get(received, Brivel::Poker::Hand::TrainIds::Req).card1().rank(), Brivel::Poker::Card::Void);
}

// Runs the tests under a QCoreApplication, so no display is needed. The moc file is included below
// because a class with Q_OBJECT is defined in this source file rather than in a header.
QTEST_GUILESS_MAIN(ProtocolTest)
#include "tst_protocol.moc"
