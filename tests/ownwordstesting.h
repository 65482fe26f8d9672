// What the tests of the player's own word file share: a scratch tree of the
// program's folders with the example in it, a stand-in for the desktop's
// text editor, and the navigation started on those folders.

#pragma once

#include "gamewindow.h"
#include "navigator.h"
#include "ownwordfile.h"
#include "windowtesting.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <chrono>
#include <memory>

namespace OwnWordsTesting {

using namespace std::chrono_literals;
using namespace WindowTesting;

inline const QByteArray kExampleWords = "ESEMPIO\r\n";

inline bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

inline QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline void click(QWidget *target)
{
    QVERIFY(target);
    QTest::mouseClick(target, Qt::LeftButton);
    // Closed windows go away for real, as they would in the running program.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

inline QString playedWord()
{
    auto *form2 = qobject_cast<GameWindow *>(window(QStringLiteral("Form2")));
    return form2 ? form2->game().secretWord() : QString();
}

/// Stands in for the desktop's text editor: records every file it is asked to open.
class EditorStandIn final : public QObject
{
    Q_OBJECT

public:
    QList<QUrl> opened;

public slots:
    void openUrl(const QUrl &url) { opened << url; }
};

/// The program's folders in a scratch tree (current, program and example;
/// the player's folder does not exist until the player's file is written),
/// the editor's stand-in, and the navigation once started.
class OwnWordsFixture
{
public:
    void start()
    {
        GameWindow::setLockUnit(20ms);
        root_ = std::make_unique<QTemporaryDir>();
        QVERIFY(root_->isValid());
        QDir dir(root_->path());
        QVERIFY(dir.mkdir("current") && dir.mkdir("program") && dir.mkdir("example"));
        QVERIFY(writeFile(folder("example/Parole.txt"), kExampleWords));
        editor.opened.clear();
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &editor, "openUrl");
    }

    void finish()
    {
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
        navigator_.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(openWindows().isEmpty());
        root_.reset();
    }

    /// The navigation on the scratch folders, in the program's search order,
    /// playing \a namedFile when one is given.
    void startNavigator(const QString &namedFile = QString())
    {
        navigator_ = std::make_unique<Navigator>(
            QStringList{folder("current"), folder("player"), folder("program"), folder("example")});
        navigator_->setOwnWordFile(OwnWordFile(folder("player"), folder("example")));
        if (!namedFile.isEmpty())
            navigator_->setWordFile(namedFile);
        navigator_->start();
    }

    Navigator &navigator() { return *navigator_; }
    QString root() const { return root_->path(); }
    QString folder(const QString &name) const { return QDir(root_->path()).filePath(name); }
    QString playerFile() const { return folder(QStringLiteral("player/Parole.txt")); }

    EditorStandIn editor;

private:
    std::unique_ptr<QTemporaryDir> root_;
    std::unique_ptr<Navigator> navigator_;
};

} // namespace OwnWordsTesting
