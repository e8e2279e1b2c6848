// Asks the port's server whether Quorvale has moved past what is installed: the update's own
// fetch of the newest commit (objects and one ref in ".git", nothing else), compared with the
// checkout and with the commit the installed app was built from. The working tree, the branch
// and the installed app stay as they are. Takes the run lock. Run thread.
#pragma once

#include "ActionKind.h"
#include "engine/UpdateNews.h"

#include <QString>

#include <optional>

class RunHost;
struct InstallRecord;

// Throws Failed when it cannot tell: nothing installed and no checkout ("not installed yet"), no
// checkout of the port, the server out of reach.
UpdateNews checkForUpdate(RunHost& host);

// What the record alone says after going back: the check is held at the commit left, with the
// installed build up to date meanwhile. Nothing when nothing is held.
std::optional<UpdateNews> heldNews(const InstallRecord& installed);

// "Quorvale is up to date (abc1234)" or "An update is available: SUBJECT (def5678)".
QString newsLine(const UpdateNews& news);
// "You went back from abc1234; an update is offered when the port moves past it".
QString heldLine(const QString& commit);

// "--check-update": the news as its last line; 100 when an update is available.
extern const ActionKind checkUpdateAction;
