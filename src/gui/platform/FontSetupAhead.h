#pragma once
// Reads the desktop's font set-up (fontconfig's configuration and caches, about
// 5 ms) on a thread of its own while the application object connects to the
// display, instead of on the main thread when the window first measures text.
// The windowing library then finds it ready. wait() before the first window
// is made; the destructor waits too.
#include <thread>

class FontSetupAhead {
public:
    FontSetupAhead();
    ~FontSetupAhead();
    FontSetupAhead(const FontSetupAhead&) = delete;
    FontSetupAhead& operator=(const FontSetupAhead&) = delete;

    void wait();

private:
    std::thread reader_;
};
