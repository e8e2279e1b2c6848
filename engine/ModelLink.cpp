#include "ModelLink.h"

#include "Installer.h"
#include "RunHost.h"

ModelLink::ModelLink(Installer& model)
    : model_(&model)
{
}

void ModelLink::post(std::function<void(RunState&)> change)
{
    std::lock_guard lock(mutex_);
    if (model_)
        model_->queue_.post([model = model_, change = std::move(change)] { change(model->state_); });
}

void ModelLink::setStep(const Step& step)
{
    std::lock_guard lock(mutex_);
    if (model_) {
        model_->queue_.post([model = model_, step] {
            Step& row = model->steps_[indexOf(step.id)];
            row.state = step.state;
            row.detail = step.detail;
        });
    }
}

void ModelLink::postLines(const QStringList& lines)
{
    std::lock_guard lock(mutex_);
    if (model_)
        model_->queue_.postLines(lines);
}

std::optional<QString> ModelLink::gameDir() const
{
    std::lock_guard lock(mutex_);
    return model_ ? model_->gameDir() : std::nullopt;
}

void ModelLink::setGameDir(const std::optional<QString>& folder)
{
    std::lock_guard lock(mutex_);
    if (!model_)
        return;
    {
        std::lock_guard game(model_->gameMutex_);
        model_->gameDir_ = folder;
        ++model_->gameDirSets_;
    }
    // Announced with the run's other changes, on the main thread.
    model_->queue_.post([] {});
}

void ModelLink::offerGameDir(const std::optional<QString>& folder, int setsBefore)
{
    std::lock_guard lock(mutex_);
    if (!model_)
        return;
    // Straight to the model, not after a run's changes: nothing else changes with it. Qt drops
    // the call if the model goes first.
    QMetaObject::invokeMethod(
        model_, [model = model_, folder, setsBefore] { model->endGameSearch(folder, setsBefore); },
        Qt::QueuedConnection);
}

void ModelLink::cut()
{
    std::lock_guard lock(mutex_);
    model_ = nullptr;
}

void ModelLink::attach(RunHost* run)
{
    std::lock_guard lock(runMutex_);
    run_ = run;
}

void ModelLink::detach(RunHost* run)
{
    std::lock_guard lock(runMutex_);
    if (run_ == run)
        run_ = nullptr;
}

void ModelLink::stopRun()
{
    std::lock_guard lock(runMutex_);
    if (run_)
        run_->stop();
}
