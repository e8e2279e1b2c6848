// The window mode as the program builds it, for one test: a throw-away home, scripted panels
// and alerts, and an AppDelegate whose Installer runs only harmless stand-in programs. The
// window exists (shown, offscreen) once the fixture is made.
#pragma once

#include "LentHost.h"
#include "QuietSettings.h"
#include "ScriptedDialogs.h"
#include "TempHome.h"
#include "app/AppDelegate.h"
#include "app/MainWindow.h"
#include "ui/InstallerView.h"

#include <functional>
#include <memory>

class WindowFixture {
public:
    // The home folder can be filled before the Installer is made, so that its search finds it.
    using Prepare = std::function<void(const TempHome&)>;
    explicit WindowFixture(const Prepare& prepare = {});
    ~WindowFixture();

    Installer& inst() { return delegate.inst(); }
    // A run host the fixture's model lends, on first use, through which a test reports as a
    // run would (rows, log lines, children), without the pipeline.
    RunHost& host();
    // Puts the model into a run state without the pipeline: the fields only a run or an action
    // writes become these, through host()'s post, and the call returns once the model shows them.
    void publish(const RunState& state);
    MainWindow& window() { return *delegate.window(); }
    InstallerView& view() { return *window().view(); }

    TempHome home;
    ScriptedDialogs dialogs;
    AppDelegate delegate;

private:
    std::unique_ptr<LentHost> host_;
};
