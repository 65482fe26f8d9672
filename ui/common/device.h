#pragma once

// What a window asks of the device it runs on: the clipboard, a file of the
// device chosen or saved, the screen reader's voice, the teacher's guide.

#include <QByteArray>
#include <QString>

#include <functional>

class QObject;

/// The device's answers to the windows. The desktop's are Qt's own, which
/// this class gives; a web page installs answers of its own before the
/// first window opens, so no window knows where it runs.
class Device
{
public:
    /// A file that the player chose on the device.
    struct ChosenFile
    {
        QString name;            ///< its name, without a folder
        QByteArray bytes;        ///< what it holds, unless it is too large
        bool tooLarge = false;   ///< over the word file's size limit: not read
        bool unreadable = false; ///< the device could not read it
    };

    virtual ~Device() = default;

    /// The device the windows use: the one installed, else the desktop's.
    static Device &current();
    /// Makes \a device the one the windows use, for as long as it lives;
    /// null gives the desktop's back.
    static void install(Device *device);

    /// Copies \a text to the clipboard, then tells \a then whether the
    /// device let it, in a later turn of events, unless \a context has been
    /// deleted meanwhile. A page on plain HTTP may not write to the clipboard.
    virtual void copyText(QObject *context, const QString &text, std::function<void(bool copied)> then);

    /// Lets the player choose a file of the device and hands it to \a then
    /// unless \a context has been deleted meanwhile; nothing when the player
    /// chooses none.
    virtual void chooseFile(QObject *context, std::function<void(const ChosenFile &)> then);

    /// Saves \a bytes to the device as a file named \a name.
    virtual void saveFile(const QByteArray &bytes, const QString &name);

    /// Hands \a text to a screen reader that reads it at once; on the
    /// desktop the focused control carries the news instead.
    virtual void announce(const QString &text);

    /// Whether the device has the teacher's guide to open: a web page has it
    /// beside itself; the desktop's program comes with the player's manual
    /// alone, since the guide is about putting the page on a site.
    virtual bool hasGuide() const;

    /// Opens the teacher's guide in a new tab of the browser, the game left
    /// as it is; nothing where there is no guide.
    virtual void openGuide();
};
