#include "HttpServer.h"

#include <QRegularExpression>

namespace {

// Enough for a cold Python start on a busy machine; only a broken setup comes near it.
constexpr int startLimitMs = 30000;

// Announces its port as http.server does.
const char* answeringServer = R"(
import http.server, sys
class Answer(http.server.BaseHTTPRequestHandler):
    def do_GET(self):
        self.send_response(int(sys.argv[1]))
        self.send_header('WWW-Authenticate', 'Basic realm="port"')
        self.send_header('Content-Length', '0')
        self.end_headers()
    do_POST = do_GET
    def log_message(self, *arguments):
        pass
server = http.server.HTTPServer(('127.0.0.1', 0), Answer)
print('Serving on port', server.server_port, flush=True)
server.serve_forever()
)";

}

HttpServer::HttpServer(const QString& folder)
{
    start({ QStringLiteral("-u"), QStringLiteral("-m"), QStringLiteral("http.server"), QStringLiteral("--bind"),
            QStringLiteral("127.0.0.1"), QStringLiteral("0"), QStringLiteral("--directory"), folder });
}

HttpServer::HttpServer(int status)
{
    start({ QStringLiteral("-c"), QString::fromUtf8(answeringServer), QString::number(status) });
}

void HttpServer::start(const QStringList& arguments)
{
    // Port 0 lets the system choose a free port; the server announces the one it bound, and it
    // announces it only once it is listening, so the first line is the sign that it answers.
    process_.setProgram(QStringLiteral("/usr/bin/python3"));
    process_.setArguments(arguments);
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
