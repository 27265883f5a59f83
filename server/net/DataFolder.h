#pragma once

#include <QString>

// The folder of the server's key, certificate and account store. It is for its owner only,
// and so is the store with the journals SQLite keeps beside it.
class DataFolder
{
public:
    explicit DataFolder(const QString &path);

    // Makes the folder and the store where they are missing (false with errorText() when it
    // cannot), and gives them their modes.
    bool prepare();

    QString storeFile() const;
    QString errorText() const { return m_error; }

private:
    QString m_path;
    QString m_error;
};
