// Why the source could not be downloaded from its address, on the network's side: nothing is
// there (or it asks for a sign-in), or the server was not reached. Which one git's lines show is
// read in FailureHints, beside the signs the next steps are chosen by.
#pragma once

#include <QString>

enum class RemoteCause { notFound, unreachable };

// The cause in words, in the interface language, to follow the address it was met at.
QString describe(RemoteCause cause);
