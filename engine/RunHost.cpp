/*
 * Carries one run from its inputs to its ending. It builds the environments the child programs
 * get, launches them through the runner, and reports to the output sink, to the model as edits
 * tagged with the run's generation, or to both. Recent lines are cleared when a row turns running,
 * and finish() reads what has gathered since to explain a failure. The model's link knows the host
 * from the end of its constructor until its destructor.
 */
#include "RunHost.h"

#include "FailureHints.h"
#include "GitRelay.h"
#include "ModelLink.h"
#include "ModelOutput.h"
#include "Paths.h"
#include "PrintedOutput.h"

#include <QRandomGenerator>

#include <algorithm>

namespace {

// The name of the entry that marks every child of a run, and so everything they start.
const QString runMarkName = QStringLiteral("QUORVALE_INSTALLER_RUN");

QString newRunMark()
{
    // Two 64-bit numbers are 16 bytes, so the mark is 32 hex digits. A mark shared by two runs
    // would let one take the other's children for its own.
    quint64 random[2];
    QRandomGenerator::system()->fillRange(random);
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(random), sizeof random).toHex());
}

QProcessEnvironment markedEnvironment(const Settings& settings, const QString& mark)
{
    QProcessEnvironment environment = childEnvironment(settings);
    environment.insert(runMarkName, mark);
    return environment;
}

std::unique_ptr<OutputSink> outputFor(const RunInputs& inputs, const std::shared_ptr<ModelLink>& model)
{
    if (inputs.headless)
        return std::make_unique<PrintedOutput>();
    return std::make_unique<ModelOutput>(model);
}

}

QProcessEnvironment childEnvironment(const Settings& settings)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    const QString tools = settings.tools();
    // The whole PATH of the children: it replaces the user's, so a program found only there is not
    // found by them. Order decides: a python in the private environment wins over the one in
    // /usr/bin.
    const QStringList path {
        joinPath(settings.venv(), QStringLiteral("bin")),
        joinPath(tools, QStringLiteral("bin")),
        joinPath(tools, QStringLiteral("CMake.app/Contents/bin")),
        QStringLiteral("/usr/bin"),
        QStringLiteral("/bin"),
        QStringLiteral("/usr/sbin"),
        QStringLiteral("/sbin"),
    };
    environment.insert(QStringLiteral("PATH"), path.join(QLatin1Char(':')));
    environment.insert(QStringLiteral("PYTHONNOUSERSITE"), QStringLiteral("1"));
    environment.remove(QStringLiteral("PYTHONPATH"));
    return environment;
}

QProcessEnvironment gitEnvironment(const QProcessEnvironment& children, const Settings& settings)
{
    // Starts from the children's environment, so git's processes carry the run's mark too.
    QProcessEnvironment environment = children;
    // The work folder alone says which repository git works on, whatever the user's shell named.
    for (const char* name : { "GIT_DIR", "GIT_WORK_TREE", "GIT_IMPLICIT_WORK_TREE", "GIT_INDEX_FILE",
                              "GIT_OBJECT_DIRECTORY", "GIT_ALTERNATE_OBJECT_DIRECTORIES", "GIT_COMMON_DIR",
                              "GIT_GRAFT_FILE", "GIT_SHALLOW_FILE", "GIT_NAMESPACE", "GIT_PREFIX",
                              "GIT_NO_REPLACE_OBJECTS", "GIT_REPLACE_REF_BASE", "GIT_CEILING_DIRECTORIES",
                              "GIT_DISCOVERY_ACROSS_FILESYSTEM", "GIT_SSH", "GIT_PROXY_COMMAND" })
        environment.remove(QString::fromLatin1(name));
    // git asks nobody for a password (a sign-in fails at once) and reads none of the user's own
    // settings files, which could change how files are checked out or start helpers that wait.
    for (const char* name : { "GIT_ASKPASS", "SSH_ASKPASS" })
        environment.remove(QString::fromLatin1(name));
    environment.insert(QStringLiteral("GIT_TERMINAL_PROMPT"), QStringLiteral("0"));
    environment.insert(QStringLiteral("GCM_INTERACTIVE"), QStringLiteral("never"));
    environment.insert(QStringLiteral("SSH_ASKPASS_REQUIRE"), QStringLiteral("never"));
    environment.insert(QStringLiteral("GIT_CONFIG_NOSYSTEM"), QStringLiteral("1"));
    environment.insert(QStringLiteral("GIT_CONFIG_GLOBAL"), QStringLiteral("/dev/null"));
    // An ssh server that stops answering ends the transfer after the stall time, as http does.
    const qint64 interval = std::max<qint64>(1, settings.stallTime.count() / 4);
    // A quarter of the stall time between probes, and four unanswered ones end the connection: a
    // stall time of 60 gives 15, and 4 times 15 is 60 again. A stall time of 3 would give 0, which
    // turns ssh's probes off, hence the minimum of 1.
    environment.insert(QStringLiteral("GIT_SSH_COMMAND"),
                       QStringLiteral("/usr/bin/ssh -o BatchMode=yes -o ServerAliveInterval=%1 -o ServerAliveCountMax=4")
                           .arg(interval));
    // git's own protocol has no limit of its own: its connections go through the relay.
    if (!settings.programs.gitRelay.isEmpty()) {
        environment.insert(QStringLiteral("GIT_PROXY_COMMAND"), settings.programs.gitRelay);
        // git starts the proxy command with only a host and a port, so the stall time reaches the
        // relay through the environment.
        environment.insert(QString::fromLatin1(gitRelayVariable), QString::number(settings.stallTime.count()));
    }
    return environment;
}

// Members are initialised in the order the header declares them, and several depend on it: the
// generation is read from model_ (the parameter is moved from by then), the mark goes into the
// environment and the lock, and the runner refers to the output, the recent lines and the lock.
// Keep that order when adding a member.
RunHost::RunHost(std::shared_ptr<ModelLink> model, RunInputs inputs, std::unique_ptr<OutputSink> output)
    : inputs_(std::move(inputs))
    , model_(std::move(model))
    , generation_(model_->generation())
    , titles_(stepTitles())
    , mark_(newRunMark())
    , environment_(markedEnvironment(inputs_.settings, mark_))
    , output_(output ? std::move(output) : outputFor(inputs_, model_))
    , lock_((runMarkName + QLatin1Char('=') + mark_).toUtf8())
    , runner_({ environment_.toStringList(), gitEnvironment(environment_, inputs_.settings).toStringList(),
                inputs_.settings.programs.git },
              *output_, recent_,
              [this](std::optional<pid_t> child) { lock_.recordChild(child); })
{
    // Last, when every member is ready, since the link may use the host from here on.
    model_->attach(this);
}

RunHost::~RunHost()
{
    model_->detach(this);
}

bool RunHost::offerGame(const QString& found, const GameChoice::Seen& before)
{
    if (!inputs_.game->offer(found, before))
        return false;
    // An edit that changes nothing: the folder is shared and not a field of RunState, so this only
    // makes the model show it.
    post([](RunState&) {});
    return true;
}

void RunHost::set(StepId step, Step::State state, const QString& detail)
{
    // Only running clears the lines; a row turning failed must keep them for explain().
    if (state == Step::State::running)
        recent_.clear();
    {
        // Held for the array alone, so that neither the output nor the model is called under the
        // lock.
        std::lock_guard lock(rowsMutex_);
        rows_[indexOf(step)] = state;
    }
    const Step row { step, titles_[indexOf(step)], state, detail };
    output_->step(row);
    model_->setStep(generation_, row);
}

Step::State RunHost::state(StepId step) const
{
    std::lock_guard lock(rowsMutex_);
    return rows_[indexOf(step)];
}

void RunHost::fail(StepId step, const Failed& failure)
{
    set(step, Step::State::failed);
    // Thrown after the row has turned failed, since nothing below this line would run.
    throw failure;
}

void RunHost::say(const QString& line)
{
    recent_.add(line);
    output_->line(line);
}

void RunHost::warn(const QString& warning)
{
    // One warning is kept: a second call replaces the first, and only the newest is repeated at
    // the end.
    warning_ = warning;
    post([warning](RunState& state) { state.warning = warning; });
}

void RunHost::post(std::function<void(RunState&)> change)
{
    model_->post(generation_, std::move(change));
}

ExitStatus RunHost::run(const QString& program, const QStringList& arguments, const std::optional<QString>& cwd,
                        const Runner::LineHandler& onLines, const Runner::LineFilter& rowLines)
{
    return runner_.run(program, arguments, cwd, onLines, rowLines);
}

bool RunHost::ok(const QString& program, const QStringList& arguments)
{
    return runner_.ok(program, arguments);
}

std::optional<QStringList> RunHost::read(const QString& program, const QStringList& arguments)
{
    return runner_.read(program, arguments);
}

bool RunHost::pause(std::chrono::milliseconds duration)
{
    std::unique_lock lock(waitMutex_);
    // The condition is checked before sleeping, so a stop that came earlier ends the pause at
    // once, and a chance wake-up does not cut it short.
    waitWake_.wait_for(lock, duration, [this] { return stopping_.load(); });
    return !stopping_;
}

void RunHost::stop()
{
    {
        // The flag is atomic, yet set under the mutex: otherwise it could change between the check
        // in pause() and its sleep, the wake-up would be lost, and the pause would last its full
        // time.
        std::lock_guard lock(waitMutex_);
        stopping_ = true;
    }
    waitWake_.notify_all();
    runner_.stop();
}

std::optional<double> RunHost::freeGB(const QString& path) const
{
    const std::optional<double> bytes = settings().machine.availableBytes(nearestExisting(path));
    if (!bytes)
        return std::nullopt;
    // Decimal gigabytes: 5,000,000,000 bytes give 5.0.
    return *bytes / 1e9;
}

Explanation RunHost::explain(const Failed& failure) const
{
    const Addresses addresses { settings().repo != portRepository(), settings().issuesURL };
    return explainFailure(failure, recent_.newestFirst(), addresses);
}

void RunHost::finish(const std::optional<Failed>& failure)
{
    if (!failure) {
        post([](RunState& state) {
            state.finished = true;
            state.running = false;
        });
        // Repeated only on success, and straight to the output.
        if (warning_)
            output_->line(*warning_);
        // Comes after the edits and the warning, because the headless output ends the process
        // here.
        output_->ended(std::nullopt, std::nullopt);
        return;
    }
    const Explanation explained = explain(*failure);
    // Captured by value: the edit is applied later on the main thread, when the failure referred
    // to here may be gone. It leaves `finished` alone, so a failed run only stops running.
    post([message = failure->message, explained](RunState& state) {
        state.failure = message;
        state.failureHint = explained.nextStep;
        state.failureLine = explained.line ? std::optional<int>(int(*explained.line)) : std::nullopt;
        state.running = false;
    });
    output_->ended(failure->message, explained.nextStep);
}
