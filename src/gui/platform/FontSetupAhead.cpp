#include "platform/FontSetupAhead.h"

#include <fontconfig/fontconfig.h>

#include <system_error>

// Fontconfig installs the configuration it loads atomically: should the
// library ask before this thread is done, one of the two loads is dropped.
FontSetupAhead::FontSetupAhead()
{
    try {
        reader_ = std::thread([] { FcInit(); });
    } catch (const std::system_error&) {
        // No thread to be had: the windowing library reads it when it needs it.
    }
}

FontSetupAhead::~FontSetupAhead()
{
    wait();
}

void FontSetupAhead::wait()
{
    if (reader_.joinable())
        reader_.join();
}
