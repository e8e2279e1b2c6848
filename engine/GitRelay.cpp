/*
 * Resolves the host, tries its addresses in turn until one gives a socket, then copies bytes both
 * ways in a single poll loop. Standard input goes to the server and the server's bytes go to
 * standard output. The end of standard input closes just the sending half, so the loop runs on
 * until the server closes, an error occurs or a poll sees no activity for the stall time.
 */
#include "GitRelay.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

bool writeAll(int fd, const char* data, ssize_t size)
{
    // A pipe or socket may take part of the buffer: of 1000 bytes, a write of 600 leaves 400 for
    // the next turn.
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size_t(size));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        data += written;
        size -= written;
    }
    return true;
}

// Connected within the stall time, or -1.
int connectTo(const addrinfo& address, int stallSeconds)
{
    const int server = ::socket(address.ai_family, address.ai_socktype, address.ai_protocol);
    if (server < 0)
        return -1;
    ::fcntl(server, F_SETFD, FD_CLOEXEC);
    // Non-blocking just for the connect, which could otherwise wait far longer than the stall
    // time. The old flags come back afterwards because writeAll() takes EAGAIN for a failure.
    const int flags = ::fcntl(server, F_GETFL);
    ::fcntl(server, F_SETFL, flags | O_NONBLOCK);
    if (::connect(server, address.ai_addr, address.ai_addrlen) != 0 && errno == EINPROGRESS) {
        pollfd wait { server, POLLOUT, 0 };
        int error = ETIMEDOUT;
        socklen_t size = sizeof error;
        // Writable means the attempt is over, not that it succeeded; SO_ERROR tells which. On a
        // timeout the preset ETIMEDOUT stands.
        if (::poll(&wait, 1, stallSeconds * 1000) == 1)
            ::getsockopt(server, SOL_SOCKET, SO_ERROR, &error, &size);
        errno = error;
    } else {
        errno = 0;
    }
    if (errno != 0) {
        ::close(server);
        return -1;
    }
    ::fcntl(server, F_SETFL, flags);
    return server;
}

}

int relayGitConnection(const char* host, const char* port, int stallSeconds)
{
    // git going away ends the relay through a failed write, not a signal.
    ::signal(SIGPIPE, SIG_IGN);
    addrinfo hints {};
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (const int error = ::getaddrinfo(host, port, &hints, &found); error != 0) {
        std::fprintf(stderr, "fatal: unable to look up %s: %s\n", host, ::gai_strerror(error));
        return 1;
    }
    int server = -1;
    // Each address gets its own stall time: three silent ones at 20 seconds take about a minute.
    for (const addrinfo* address = found; address && server < 0; address = address->ai_next)
        server = connectTo(*address, stallSeconds);
    ::freeaddrinfo(found);
    if (server < 0) {
        std::fprintf(stderr, "fatal: unable to connect to %s:%s: %s\n", host, port, std::strerror(errno));
        return 1;
    }
    pollfd ends[2] = { { STDIN_FILENO, POLLIN, 0 }, { server, POLLIN, 0 } };
    char buffer[64 * 1024];
    for (;;) {
        const int ready = ::poll(ends, 2, stallSeconds * 1000);
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready == 0) {
            std::fprintf(stderr, "fatal: %s sent nothing for %d seconds\n", host, stallSeconds);
            return 1;
        }
        if (ready < 0)
            return 1;
        // Tests for any event, since a hangup or an error can arrive without POLLIN; the read then
        // tells an end (0) from an error.
        if (ends[1].revents != 0) {
            const ssize_t got = ::read(server, buffer, sizeof buffer);
            if (got <= 0)
                return got == 0 ? 0 : 1;
            if (!writeAll(STDOUT_FILENO, buffer, got))
                return 1;
        }
        if (ends[0].revents != 0) {
            const ssize_t got = ::read(STDIN_FILENO, buffer, sizeof buffer);
            if (got <= 0) {
                // git has said all it will: the server's answer still comes.
                ::shutdown(server, SHUT_WR);
                // poll() skips a negative descriptor and clears its revents. Left in, the ended
                // input would be ready on every turn and the loop would spin.
                ends[0].fd = -1;
            } else if (!writeAll(server, buffer, got)) {
                return 1;
            }
        }
    }
}
