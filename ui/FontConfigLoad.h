// Reads the system's font configuration on a thread of its own while the application starts, so
// that the first text the window measures finds it ready instead of reading it then. The Mac's
// fonts come from the system without such a file, so there is nothing to read there. Each
// system has a file of its own (FontConfigLoadLinux.cpp, FontConfigLoadMac.cpp).
#pragma once

#include <thread>

class FontConfigLoad {
public:
    FontConfigLoad();
    // Waits for the reading to end.
    ~FontConfigLoad();

    FontConfigLoad(const FontConfigLoad&) = delete;
    FontConfigLoad& operator=(const FontConfigLoad&) = delete;

private:
    std::thread reading_;
};
