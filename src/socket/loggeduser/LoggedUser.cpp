/*
 * Keeps the sign-in data in one process-wide object, with a mutex guarding the members against use
 * from several threads. The getters return copies taken under the lock, so a caller holds a whole
 * value even if a setter runs right after. Texts for composed ids are put together under the same
 * lock, while the folder paths start from the stored user name.
 */
#include "LoggedUser.h"

#include "DebugLog.h"

#include <QDir>
#include <QMutexLocker>

LoggedUser *LoggedUser::instance()
{
    static QMutex creation;
    static LoggedUser *user = nullptr;
    // Without this lock two threads making the first call together could each create a user.
    QMutexLocker lock(&creation);
    if (!user)
        user = new LoggedUser;
    return user;
}

QString LoggedUser::userName() const
{
    QMutexLocker lock(&m_mutex);
    return m_userName;
}

QString LoggedUser::passwordDigest() const
{
    QMutexLocker lock(&m_mutex);
    return m_passwordDigest;
}

void LoggedUser::setCredentials(const QString &userName, const QString &passwordDigest)
{
    // Called before the digest is stored, so that no other thread can fetch it through
    // passwordDigest() and log it first.
    DebugLog::hideSecret(passwordDigest);
    QMutexLocker lock(&m_mutex);
    m_userName = userName;
    m_passwordDigest = passwordDigest;
}

QString LoggedUser::sid() const
{
    QMutexLocker lock(&m_mutex);
    return m_sid;
}

void LoggedUser::setSid(const QString &sid)
{
    DebugLog::hideSecret(sid);
    QMutexLocker lock(&m_mutex);
    m_sid = sid;
}

int LoggedUser::gid() const
{
    QMutexLocker lock(&m_mutex);
    return m_gid;
}

void LoggedUser::setGid(int gid)
{
    QMutexLocker lock(&m_mutex);
    m_gid = gid;
}

LoggedUser::State LoggedUser::state() const
{
    QMutexLocker lock(&m_mutex);
    return m_state;
}

void LoggedUser::setState(State state)
{
    QMutexLocker lock(&m_mutex);
    m_state = state;
}

void LoggedUser::addDescriptions(const QHash<int, QString> &descriptions)
{
    QMutexLocker lock(&m_mutex);
    for (auto entry = descriptions.cbegin(); entry != descriptions.cend(); ++entry)
        m_descriptions.insert(entry.key(), entry.value());
}

// Takes no lock itself: descriptionText() already holds m_mutex, which is not recursive, so
// locking here would deadlock. An unknown id gives an empty string.
QString LoggedUser::description(int id) const
{
    return m_descriptions.value(id);
}

QString LoggedUser::descriptionText(int id, bool single) const
{
    QMutexLocker lock(&m_mutex);
    if (id <= 10000)
        return description(id);
    // With single set, 30012 takes text 3 and puts text 12 in its slot. Without it, 50307 takes
    // text 5 and fills the slots with texts 2003 and 2007.
    QString text = description(id / 10000);
    if (single)
        return text.replace(QStringLiteral("replaceMe"), description(id % 10000));
    // One text with two slots: the middle two digits and the last two pick phrases from 2000 on.
    text.replace(QStringLiteral("replaceMe1"), description((id % 10000) / 100 + 2000));
    return text.replace(QStringLiteral("replaceMe2"), description(id % 100 + 2000));
}

QString LoggedUser::folderNameFor(const QString &userName)
{
    QString name = userName;
    for (QChar &c : name) {
        if (c.unicode() < 0x20 || QStringLiteral("/\\:*?\"<>|").contains(c))
            c = QLatin1Char('_');
    }
    // An empty name becomes "_", "." becomes "__" and ".." becomes "___", so the result always
    // names a folder of its own below the parent.
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        name.replace(QLatin1Char('.'), QLatin1Char('_')).prepend(QLatin1Char('_'));
    return name;
}

QString LoggedUser::userFolder() const
{
    return QDir::homePath() + QStringLiteral("/PokerBrivel4/") + folderNameFor(userName());
}

bool LoggedUser::createUserFolders() const
{
    const QString folder = userFolder();
    // mkpath() creates missing parents and succeeds for a folder that exists, so repeated calls do
    // no harm.
    return QDir().mkpath(folder + QStringLiteral("/liveHH")) && QDir().mkpath(folder + QStringLiteral("/readyHH"));
}
