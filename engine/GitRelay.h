// git's own protocol (git://) has no read limit: a server that stops sending holds git forever.
// The installer's git therefore reaches such servers through its own program, started by git as
// its proxy command with the host and the port, which relays the bytes and ends the connection
// when nothing has come or gone for the stall time. Plain POSIX calls in a process of its own.
#pragma once

// The environment entry that makes the program a relay; its value is the stall time in seconds.
inline constexpr const char* gitRelayVariable = "QUORVALE_GIT_RELAY";

// Connects to the host's port and relays standard input to it and its answer to standard
// output; the process's exit status: 0 when the server ended the connection, 1 on a stall or
// an error (said on standard error, which git shows).
int relayGitConnection(const char* host, const char* port, int stallSeconds);
