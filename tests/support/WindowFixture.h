// The window mode as the program builds it, for one test: a throw-away home, scripted panels
// and alerts, and an AppDelegate whose Installer runs only harmless stand-in programs. The
// window exists (shown, offscreen) once the fixture is made.
#pragma once

#include "QuietSettings.h"
#include "ScriptedDialogs.h"
#include "TempHome.h"
#include "app/AppDelegate.h"
#include "app/MainWindow.h"
#include "ui/InstallerView.h"

#include <functional>
#include <memory>

class RunHost;

class WindowFixture {
public:
    // The home folder can be filled before the Installer is made, so that its search finds it.
    using Prepare = std::function<void(const TempHome&)>;
    explicit WindowFixture(const Prepare& prepare = {});
    ~WindowFixture();

    Installer& inst() { return delegate.inst(); }
    // A run host on the fixture's model, made on first use, through which a test reports as a
    // run would (rows, log lines, children), without the pipeline.
    RunHost& host();
    MainWindow& window() { return *delegate.window(); }
    InstallerView& view() { return *window().view(); }

    TempHome home;
    ScriptedDialogs dialogs;
    AppDelegate delegate;

private:
    std::unique_ptr<RunHost> host_;
};
