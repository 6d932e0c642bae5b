/*
 * Reads what an EWMH window manager publishes on the root window and on client windows, and
 * injects left clicks through XTest, all over one Xlib connection. Open connects, requires XTest,
 * interns the atoms once and subscribes to root property changes. Every query reads window
 * properties through those atoms. clientsChanged drains the event queue that subscription fills.
 */
#include "startup/XDesktop.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <sys/select.h>

// Keeps Xlib types out of the header; the display is closed only if it was opened, so a half-built
// Connection can be dropped at any point.
struct XDesktop::Connection {
    Display* display = nullptr;
    Window root = 0;
    Atom clientList = 0, pid = 0, name = 0, utf8 = 0, wmCheck = 0;

    ~Connection()
    {
        if (display)
            XCloseDisplay(display);
    }

    // A property of 32-bit items (which Xlib hands out as longs).
    std::vector<long> items(Window window, Atom property, Atom kind) const
    {
        Atom type;
        int format;
        unsigned long count, after;
        unsigned char* data = nullptr;
        std::vector<long> values;
        // The offset and length are in 32-bit units, so at most 4096 items are read; a property
        // that is unset or not in 32-bit format gives an empty vector.
        if (XGetWindowProperty(display, window, property, 0, 4096, False, kind, &type, &format, &count, &after,
                               &data) == Success &&
            data) {
            const auto* longs = reinterpret_cast<const long*>(data);
            if (format == 32)
                values.assign(longs, longs + count);
            XFree(data);
        }
        return values;
    }
};

std::unique_ptr<XDesktop> XDesktop::Open(const std::string& display)
{
    auto x = std::make_unique<Connection>();
    x->display = XOpenDisplay(display.c_str());
    int event, error, major, minor;
    // Returning here destroys x, which closes a display that opened but lacks XTest.
    if (!x->display || !XTestQueryExtension(x->display, &event, &error, &major, &minor))
        return nullptr;
    x->root = DefaultRootWindow(x->display);
    x->clientList = XInternAtom(x->display, "_NET_CLIENT_LIST", False);
    x->pid = XInternAtom(x->display, "_NET_WM_PID", False);
    x->name = XInternAtom(x->display, "_NET_WM_NAME", False);
    x->utf8 = XInternAtom(x->display, "UTF8_STRING", False);
    x->wmCheck = XInternAtom(x->display, "_NET_SUPPORTING_WM_CHECK", False);
    // Without this mask no PropertyNotify for _NET_CLIENT_LIST would ever reach clientsChanged.
    XSelectInput(x->display, x->root, PropertyChangeMask);
    return std::unique_ptr<XDesktop>(new XDesktop(std::move(x)));
}

XDesktop::XDesktop(std::unique_ptr<Connection> connection)
    : x_(std::move(connection))
{
}

XDesktop::~XDesktop() = default;

bool XDesktop::windowManagerRuns()
{
    // The manager sets this root property to its check window, so any value means one is running.
    return !x_->items(x_->root, x_->wmCheck, XA_WINDOW).empty();
}

std::vector<XDesktop::WindowId> XDesktop::clients()
{
    const std::vector<long> windows = x_->items(x_->root, x_->clientList, XA_WINDOW);
    return {windows.begin(), windows.end()};
}

long XDesktop::pidOf(WindowId window)
{
    const std::vector<long> values = x_->items(window, x_->pid, XA_CARDINAL);
    // A window without _NET_WM_PID gives -1, which matches no spawned process.
    return values.empty() ? -1 : values[0];
}

std::string XDesktop::titleOf(WindowId window)
{
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* data = nullptr;
    std::string title;
    // The length of 1024 units allows titles up to 4096 bytes; with 8-bit data, count is the byte
    // count.
    if (XGetWindowProperty(x_->display, window, x_->name, 0, 1024, False, x_->utf8, &type, &format, &count, &after,
                           &data) == Success &&
        data) {
        title.assign(reinterpret_cast<const char*>(data), count);
        XFree(data);
    }
    return title;
}

bool XDesktop::clientsChanged(std::chrono::microseconds wait)
{
    // Blocks only when nothing is queued; select returns early once the server sends data.
    if (!XPending(x_->display)) {
        const int fd = ConnectionNumber(x_->display);
        fd_set readable;
        FD_ZERO(&readable);
        FD_SET(fd, &readable);
        timeval timeout{0, static_cast<suseconds_t>(wait.count())};
        select(fd + 1, &readable, nullptr, nullptr, &timeout);
    }
    bool changed = false;
    // Every queued event is consumed, so several client-list changes within one wait report a
    // single true.
    while (XPending(x_->display)) {
        XEvent event;
        XNextEvent(x_->display, &event);
        if (event.type == PropertyNotify && event.xproperty.atom == x_->clientList)
            changed = true;
    }
    return changed;
}

void XDesktop::click(WindowId window, int x, int y)
{
    int rootX = 0, rootY = 0;
    Window child;
    XTranslateCoordinates(x_->display, window, x_->root, x, y, &rootX, &rootY, &child);
    // XTest moves the pointer in root coordinates, hence the translation first; screen -1 means
    // the current screen.
    XTestFakeMotionEvent(x_->display, -1, rootX, rootY, CurrentTime);
    XTestFakeButtonEvent(x_->display, 1, True, CurrentTime);
    XTestFakeButtonEvent(x_->display, 1, False, CurrentTime);
    // Sends the fake events at once instead of leaving them in the output buffer.
    XFlush(x_->display);
}
