#pragma once

// A device that has the teacher's guide, as the web page has, for the tests
// of "Condividi le parole" on the desktop, which has none. Header only.

#include "device.h"

/// Installed as the windows' device for as long as it lives; counts the
/// guides opened instead of opening a browser's tab.
class DeviceWithGuide final : public Device
{
public:
    DeviceWithGuide() { Device::install(this); }
    ~DeviceWithGuide() override { Device::install(nullptr); }
    DeviceWithGuide(const DeviceWithGuide &) = delete;
    DeviceWithGuide &operator=(const DeviceWithGuide &) = delete;

    bool hasGuide() const override { return true; }
    void openGuide() override { ++guidesOpened; }

    int guidesOpened = 0;
};
