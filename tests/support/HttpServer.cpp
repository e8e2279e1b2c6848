#include "HttpServer.h"

#include <QRegularExpression>

namespace {

// Enough for a cold Python start on a busy machine; only a broken setup comes near it.
constexpr int startLimitMs = 30000;

}

HttpServer::HttpServer(const QString& folder)
{
    // Port 0 lets the system choose a free port; the server announces the one it bound, and it
    // announces it only once it is listening, so the first line is the sign that it answers.
    process_.setProgram(QStringLiteral("/usr/bin/python3"));
    process_.setArguments({ QStringLiteral("-u"), QStringLiteral("-m"), QStringLiteral("http.server"),
                            QStringLiteral("--bind"), QStringLiteral("127.0.0.1"), QStringLiteral("0"),
                            QStringLiteral("--directory"), folder });
    process_.setStandardErrorFile(QProcess::nullDevice());
    process_.start();
    if (!process_.waitForStarted(startLimitMs))
        return;
    static const QRegularExpression announcement(QStringLiteral("port (\\d+)"));
    while (process_.waitForReadyRead(startLimitMs)) {
        if (!process_.canReadLine())
            continue;
        const QRegularExpressionMatch match = announcement.match(QString::fromUtf8(process_.readLine()));
        if (match.hasMatch())
            port_ = match.captured(1).toInt();
        return;
    }
}

HttpServer::~HttpServer()
{
    process_.kill();
    process_.waitForFinished();
}

QString HttpServer::url(const QString& name) const
{
    return QStringLiteral("http://127.0.0.1:%1/%2").arg(port_).arg(name);
}
