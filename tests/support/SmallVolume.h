// A small memory-backed volume mounted on a folder for one test, so that a disk really fills
// up. Mounting needs the right to (root on Linux); where it is missing, mounted() is false and
// the test skips. Unmounted by the destructor.
#pragma once

#include <QString>

class SmallVolume {
public:
    SmallVolume(const QString& folder, qint64 bytes);
    ~SmallVolume();
    SmallVolume(const SmallVolume&) = delete;
    SmallVolume& operator=(const SmallVolume&) = delete;

    bool mounted() const { return mounted_; }
    // Gives the volume another size, keeping what it holds.
    bool resize(qint64 bytes);

private:
    QString folder_;
    bool mounted_ = false;
};
