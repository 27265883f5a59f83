#pragma once

#include <QHash>
#include <QMutex>
#include <QObject>
#include <QString>

// Who is signed in to the evaluation service, what the service answered, and how far the
// sign-in has come. One per process; the connection reads the state to sign in again by itself
// after a reconnect. The digest and the session token never show in the debug log.
class LoggedUser : public QObject
{
    Q_OBJECT

public:
    enum State { SignedOut = 0, SigningIn = 1, SignedIn = 2 };

    static LoggedUser *instance();

    QString userName() const;
    // The digest sent as password (never the password itself).
    QString passwordDigest() const;
    void setCredentials(const QString &userName, const QString &passwordDigest);
    QString sid() const;
    void setSid(const QString &sid);
    int gid() const;
    void setGid(int gid);
    State state() const;
    void setState(State state);

    // Adds the service's descriptions, replacing the text of ids already known.
    void addDescriptions(const QHash<int, QString> &descriptions);
    // The text of a description or tip id; ids above 10000 combine two or three texts.
    QString descriptionText(int id, bool single) const;

    // Where the user's hand histories live: ~/PokerBrivel4/<user name>.
    QString userFolder() const;
    // Makes the folder with its "liveHH" and "readyHH" subfolders; false when that fails.
    bool createUserFolders() const;

    // The user name as one file-name component: characters a file name cannot hold become "_",
    // so no name reaches outside the program's folder.
    static QString folderNameFor(const QString &userName);

private:
    LoggedUser() = default;
    QString description(int id) const;

    mutable QMutex m_mutex; // the batch thread reads the name and the sid
    QString m_userName;
    QString m_passwordDigest;
    QString m_sid;
    int m_gid = 0;
    State m_state = SignedOut;
    QHash<int, QString> m_descriptions;
};
