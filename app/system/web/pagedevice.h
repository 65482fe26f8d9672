// The page's answers to what a window asks of the device.

#pragma once

#include "device.h"

/// In a web page the clipboard, the device's files, the screen reader and
/// the tabs the teacher's guide opens in are the browser's: each call goes
/// to the page's script. Installed by Browser::prepare() before the first
/// window opens.
class PageDevice final : public Device
{
public:
    void copyText(QObject *context, const QString &text, std::function<void(bool copied)> then) override;
    void chooseFile(QObject *context, std::function<void(const ChosenFile &)> then) override;
    void saveFile(const QByteArray &bytes, const QString &name) override;
    void announce(const QString &text) override;
    bool hasGuide() const override;
    void openGuide() override;
};
