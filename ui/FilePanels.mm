// The open and save panels on the Mac: AppKit's own, because Qt's puts our text in the panel's
// title, which current macOS does not show. The start folder is left unset, so the panel opens
// where the user last chose something rather than in the process's current folder ("/").
#include "SystemDialogs.h"

#import <AppKit/AppKit.h>

namespace {

// Application-modal, like the alerts.
bool confirmed(NSSavePanel* panel)
{
    return [panel runModal] == NSModalResponseOK;
}

std::optional<QString> pathOf(NSURL* url)
{
    if (url == nil || !url.fileURL)
        return std::nullopt;
    return QString::fromNSString(url.path);
}

}

std::optional<QString> SystemDialogs::chooseFolder(const QString& message, bool canCreateFolders)
{
    @autoreleasepool {
        NSOpenPanel* panel = [NSOpenPanel openPanel];
        panel.canChooseDirectories = YES;
        panel.canChooseFiles = NO;
        panel.allowsMultipleSelection = NO;
        panel.canCreateDirectories = canCreateFolders;
        panel.message = message.toNSString();
        if (!confirmed(panel))
            return std::nullopt;
        return pathOf(panel.URLs.firstObject);
    }
}

std::optional<QString> SystemDialogs::chooseSaveFile(const QString& proposedName)
{
    @autoreleasepool {
        NSSavePanel* panel = [NSSavePanel savePanel];
        panel.canCreateDirectories = YES;
        panel.nameFieldStringValue = proposedName.toNSString();
        if (!confirmed(panel))
            return std::nullopt;
        return pathOf(panel.URL);
    }
}
