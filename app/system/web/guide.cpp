// The teacher's guide, a page of its own beside the game's (dist/web/).

#include "pagedevice.h"

// guide.js
extern "C" {
void ombrastro_openGuide();
}

bool PageDevice::hasGuide() const
{
    return true;
}

void PageDevice::openGuide()
{
    ombrastro_openGuide();
}
