// The command line: what the program is asked to do, its help and its version.

#pragma once

#include <QString>
#include <QStringList>

/// What the program is asked to do by its command line. The texts are in
/// Italian, like everything the player sees.
///
/// Qt's own options (-platform, -style, -reverse, -session and the others
/// QApplication reads) pass unread: QApplication takes them out itself.
/// Parsing needs no application object, so that the help and the version
/// work where there is no display.
class CommandLine final
{
public:
    enum class Action {
        Play,         ///< open the start window
        Help,         ///< print helpText() and end
        Version,      ///< print versionText() and end
        EditOwnWords, ///< create the player's word file if missing, open it, end
        Error,        ///< print error and helpText() to standard error, end with status 2
    };

    /// Reads \a arguments, the program's name first.
    static CommandLine parse(const QStringList &arguments);

    static QString helpText();
    static QString versionText();
    /// The program's version, from its build.
    static QString version();

    Action action() const { return action_; }
    /// The file given with --parole, as an absolute path; empty otherwise.
    QString wordFile() const { return wordFile_; }
    /// Why the command line was refused, for Action::Error.
    QString error() const { return error_; }

private:
    Action action_ = Action::Play;
    QString wordFile_;
    QString error_;
};
