// The seam for QR codes: libqrencode in the page, none on the desktop.

#pragma once

#include <QByteArray>
#include <QImage>

/// A link drawn as a QR code, for a phone's camera to read off a screen,
/// a whiteboard or a printed page.
namespace QrCode {

/// The largest QR code drawn: version 20, 97 modules a side, which holds
/// 666 bytes at error-correction level M and is still read off a screen.
inline constexpr int kMaxVersion = 20;
/// The bytes that such a code holds at level M.
inline constexpr int kMaxBytes = 666;
/// The blank border around the code, in modules, as the standard asks.
inline constexpr int kQuietZone = 4;

/// Whether this build can draw QR codes: the web page's can, the desktop's,
/// which never shares a link, cannot.
bool available();

/// \a text as a QR code at level M, one pixel per module, black on white,
/// quiet zone included; a null image when it needs a code over kMaxVersion
/// or the build draws none.
QImage of(const QByteArray &text);

} // namespace QrCode
