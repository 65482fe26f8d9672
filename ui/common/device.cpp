// The desktop's answers to what a window asks of the device, and the one
// place that knows which device answers.
#include "device.h"

#include "wordfile.h"

#include <QClipboard>
#include <QtWidgets/qtwidgetsglobal.h>
#if QT_CONFIG(filedialog)
#include <QFileDialog>
#endif
#include <QFileInfo>
#include <QGuiApplication>
#include <QPointer>
#include <QTimer>

namespace {

Device *installed = nullptr;

} // namespace

Device &Device::current()
{
    static Device desktop;
    return installed ? *installed : desktop;
}

void Device::install(Device *device)
{
    installed = device;
}

void Device::copyText(QObject *context, const QString &text, std::function<void(bool)> then)
{
    QGuiApplication::clipboard()->setText(text);
    QTimer::singleShot(0, context, [then] { then(true); });
}

// A Qt without the file dialog (the web page's, which chooses and saves
// through the browser) has nothing to choose or save with here.
void Device::chooseFile(QObject *context, std::function<void(const ChosenFile &)> then)
{
#if QT_CONFIG(filedialog)
    QFileDialog::getOpenFileContent(
        QStringLiteral("Elenchi di parole (*.txt);;Tutti i file (*)"),
        [context = QPointer<QObject>(context), then](const QString &path, const QByteArray &bytes) {
            if (!context || path.isEmpty())
                return;
            ChosenFile file;
            file.name = QFileInfo(path).fileName();
            file.tooLarge = bytes.size() > WordFile::kMaxFileBytes;
            if (!file.tooLarge)
                file.bytes = bytes;
            then(file);
        });
#else
    Q_UNUSED(context);
    Q_UNUSED(then);
#endif
}

void Device::saveFile(const QByteArray &bytes, const QString &name)
{
#if QT_CONFIG(filedialog)
    QFileDialog::saveFileContent(bytes, name);
#else
    Q_UNUSED(bytes);
    Q_UNUSED(name);
#endif
}

void Device::announce(const QString &) {}

bool Device::hasGuide() const
{
    return false;
}

void Device::openGuide() {}
