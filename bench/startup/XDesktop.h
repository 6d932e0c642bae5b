#pragma once
// What startup_bench sees of an X display and its window manager, and the
// clicks it makes there through XTest. Kept apart: Xlib's macros (None,
// Status, ...) clash with the program's own names.
#include <chrono>
#include <memory>
#include <string>
#include <vector>

class XDesktop {
public:
    using WindowId = unsigned long;

    // Nothing when the display can't be opened or has no XTest.
    static std::unique_ptr<XDesktop> Open(const std::string& display);
    ~XDesktop();
    XDesktop(const XDesktop&) = delete;
    XDesktop& operator=(const XDesktop&) = delete;

    bool windowManagerRuns();
    // The top-level windows the window manager manages, oldest first.
    std::vector<WindowId> clients();
    long pidOf(WindowId window);
    std::string titleOf(WindowId window);
    // Whether the list of clients changed since the last call; waits at most `wait`.
    bool clientsChanged(std::chrono::microseconds wait);
    // A left click at x, y of the window's client area.
    void click(WindowId window, int x, int y);

private:
    struct Connection;
    explicit XDesktop(std::unique_ptr<Connection> connection);
    std::unique_ptr<Connection> x_;
};
