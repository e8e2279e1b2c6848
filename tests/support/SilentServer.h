// A server on 127.0.0.1 that takes connections and never answers, for tests of transfers that
// stall. Listening from construction to destruction; the kernel completes the connections.
#pragma once

#include <QList>
#include <QString>

class SilentServer {
public:
    SilentServer();
    ~SilentServer();
    SilentServer(const SilentServer&) = delete;
    SilentServer& operator=(const SilentServer&) = delete;

    // False when no port could be opened; the test should stop then.
    bool listening() const { return port_ != 0; }
    // "http://127.0.0.1:PORT/" followed by the path.
    QString url(const QString& path) const;
    // Whether a client has connected by now; its connection is held open, unanswered.
    bool contacted();

private:
    int socket_ = -1;
    int port_ = 0;
    QList<int> clients_;
};
