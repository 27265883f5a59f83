/*
 * Turns a command line into one of three runs: the network service, a password prompt that writes
 * an account, or a benchmark that prints a digest. main() builds the options once, and the same
 * objects then declare them to the parser and read their values back. A positional argument leads
 * to runCommand(), which never starts the server; otherwise configFrom() has to accept every
 * option before a Server is made. Signals and, on request, the end of standard input both stop the
 * service by quitting the event loop, so that main() returns normally. The exit code is 2 for a
 * command or option value refused here and 1 for work that failed.
 */
#include "eval/BehaviourBench.h"
#include "net/AccountStore.h"
#include "net/DataFolder.h"
#include "net/PasswordHasher.h"
#include "net/Server.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDateTime>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <QTextStream>

#include <csignal>
#include <cstdio>
#include <optional>
#include <termios.h>
#include <unistd.h>

namespace {

// Installed as Qt's message handler, so qInfo(), qCritical() and the like all end up here.
// Standard output stays free for the result of bench.
void logToStandardError(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    // Indexed by the value of QtMsgType, so the order has to follow that enum: debug 0, warning 1,
    // critical 2, fatal 3, and info last as 4, although it is less severe than a warning.
    static const char *const levels[] = {"debug", "warning", "critical", "fatal", "info"};
    std::fprintf(stderr, "%s %s: %s\n", qPrintable(QDateTime::currentDateTime().toString(Qt::ISODateWithMs)),
                 levels[type], qPrintable(message));
    std::fflush(stderr);
    // A fatal message ends the process, after the flush above has brought its text out.
    if (type == QtFatalMsg)
        std::abort();
}

// A signal only writes a byte; the event loop then quits in order (the store is closed cleanly).
int signalPipe[2];

// Runs in signal context, where only async-signal-safe calls are allowed. write() is one of them;
// logging or quitting the application from here could deadlock on a lock the interrupted code
// holds.
void onSignal(int)
{
    const char byte = 1;
    // The result is taken only to satisfy the compiler: a handler has no way to act on a failed
    // write.
    [[maybe_unused]] const auto written = ::write(signalPipe[1], &byte, 1);
}

// Reads one line without showing it. The prompt goes to standard error, so it does not mix with
// output that is redirected.
QString readPassword(const QString &prompt)
{
    QTextStream out(stderr);
    QTextStream in(stdin);
    if (!::isatty(STDIN_FILENO))
        return in.readLine(); // a password piped in (scripts)
    // Without the flush the prompt would stay in the stream's buffer while the program already
    // waits for input.
    out << prompt << Qt::flush;
    termios saved;
    tcgetattr(STDIN_FILENO, &saved);
    // Only the echo flag changes, in a copy; the saved settings bring the terminal back exactly as
    // it was. Line editing stays on, so backspace still works while typing.
    termios silent = saved;
    silent.c_lflag &= ~tcflag_t(ECHO);
    tcsetattr(STDIN_FILENO, TCSANOW, &silent);
    const QString password = in.readLine();
    // Has to come before any return: terminal settings outlive the process, and the user's shell
    // would be left without echo.
    tcsetattr(STDIN_FILENO, TCSANOW, &saved);
    // The Enter key was not echoed either, so the line break is written here.
    out << '\n' << Qt::flush;
    return password;
}

// brivel-server adduser EMAIL: adds the account, or changes its password.
int addUser(const QString &dataFolder, const QString &email, const QByteArray &digestPrefix)
{
    // A terminal user types the password twice, because a slip cannot be seen. Piped input is read
    // for a single line and is not asked to repeat it.
    const QString password = readPassword(QStringLiteral("Password: "));
    if (::isatty(STDIN_FILENO) && readPassword(QStringLiteral("Again: ")) != password) {
        qCritical() << "the passwords differ";
        return 1;
    }
    // Checked before the folder and the store are touched, so a refused entry changes nothing on
    // disk. An address made of blanks alone counts as empty, because it is normalized first.
    if (password.isEmpty() || AccountStore::normalizedEmail(email).isEmpty()) {
        qCritical() << "an e-mail address and a password are needed";
        return 1;
    }
    // The folder has to be prepared before the store inside it can be opened.
    DataFolder folder(dataFolder);
    if (!folder.prepare()) {
        qCritical().noquote() << folder.errorText();
        return 1;
    }
    AccountStore store;
    if (!store.open(folder.storeFile())) {
        qCritical().noquote() << "cannot open the account store:" << store.errorText();
        return 1;
    }
    const QByteArray salt = PasswordHasher::newSalt();
    // The stored hash is taken over the digest a client makes of the password, not over the
    // password itself. The prefix therefore has to be the one the clients use; with another, the
    // hash would not match what they send at login.
    const QByteArray hash =
        PasswordHasher::hash(PasswordHasher::clientDigest(digestPrefix, password), salt, PasswordHasher::Iterations);
    // Decides between update and insert. A lookup that failed looks like an unknown address here;
    // the insert that follows cannot make a duplicate, since the store keeps e-mail addresses
    // unique.
    const auto existing = store.account(email);
    const bool done = existing ? store.setPassword(existing->id, salt, hash, PasswordHasher::Iterations)
                               : store.createAccount(email, salt, hash, PasswordHasher::Iterations) >= 0;
    if (!done) {
        qCritical().noquote() << "cannot store the account:" << store.errorText();
        return 1;
    }
    qInfo().noquote() << (existing ? "password changed for" : "account added:") << AccountStore::normalizedEmail(email);
    return 0;
}

// brivel-server bench: the strategy's behaviour signature (the same digest means the same answers).
int runBench()
{
    // Needs neither the data folder nor a Server. An error text in the result means that no digest
    // is printed.
    const BehaviourBench::Result result = BehaviourBench::run();
    if (!result.error.isEmpty()) {
        qCritical().noquote() << "bench: a request was refused:" << result.error;
        return 1;
    }
    // Goes to standard output, apart from the log messages, so a script can capture it. A run of
    // 12345 milliseconds is printed as 12.3 s.
    std::printf("bench: %d spots in %.1f s, digest %s\n", result.spots, double(result.millis) / 1000,
                result.digest.constData());
    return 0;
}

// The service's options, with their help texts and defaults (the data folder's follows the
// application's name).
struct ServerOptions
{
    // Every value is kept as text here, defaults included; configFrom() does the parsing and the
    // range checks, so a default has to pass them too.
    const QCommandLineOption role{QStringLiteral("role"), QStringLiteral("Services to run: eval, batch or both."),
                                  QStringLiteral("role"), QStringLiteral("both")};
    const QCommandLineOption evalPort{QStringLiteral("eval-port"),
                                      QStringLiteral("Port of the evaluation service (0: any)."),
                                      QStringLiteral("port"), QStringLiteral("14430")};
    const QCommandLineOption batchPort{QStringLiteral("batch-port"),
                                       QStringLiteral("Port of the import service (0: any)."), QStringLiteral("port"),
                                       QStringLiteral("14431")};
    // The default path is worked out when this struct is constructed and contains the
    // application's name. The struct must therefore not be created before setApplicationName() has
    // run.
    const QCommandLineOption data{QStringLiteral("data"),
                                  QStringLiteral("Folder of the key, certificate, account and job stores."),
                                  QStringLiteral("folder"),
                                  QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)};
    const QCommandLineOption listen{QStringLiteral("listen"), QStringLiteral("Address to listen on."),
                                    QStringLiteral("address"), QStringLiteral("127.0.0.1")};
    // Has no default value, because the default depends on another option. configFrom() asks
    // isSet() to tell an absent option from a given one.
    const QCommandLineOption signup{QStringLiteral("signup"),
                                    QStringLiteral("Whether an unknown e-mail signs up: open or closed "
                                                   "(default: open on a loopback address)."),
                                    QStringLiteral("mode")};
    const QCommandLineOption signupLimit{QStringLiteral("signup-limit"),
                                         QStringLiteral("New accounts one address may sign up per hour."),
                                         QStringLiteral("count"), QStringLiteral("5")};
    const QCommandLineOption sessionDays{QStringLiteral("session-days"),
                                         QStringLiteral("Days after which an unused session id is no longer valid."),
                                         QStringLiteral("days"), QStringLiteral("30")};
    // The default is 16 * 1024 * 1024 = 16777216 bytes, turned into text like the other defaults.
    const QCommandLineOption maxFrame{
        QStringLiteral("max-frame"),
        QStringLiteral("Largest accepted frame in bytes, once signed in (before: a login's size)."),
        QStringLiteral("bytes"), QString::number(16 * 1024 * 1024)};
    const QCommandLineOption idle{QStringLiteral("idle-timeout"),
                                  QStringLiteral("Seconds before an idle connection is closed."),
                                  QStringLiteral("seconds"), QStringLiteral("600")};
    const QCommandLineOption maxConnections{QStringLiteral("max-connections"),
                                            QStringLiteral("Most simultaneous connections."), QStringLiteral("count"),
                                            QStringLiteral("1000")};
    const QCommandLineOption maxJobs{QStringLiteral("max-jobs"),
                                     QStringLiteral("Import jobs one account may have before it takes their results."),
                                     QStringLiteral("count"), QStringLiteral("20")};
    // Also without a default value: when it is absent, the number already in ServerConfig stays.
    const QCommandLineOption workers{QStringLiteral("workers"),
                                     QStringLiteral("Threads of the import jobs, at a lower priority than the "
                                                    "evaluations (default: the cores the process may use)."),
                                     QStringLiteral("count")};
    const QCommandLineOption digestPrefix{QStringLiteral("digest-prefix"),
                                          QStringLiteral("What clients put before a password they digest (adduser)."),
                                          QStringLiteral("text"), QStringLiteral("Rq7PmVuTdKbYw")};
    const QCommandLineOption stopWithInput{QStringLiteral("stop-with-input"),
                                           QStringLiteral("Stop when standard input closes: a program that starts "
                                                          "the server keeps it running no longer than itself.")};
};

// The commands and the options, in the order --help lists them.
void describe(QCommandLineParser &parser, const ServerOptions &options)
{
    parser.setApplicationDescription(QStringLiteral(
        "The evaluation and import service of PokerBrivel 4.\n\n"
        "  brivel-server [options]                 run the service\n"
        "  brivel-server adduser EMAIL [options]   add an account (the password is read from the terminal)\n"
        "  brivel-server bench                     answer a fixed list of spots; print their number, the time\n"
        "                                          and a digest of every answer"));
    parser.addHelpOption();
    // An option missing from this list would be rejected on the command line as unknown, and
    // reading its value would only give a warning and an empty result. A new member of
    // ServerOptions has to be added here as well.
    parser.addOptions({options.role, options.evalPort, options.batchPort, options.data, options.listen, options.signup,
                       options.signupLimit, options.sessionDays, options.maxFrame, options.idle, options.maxConnections,
                       options.maxJobs, options.workers, options.digestPrefix, options.stopWithInput});
    parser.addPositionalArgument(QStringLiteral("command"), QStringLiteral("adduser EMAIL, or bench"),
                                 QStringLiteral("[adduser EMAIL | bench]"));
}

// brivel-server adduser EMAIL or bench, instead of the service.
int runCommand(const QCommandLineParser &parser, const ServerOptions &options)
{
    // Options may stand before or after the command; only the words that belong to no option are
    // counted.
    const QStringList command = parser.positionalArguments();
    // The count has to fit exactly: adduser without an address, or with two, falls through to the
    // unknown command message and exit code 2.
    if (command.size() == 2 && command.first() == QLatin1String("adduser"))
        return addUser(parser.value(options.data), command.at(1), parser.value(options.digestPrefix).toUtf8());
    if (command.size() == 1 && command.first() == QLatin1String("bench"))
        return runBench();
    qCritical().noquote() << "unknown command:" << command.join(QLatin1Char(' '));
    return 2;
}

// The configuration the options ask for; none where one of them is not valid.
std::optional<ServerConfig> configFrom(const QCommandLineParser &parser, const ServerOptions &options)
{
    ServerConfig config;
    config.dataFolder = parser.value(options.data);
    bool ok = true;
    // Reads one number and clears `ok` when it is not valid, but still returns what it read. The
    // checks add up, so one bad option spoils the whole configuration however many good ones
    // follow.
    const auto number = [&ok, &parser](const QCommandLineOption &option, qint64 low, qint64 high) {
        bool valid = false;
        const qint64 value = parser.value(option).toLongLong(&valid);
        ok = ok && valid && value >= low && value <= high;
        return value;
    };
    // The narrowing is harmless only because of the range check: 70000 would become 4464 as a
    // quint16, but it has already cleared `ok` and the configuration is dropped. Text that is no
    // number reads as 0, a valid port here, so it is the `valid` flag that refuses it.
    config.evaluationPort = quint16(number(options.evalPort, 0, 65535));
    config.batchPort = quint16(number(options.batchPort, 0, 65535));
    config.maxFrameBytes = number(options.maxFrame, 1024, 1024ll * 1024 * 1024);
    // Seconds become milliseconds: 600 gives 600000. The upper limit of one day gives 86400000,
    // which still fits an int.
    config.idleTimeoutMs = int(number(options.idle, 1, 86400) * 1000);
    config.maxConnections = int(number(options.maxConnections, 1, 100000));
    config.signupsPerHour = int(number(options.signupLimit, 1, 1000000));
    config.sessionDays = int(number(options.sessionDays, 1, 36500));
    config.maxJobsPerAccount = int(number(options.maxJobs, 1, 100000));
    if (parser.isSet(options.workers))
        config.batchWorkers = int(number(options.workers, 1, 1024));
    const QString role = parser.value(options.role);
    // Each service runs unless the other one was asked for alone, so "both" sets both flags. A
    // misspelt role would set both too, which is why the list below has to reject it.
    config.evaluationRole = role != QLatin1String("batch");
    config.batchRole = role != QLatin1String("eval");
    if (!QStringList{QStringLiteral("eval"), QStringLiteral("batch"), QStringLiteral("both")}.contains(role))
        ok = false;
    // Takes a literal IPv4 or IPv6 address; a host name is not looked up and makes the options
    // invalid.
    if (!config.listenAddress.setAddress(parser.value(options.listen)))
        ok = false;
    const bool signupSet = parser.isSet(options.signup);
    const QString signup = parser.value(options.signup);
    config.signupOpen = signupSet ? signup == QLatin1String("open") : config.listenAddress.isLoopback();
    // Spelling and case have to match: "Open" is refused rather than quietly taken as closed.
    if (signupSet && !QStringList{QStringLiteral("open"), QStringLiteral("closed")}.contains(signup))
        ok = false;
    if (!ok)
        return std::nullopt;
    return config;
}

// SIGINT, SIGTERM and SIGHUP (the terminal or the session it ran in closed) quit the event loop
// through the signal pipe.
void quitOnSignals(QCoreApplication &app)
{
    // The pipe has to exist before the handlers are installed, since they write to it. If it
    // cannot be made, the signals keep their default action and end the process directly.
    if (::pipe(signalPipe) != 0)
        return;
    auto *notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, &app);
    // Runs in the event loop, outside the signal handler, so logging and quitting are allowed
    // here.
    QObject::connect(notifier, &QSocketNotifier::activated, &app, [] {
        qInfo() << "stopping";
        QCoreApplication::quit();
    });
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    std::signal(SIGHUP, onSignal);
}

// The event loop quits when standard input closes.
void quitWhenInputCloses(QCoreApplication &app)
{
    auto *input = new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, &app);
    // Whatever arrives on standard input is read and thrown away; unread bytes would make the
    // notifier fire again and again. Only a result of 0, the end of input, or an error stops the
    // service.
    QObject::connect(input, &QSocketNotifier::activated, &app, [input] {
        char buffer[256];
        if (::read(STDIN_FILENO, buffer, sizeof buffer) <= 0) {
            // A closed input stays readable for good, so the notifier would keep firing until the
            // loop has ended.
            input->setEnabled(false);
            qInfo() << "standard input closed: stopping";
            QCoreApplication::quit();
        }
    });
}

} // namespace

// The order of the steps matters: the name before the options, the options before the parser, the
// server before the signal handlers. Locals are destroyed in reverse, so the server goes while the
// application object still exists.
int main(int argc, char *argv[])
{
    // 1. The application, its messages on standard error.
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("brivel-server"));
    qInstallMessageHandler(logToStandardError);
    // 2. The command line, read once the application has its name.
    const ServerOptions options;
    QCommandLineParser parser;
    describe(parser, options);
    // Handles --help and unknown options by itself: it prints the text and exits the process, so
    // the code below sees only options that were declared.
    parser.process(app);
    // 3. A command runs instead of the service.
    if (!parser.positionalArguments().isEmpty())
        return runCommand(parser, options);
    // 4. The service's configuration, every option checked.
    const std::optional<ServerConfig> config = configFrom(parser, options);
    if (!config) {
        qCritical() << "invalid options; see --help";
        return 2;
    }
    // 5. The service, until a signal or, where asked, the end of standard input stops it.
    Server server(*config);
    // Until this has succeeded no handler is installed, so Ctrl+C during the start ends the
    // process at once.
    if (!server.start()) {
        qCritical().noquote() << server.errorText();
        return 1;
    }
    quitOnSignals(app);
    if (parser.isSet(options.stopWithInput))
        quitWhenInputCloses(app);
    return app.exec();
}
