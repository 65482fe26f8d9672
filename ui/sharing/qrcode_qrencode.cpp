// QR codes drawn by libqrencode.

#include "qrcode.h"

#include <qrencode.h>

#include <memory>

bool QrCode::available()
{
    return true;
}

QImage QrCode::of(const QByteArray &text)
{
    // Version 0 lets the library pick the smallest version that holds the bytes. It returns null
    // on failure, which the test below turns into a null image; the unique_ptr frees the code on
    // each way out.
    const std::unique_ptr<QRcode, decltype(&QRcode_free)> code(
        QRcode_encodeData(int(text.size()), reinterpret_cast<const unsigned char *>(text.constData()), 0,
                          QR_ECLEVEL_M),
        &QRcode_free);
    if (!code || code->version > kMaxVersion)
        return {};
    const int side = code->width + 2 * kQuietZone;
    QImage image(side, side, QImage::Format_Mono);
    image.setColor(0, qRgb(255, 255, 255));
    image.setColor(1, qRgb(0, 0, 0));
    // Index 0 is white, so this also paints the quiet zone, which the loop never touches.
    image.fill(0);
    for (int y = 0; y < code->width; ++y) {
        for (int x = 0; x < code->width; ++x) {
            // The lowest bit of each module's byte is its colour.
            if (code->data[y * code->width + x] & 1)
                image.setPixel(x + kQuietZone, y + kQuietZone, 1);
        }
    }
    return image;
}
