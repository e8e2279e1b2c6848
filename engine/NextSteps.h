// What the user can do about a failure: each next step written once, in the interface
// language. Plain functions, callable from any thread once the language is chosen; which
// failure gets which is decided in FailureHints.
#pragma once

#include <QString>

// Where the source is cloned from: the address, and whether --repo gave it.
struct SourceAddress {
    QString address;
    bool given = false;
};

namespace nextSteps {

// Nothing answered at the repository's address, or it asks for a sign-in.
QString repositoryNotFound(const SourceAddress& source);
QString commandLineTools();
QString damagedDownload();
QString downloadServer();
QString downloadNotSaved();
QString capstone();
QString gameFiles();
QString diskFull();
QString notWritable();
QString network();
QString unpack();
QString rosetta();
QString otherRun();
// For a failure whose cause nothing shows.
QString tryAgain();

}
