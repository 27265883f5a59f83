#pragma once

#include <QString>

// The folder of the server's key, certificate, account store and job store. It is for its
// owner only, and so are the stores with the journals SQLite keeps beside them; one server at a time uses it,
// as two would lock each other out of the store.
class DataFolder
{
public:
    explicit DataFolder(const QString &path);
    ~DataFolder();
    DataFolder(const DataFolder &) = delete;
    DataFolder &operator=(const DataFolder &) = delete;

    // Makes the folder and the stores where they are missing (false with errorText() when it
    // cannot), and gives them their modes.
    bool prepare();
    // Holds the folder for this process until it ends (the system lets go of the lock however
    // it ends, so a killed server keeps no one out); false with errorText() when another
    // process holds it.
    bool lock();

    QString storeFile() const;
    // The import jobs with their uploads and results: large and many, so apart from the accounts.
    QString jobStoreFile() const;
    QString errorText() const { return m_error; }

private:
    // " (process N)": the server that holds the lock, as it wrote itself down; empty when unknown.
    QString holder() const;

    QString m_path;
    int m_lock = -1;
    QString m_error;
};
