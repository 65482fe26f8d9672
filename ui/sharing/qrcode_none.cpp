// No QR codes: the desktop program never shares a link.

#include "qrcode.h"

bool QrCode::available()
{
    return false;
}

QImage QrCode::of(const QByteArray &)
{
    return {};
}
