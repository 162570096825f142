#pragma once

// The version check: at start-up the program asks the update server for the
// version it publishes and tells the user when a newer one exists, then
// ends, so that the updated program is started. It also tells the user once
// that the program was updated. The request runs in a worker thread with a
// time-out; what is shown is shown on the thread that started the check.
//
//   auto check = std::make_unique<TUpdateThread>(lblVer->text(), secrets.UpdateServer, PathAplikasi);
//   check->closeForUpdate = [this] { WMCloseForUpdate(); };
//   check->start();

#include <QList>
#include <QString>
#include <QThread>

#include <functional>

namespace app {

// The numbers of a version text: every "v " dropped, the rest split at the
// points ("v 1.3.59" and "1.3.59" give 1, 3, 59). Empty when the text is no
// version (a part that is not a plain number, an empty part).
QList<int> versionParts(const QString &text);
// Below zero, zero or above zero as `a` is older than, the same as or newer
// than `b`: part by part from the left, a missing part counting as 0, so
// that 1.4.0 is newer than 1.3.59.
int compareVersions(const QList<int> &a, const QList<int> &b);

class TUpdateThread : public QThread {
    Q_OBJECT
public:
    // `version`: the program's own version label ("v 1.3.59"); `server`: the
    // update server's scheme and host ("https://update.example"); `folder`:
    // where ver.txt remembers the last version that reported itself.
    TUpdateThread(QString version, QString server, QString folder, QObject *parent = nullptr);
    // Stops a request still waiting; nothing is shown then.
    ~TUpdateThread() override;

    // Ends the program once the user has read that a newer version exists.
    std::function<void()> closeForUpdate;
    // How long the request may wait for the server.
    int timeoutMs = 10000;

    static QString path() { return QStringLiteral("/korvath/ver.txt"); }

signals:
    // The answer has been dealt with (on the starting thread).
    void checked();

protected:
    // The worker: fetches the published version and hands it over.
    void run() override;

private:
    // On the starting thread: compares and tells the user.
    void report(const QString &reply);

    const QString m_version;
    const QString m_server;
    const QString m_folder;
};

} // namespace app
