// What the update check found, as the model publishes it and the command line prints it.
#pragma once

#include <QString>

#include <optional>

struct UpdateNews {
    bool available = false;
    QString commit;  // the newest commit, shortened: the server's, or the checkout's one not installed
    QString subject; // its change's subject
    // Said before the news: the address --repo gave differs from the checkout's origin.
    std::optional<QString> note;
    // The commit the player went back from, shortened, while the port has not moved past it:
    // no update is offered meanwhile.
    std::optional<QString> heldFrom = {};
};
