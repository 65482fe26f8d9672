#pragma once

#include <QObject>
#include <QPointer>
#include <QStringList>

#include <memory>

class GameWindow;
class Inizio;
class Inser;
class QWidget;

/// Opens and closes the five windows, one instance of each and one open at a
/// time, and tells when the player has ended the program with a close box.
class Navigator final : public QObject
{
    Q_OBJECT

public:
    /// \a wordFileFolders are searched for the word file, in order.
    explicit Navigator(QStringList wordFileFolders, QObject *parent = nullptr);
    ~Navigator() override;

    /// Program start: opens the start window and nothing else.
    void start();

    /// The window open now, or null between the two steps of a transition.
    QWidget *openWindow() const;

signals:
    /// A close box closed the only open window.
    void programEnded();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void openInizio();
    void openForm1();
    void openForm2();
    void openInser();
    void openForm3(const QString &word);
    void leaveGameForMenu(GameWindow *window);
    void leaveForm3ForNextWord();
    void connectGameWindow(GameWindow *window);
    void showWindow(QWidget *window);
    void closeWindow(QWidget *window);

    QStringList wordFileFolders_;
    QPointer<Inizio> inizio_;
    QPointer<Inser> inser_;
    QPointer<GameWindow> form1_;
    QPointer<GameWindow> form2_;
    QPointer<GameWindow> form3_;
    bool navigating_ = false;
};
