// The player's own word file on the desktop, started from the example.

#pragma once

#include <QString>

/// The player's own word file: where it belongs, and how it is started from
/// the example and handed to the desktop's text editor. This is the only
/// file the program ever writes, only when the player asks, and never over
/// a file that is there already.
class OwnWordFile final
{
public:
    /// What became of a request to write one's own words.
    enum class Status {
        Opened,          ///< the file is there and the editor was asked to open it
        EditorNotOpened, ///< the file is there, but no editor could be started
        ExampleMissing,    ///< no file yet, and no example to start it from
        ExampleUnreadable, ///< no file yet, and the example cannot be read
        NoRoom,            ///< no file yet: the disk, or the player's share of it, is full
        FolderNotWritable, ///< no file yet: a folder on its path refuses writing
        FolderNotMade,     ///< no file yet: its folder cannot be made
        NotCreated,        ///< no file yet, for another fault of the system
    };
    struct Outcome
    {
        Status status = Status::NotCreated;
        QString path;       ///< the player's file
        QString where;      ///< the folder, or the example, that a failure concerns
        QString systemText; ///< the system's own words for a failure
    };

    /// \a playerFolder is where the player's file belongs; \a exampleFolder
    /// holds the installed example.
    OwnWordFile(QString playerFolder, QString exampleFolder);

    /// The folders of the user running the program and of its installed example.
    static OwnWordFile forThisUser();

    /// The player's file: one already in the player's folder, in any letter
    /// case, otherwise Parole.txt there.
    QString path() const;

    /// Whether \a wordFilePath is the installed example.
    bool isExample(const QString &wordFilePath) const;

    /// Creates the player's folder and, unless it holds a word file already,
    /// a copy of the example there, whole or not at all; then asks the
    /// desktop to open the file in its text editor.
    Outcome createAndOpen() const;

    /// The caption of the button that calls createAndOpen().
    static QString writeButtonText();
    /// The message shown over the example words, naming the player's file.
    QString exampleMessage() const;
    /// The message shown over the example words in a web page, where the
    /// player writes their list in a window of the game and the site's own
    /// list is Parole.txt in \a siteFolder, an address that ends in "/".
    static QString siteExampleMessage(const QString &siteFolder);
    /// What the player is told when \a outcome is not Opened.
    static QString failureMessage(const Outcome &outcome);

private:
    QString playerFolder_;
    QString exampleFolder_;
};
