/*
 * Carries changes from working threads to the model through its queue. One lock guards the pointer
 * to the model, so cut() waits for a post under way and later ones do nothing; a second lock
 * guards the current run.
 */
#include "ModelLink.h"

#include "Installer.h"
#include "RunHost.h"

ModelLink::ModelLink(Installer& model)
    : model_(&model)
{
}

int ModelLink::begin()
{
    return ++generation_;
}

void ModelLink::post(int generation, std::function<void(RunState&)> change)
{
    std::lock_guard lock(mutex_);
    if (model_) {
        model_->queue_.post([this, model = model_, generation, change = std::move(change)] {
            // Compared when the change runs, not when it is posted: a change posted by generation
            // 3 is dropped if begin() has made it 4 meanwhile.
            if (generation == generation_)
                change(model->state_);
        });
    }
}

void ModelLink::setStep(int generation, const Step& step)
{
    std::lock_guard lock(mutex_);
    if (model_) {
        model_->queue_.post([this, model = model_, generation, step] {
            if (generation != generation_)
                return;
            Step& row = model->steps_[indexOf(step.id)];
            row.state = step.state;
            row.detail = step.detail;
        });
    }
}

void ModelLink::postLines(const QStringList& lines)
{
    // Lines carry no generation, so those of a superseded run are queued too.
    std::lock_guard lock(mutex_);
    if (model_)
        model_->queue_.postLines(lines);
}

void ModelLink::endGameSearch(const std::optional<QString>& found, const GameChoice::Seen& before)
{
    std::lock_guard lock(mutex_);
    if (!model_)
        return;
    // Straight to the model, not after a run's changes: nothing else changes with it. Qt drops
    // the call if the model goes first.
    QMetaObject::invokeMethod(
        model_, [model = model_, found, before] { model->endGameSearch(found, before); },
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
    // A run that detaches late must not clear a newer one attached since.
    if (run_ == run)
        run_ = nullptr;
}

void ModelLink::stopRun()
{
    // Held during stop(), so detach() waits for it; stop() must not call attach() or detach()
    // itself.
    std::lock_guard lock(runMutex_);
    if (run_)
        run_->stop();
}
