#include "FailureHints.h"

#include "Language.h"

#include <algorithm>
#include <vector>

namespace {

// Enough for the error lines a failing program prints last, and few enough that a harmless
// line far above them (a warning early in a long build phase) is not taken for the cause.
constexpr qsizetype linesRead = 30;

using Text = QString (*)(const Addresses&);

template <QString (*text)()>
QString plain(const Addresses&)
{
    return text();
}

// A sign is met by a line that holds every one of its parts (case ignored); a part that begins
// with "^" must begin the line. Several parts keep a sign from meeting the ordinary lines of a
// run that went well. Signs are other
// programs' texts only: the installer's own messages are known by their ids, whatever their
// wording.
using Sign = std::vector<const char*>;

struct Hint {
    std::vector<Sign> signs;
    // The failures the signs count for; any failure when empty. An HTTP error means one thing
    // in git's output and another in curl's.
    std::vector<FailureId> onlyFor;
    Text text;
    // What the signs tell of a clone's failure, for its message.
    std::optional<RemoteCause> cause = std::nullopt;
};

// The most particular troubles first: a line may show several.
const std::vector<Hint>& hints()
{
    static const std::vector<Hint> table {
        // The copy into Applications: its program's reason, which is the line to show.
        { { { "No space left on device" }, { "Disk quota exceeded" } },
          { FailureId::appNotCopied },
          plain<nextSteps::applicationsFull> },
        { { { "Text file busy" }, { "Resource busy" } }, { FailureId::appNotCopied }, plain<nextSteps::quorvaleOpen> },
        { { { "Permission denied" }, { "Operation not permitted" }, { "Read-only file system" } },
          { FailureId::appNotCopied },
          plain<nextSteps::applicationsNotWritable> },
        { { { "cp: " }, { "ditto: " }, { "could not make a folder for the copy" } },
          { FailureId::appNotCopied },
          plain<nextSteps::copyFailed> },
        { { { "repository", "not found" }, { "repository", "does not exist" },
            { "does not appear to be a git repository" }, { "could not read Username" },
            { "could not read Password" }, { "terminal prompts disabled" }, { "Authentication failed" },
            { "correct access rights" }, { "returned error: 401" }, { "returned error: 403" },
            { "returned error: 404" } },
          { FailureId::sourceNotDownloaded },
          nextSteps::repositoryNotFound,
          RemoteCause::notFound },
        { { { "invalid active developer path" }, { "xcrun: error" } }, {}, plain<nextSteps::commandLineTools> },
        // curl -f: "curl: (22) The requested URL returned error: 500".
        { { { "returned error" }, { "Empty reply from server" } },
          { FailureId::downloadFailed },
          plain<nextSteps::downloadServer> },
        // curl names no reason when it cannot write: "curl: (23) Failure writing output to destination".
        { { { "curl: (23)" }, { "No space left on device" }, { "Disk quota exceeded" } },
          { FailureId::downloadFailed },
          plain<nextSteps::downloadNotSaved> },
        { { { "requirement capstone" }, { "distribution found for capstone" }, { "No module named", "capstone" },
            { "ImportError", "capstone" }, { "ensurepip" } },
          {},
          plain<nextSteps::capstone> },
        { { { "vornholm", "No such file" }, { "vornholm", "missing" }, { "must be the game folder" } },
          {},
          plain<nextSteps::gameFiles> },
        { { { "No space left on device" }, { "Disk quota exceeded" } }, {}, plain<nextSteps::diskFull> },
        { { { "Permission denied" }, { "Operation not permitted" }, { "Read-only file system" } },
          {},
          plain<nextSteps::notWritable> },
        { { { "Could not resolve host" }, { "Couldn't resolve host" }, { "Temporary failure in name resolution" },
            { "nodename nor servname" }, { "Failed to establish a new connection" }, { "timed out" },
            { "Connection refused" }, { "Connection reset" }, { "Failed to connect" }, { "Operation too slow" },
            { "Network is unreachable" }, { "curl: (18)" },
            // The installer's relay for git's own protocol, when the server stalls.
            { "^fatal:", "sent nothing for" } },
          {},
          plain<nextSteps::network>,
          RemoteCause::unreachable },
        // The compiler's and the linker's own errors, last: a line that names a cause above
        // (a full disk, a missing game file) says more.
        { { { "^error:" }, { ": error:" }, { "fatal error:" }, { "^Undefined symbols" } },
          { FailureId::buildFailed },
          nextSteps::compileError },
    };
    return table;
}

// The next step of the installer's own failures, by id: at once where the id always means one
// thing (first), else when no sign says more. A failure whose message says what to do has none,
// whatever reason it quotes.
struct OwnHint {
    std::vector<FailureId> ids;
    bool first;
    Text text; // none: the message says it
};

const std::vector<OwnHint>& ownHints()
{
    static const std::vector<OwnHint> table {
        { { FailureId::stopped, FailureId::interrupted, FailureId::gameNotFound, FailureId::workFolderNotEmpty,
            FailureId::anotherRepository, FailureId::driveNotUsable,
            FailureId::notEnoughSpace, FailureId::noSpaceReported, FailureId::sourceDamaged,
            FailureId::appReplaceRefused, FailureId::lockUnusable, FailureId::leftRunning, FailureId::pathNotText,
            FailureId::noCheckout, FailureId::notInstalledYet, FailureId::notAllRemoved,
            FailureId::sourceNotWrittenLocally, FailureId::removalStopped,
            FailureId::noPreviousBuild },
          true,
          nullptr },
        { { FailureId::downloadMismatch }, true, plain<nextSteps::damagedDownload> },
        { { FailureId::toolsMissing, FailureId::toolsNotInstalled }, true, plain<nextSteps::commandLineTools> },
        { { FailureId::rosettaMissing, FailureId::rosettaNotInstalled }, true, plain<nextSteps::rosetta> },
        { { FailureId::anotherRun }, true, plain<nextSteps::otherRun> },
        { { FailureId::downloadFailed, FailureId::sourceNotDownloaded }, false, plain<nextSteps::network> },
        { { FailureId::sourceNotFound }, true, nextSteps::repositoryNotFound },
        { { FailureId::sourceServerUnreachable }, true, plain<nextSteps::network> },
        { { FailureId::capstoneNotInstalled }, false, plain<nextSteps::capstone> },
        { { FailureId::appNotCopied }, false, plain<nextSteps::copyFailed> },
        { { FailureId::noBranchOnServer }, true, plain<nextSteps::noBranchOnServer> },
        { { FailureId::notUnpacked }, false, plain<nextSteps::unpack> },
    };
    return table;
}

template <class T>
bool among(const std::vector<T>& items, const T& item)
{
    return std::find(items.begin(), items.end(), item) != items.end();
}

const OwnHint* ownHintFor(FailureId id)
{
    for (const OwnHint& hint : ownHints()) {
        if (among(hint.ids, id))
            return &hint;
    }
    return nullptr;
}

bool meets(const QString& line, const Sign& sign)
{
    for (const char* part : sign) {
        const QString text = QString::fromUtf8(part);
        const bool met = text.startsWith(QLatin1Char('^')) ? line.trimmed().startsWith(text.mid(1), Qt::CaseInsensitive)
                                                           : line.contains(text, Qt::CaseInsensitive);
        if (!met)
            return false;
    }
    return true;
}

const Hint* hintFor(const QString& line, const std::optional<FailureId>& id)
{
    for (const Hint& hint : hints()) {
        if (!hint.onlyFor.empty() && !(id && among(hint.onlyFor, *id)))
            continue;
        for (const Sign& sign : hint.signs) {
            if (meets(line, sign))
                return &hint;
        }
    }
    return nullptr;
}

}

Explanation explainFailure(const Failed& failure, const QStringList& linesNewestFirst, const Addresses& addresses)
{
    const OwnHint* own = failure.id ? ownHintFor(*failure.id) : nullptr;
    if (own && own->first)
        return { own->text ? std::optional(own->text(addresses)) : std::nullopt, std::nullopt };
    // A message may quote a system's reason ("Could not write to the work folder ~/Quorvale:
    // Permission denied"), read like any line.
    if (const Hint* hint = hintFor(failure.message, failure.id))
        return { hint->text(addresses), std::nullopt };
    for (qsizetype i = 0; i < std::min(linesNewestFirst.size(), linesRead); ++i) {
        if (const Hint* hint = hintFor(linesNewestFirst[i], failure.id))
            return { hint->text(addresses), i };
    }
    if (own)
        return { own->text(addresses), std::nullopt };
    // Any other failure: the build's, a copy's, a folder's, or an error of another kind.
    return { nextSteps::tryAgain(addresses), std::nullopt };
}

std::optional<RemoteCause> remoteCauseIn(const QStringList& linesNewestFirst)
{
    // git closes any failure to talk to a server with "make sure you have the correct access
    // rights": a server that was never reached told nothing of the address, whichever line is newer.
    bool notFound = false;
    for (qsizetype i = 0; i < std::min(linesNewestFirst.size(), linesRead); ++i) {
        const Hint* hint = hintFor(linesNewestFirst[i], FailureId::sourceNotDownloaded);
        if (hint && hint->cause == RemoteCause::unreachable)
            return RemoteCause::unreachable;
        notFound = notFound || (hint && hint->cause == RemoteCause::notFound);
    }
    return notFound ? std::optional(RemoteCause::notFound) : std::nullopt;
}

QString nextStepLine(const QString& nextStep)
{
    return L("ควรทำต่อ: ", "Next step: ") + nextStep;
}
