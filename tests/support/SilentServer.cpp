/*
 * Listens on a loopback port chosen by the kernel and holds the connections it accepts without
 * reading or writing. Connections wait in the listen queue until contacted() accepts them.
 */
#include "SilentServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

SilentServer::SilentServer()
    : socket_(::socket(AF_INET, SOCK_STREAM, 0))
{
    // The zeroed sin_port asks the kernel for a free port, and getsockname reads back which one it
    // gave.
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    if (socket_ < 0 || ::bind(socket_, reinterpret_cast<sockaddr*>(&address), size) != 0 || ::listen(socket_, 16) != 0
        || ::getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &size) != 0)
        return;
    port_ = ntohs(address.sin_port);
}

SilentServer::~SilentServer()
{
    for (int client : clients_)
        ::close(client);
    if (socket_ >= 0)
        ::close(socket_);
}

QString SilentServer::url(const QString& path) const
{
    return QStringLiteral("http://127.0.0.1:%1/").arg(port_) + path;
}

bool SilentServer::contacted()
{
    pollfd waiting { socket_, POLLIN, 0 };
    // The timeout of 0 makes poll return at once, so the test never waits here. Each call accepts
    // at most one client.
    if (::poll(&waiting, 1, 0) == 1) {
        const int client = ::accept(socket_, nullptr, nullptr);
        if (client >= 0)
            clients_.append(client);
    }
    return !clients_.isEmpty();
}
