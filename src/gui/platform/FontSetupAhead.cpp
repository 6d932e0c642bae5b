#include "platform/FontSetupAhead.h"

#include <fontconfig/fontconfig.h>

// Fontconfig installs the configuration it loads atomically: should the
// library ask before this thread is done, one of the two loads is dropped.
FontSetupAhead::FontSetupAhead()
    : reader_([] { FcInit(); })
{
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
