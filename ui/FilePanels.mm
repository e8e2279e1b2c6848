// The Mac's open and save panels: AppKit's, because Qt's puts our text in the panel's title,
// which current macOS does not show; the start folder is left unset, so the panel opens where the
// user last chose something rather than in "/". The file keeps to the few Apple calls these need,
// each named below with its header and the macOS that brought it: on Linux it is checked against
// GNUstep's headers, which also accept names Apple never had.
#include "SystemDialogs.h"

#import <AppKit/AppKit.h>

namespace {

// Application-modal, like the alerts.
bool confirmed(NSSavePanel* panel)
{
    // -runModal (AppKit/NSSavePanel.h, macOS 10.0); NSModalResponseOK (AppKit/NSWindow.h, macOS 10.9).
    return [panel runModal] == NSModalResponseOK;
}

std::optional<QString> pathOf(NSURL* url)
{
    // fileURL, path (Foundation/NSURL.h, macOS 10.0).
    if (url == nil || !url.fileURL)
        return std::nullopt;
    return QString::fromNSString(url.path);
}

}

std::optional<QString> SystemDialogs::chooseFolder(const QString& message, bool canCreateFolders)
{
    @autoreleasepool {
        // +openPanel, canChooseDirectories, canChooseFiles, allowsMultipleSelection, URLs
        // (AppKit/NSOpenPanel.h, macOS 10.0); canCreateDirectories (AppKit/NSSavePanel.h, macOS
        // 10.1); message (AppKit/NSSavePanel.h, macOS 10.3); firstObject (Foundation/NSArray.h,
        // macOS 10.6).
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
        // +savePanel, URL (AppKit/NSSavePanel.h, macOS 10.0); canCreateDirectories (the same
        // header, macOS 10.1); nameFieldStringValue (the same header, macOS 10.6).
        NSSavePanel* panel = [NSSavePanel savePanel];
        panel.canCreateDirectories = YES;
        panel.nameFieldStringValue = proposedName.toNSString();
        if (!confirmed(panel))
            return std::nullopt;
        return pathOf(panel.URL);
    }
}
