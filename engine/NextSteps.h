// What the user can do about a failure: each next step written once, in the interface
// language. Plain functions, callable from any thread once the language is chosen; which
// failure gets which is decided in FailureHints.
#pragma once

#include <QString>

// What a next step may point at: whether --repo gave the address the source is cloned from,
// and where a problem that is no player's to solve is reported.
struct Addresses {
    bool given = false;
    QString issues = {};
};

namespace nextSteps {

// Nothing answered at the repository's address, or it asks for a sign-in (the failure says so):
// the address to check, or a newer installer where it is the port's own.
QString repositoryNotFound(const Addresses& addresses);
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
// The port's server names no branch to fetch.
QString noBranchOnServer();
// The copy into Applications: the disk full, a Quorvale that is open, no right to write there,
// or a reason of the copy's own (picked out in the log) with what to check.
QString applicationsFull();
QString quorvaleOpen();
QString applicationsNotWritable();
QString copyFailed();
// The build stopped at the compiler's or the linker's error: the port's to mend.
QString compileError(const Addresses& addresses);
// For a failure whose cause nothing shows.
QString tryAgain(const Addresses& addresses);

}
