// A small web server on 127.0.0.1 serving the files of one folder, for download tests, or
// answering every request with one status, such as a sign-in (401) a hosting service asks for
// a private or deleted repository. Started by the constructor, which returns once the server
// answers; stopped by the destructor.
#pragma once

#include <QProcess>
#include <QString>

class HttpServer {
public:
    explicit HttpServer(const QString& folder);
    explicit HttpServer(int status);
    ~HttpServer();

    // False when the server could not be started; the test should stop then.
    bool listening() const { return port_ != 0; }
    // The address of a file in the served folder, e.g. url("ninja-mac.zip").
    QString url(const QString& name) const;

private:
    void start(const QStringList& arguments);

    QProcess process_;
    int port_ = 0;
};
