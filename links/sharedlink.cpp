// The encoding of the links that carry a list or a friend's word.
#include "sharedlink.h"

#include <QByteArray>
#include <QStringDecoder>
#include <QtEndian>

#include <zlib.h>

#include <optional>

namespace {

using Status = SharedLink::Reading::Status;

constexpr int kLengthBytes = 2;
// The frame adds 2 + 4 bytes to the packed text: 100 packed bytes become 106, which take 142
// base64 characters.
constexpr int kCheckBytes = 4;
// Shared by writer and reader. Padding is left out, as isBase64Url() refuses "=", and read()
// encodes again with these options to compare, so changing them makes links already handed out
// fail.
constexpr auto kBase64 = QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals;

QByteArray prefix(SharedLink::Kind kind, int version)
{
    return (kind == SharedLink::Kind::List ? QByteArrayLiteral("p") : QByteArrayLiteral("s"))
           + QByteArray::number(version) + '.';
}

// The sum runs on from prefix to bytes as if they lay in one buffer. With the prefix in it, a link
// whose "p" was turned into "s" no longer matches.
quint32 check(const QByteArray &prefix, const QByteArray &bytes)
{
    uLong crc = crc32(0L, nullptr, 0);
    crc = crc32(crc, reinterpret_cast<const Bytef *>(prefix.constData()), uInt(prefix.size()));
    crc = crc32(crc, reinterpret_cast<const Bytef *>(bytes.constData()), uInt(bytes.size()));
    return quint32(crc);
}

// Raw deflate at zlib's highest level: no header of zlib's own, the link
// carries its own check.
QByteArray deflated(const QByteArray &text)
{
    z_stream stream{};
    // The negative window size selects raw deflate; inflated() has to pass the same one.
    if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 9, Z_DEFAULT_STRATEGY) != Z_OK)
        return {};
    QByteArray out(qsizetype(deflateBound(&stream, uLong(text.size()))), Qt::Uninitialized);
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(text.constData()));
    stream.avail_in = uInt(text.size());
    stream.next_out = reinterpret_cast<Bytef *>(out.data());
    stream.avail_out = uInt(out.size());
    const int result = deflate(&stream, Z_FINISH);
    out.truncate(qsizetype(stream.total_out));
    deflateEnd(&stream);
    // Empty stands for failure without ambiguity: even an empty text packs to a couple of bytes.
    return result == Z_STREAM_END ? out : QByteArray();
}

// The text unpacked, never past kMaxTextBytes: the output buffer is one
// byte larger, and a stream that fills it is refused.
std::optional<QByteArray> inflated(const QByteArray &packed, Status *fault)
{
    z_stream stream{};
    if (inflateInit2(&stream, -MAX_WBITS) != Z_OK) {
        *fault = Status::Changed;
        return std::nullopt;
    }
    QByteArray out(SharedLink::kMaxTextBytes + 1, Qt::Uninitialized);
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(packed.constData()));
    stream.avail_in = uInt(packed.size());
    stream.next_out = reinterpret_cast<Bytef *>(out.data());
    stream.avail_out = uInt(out.size());
    const int result = inflate(&stream, Z_FINISH);
    const qsizetype produced = qsizetype(stream.total_out);
    const bool allInputUsed = stream.avail_in == 0;
    inflateEnd(&stream);
    // Asked before the result: a text over 16384 bytes fills the buffer and may stop short of the
    // stream's end, which the next test would report as Changed.
    if (produced > SharedLink::kMaxTextBytes) {
        *fault = Status::TooMuchText;
        return std::nullopt;
    }
    if (result != Z_STREAM_END || !allInputUsed) {
        *fault = Status::Changed;
        return std::nullopt;
    }
    out.truncate(produced);
    return out;
}

// An empty text passes: "p1." goes on to the length test in read() and is found Cut there.
bool isBase64Url(QStringView text)
{
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        const bool ok = (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9')
                        || u == '-' || u == '_';
        if (!ok)
            return false;
    }
    return true;
}

SharedLink::Reading failed(Status status)
{
    SharedLink::Reading reading;
    reading.status = status;
    return reading;
}

} // namespace

QString SharedLink::fragment(Kind kind, const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    if (utf8.size() > kMaxTextBytes)
        return {};
    const QByteArray packed = deflated(utf8);
    // The length field has two bytes, so 0xFFFF is the most it can state.
    if (packed.isEmpty() || packed.size() > 0xFFFF)
        return {};
    const QByteArray head = prefix(kind, kVersion);
    QByteArray bytes(kLengthBytes, Qt::Uninitialized);
    qToBigEndian(quint16(packed.size()), bytes.data());
    bytes += packed;
    QByteArray crc(kCheckBytes, Qt::Uninitialized);
    // At this point bytes holds the length and the packed text, so the sum covers both; it has to
    // be taken before the sum itself is appended.
    qToBigEndian(check(head, bytes), crc.data());
    bytes += crc;
    return QString::fromLatin1(head + bytes.toBase64(kBase64));
}

QString SharedLink::link(const QString &pageAddress, Kind kind, const QString &text)
{
    const QString carried = fragment(kind, text);
    if (carried.isEmpty())
        return {};
    // Keeps what stands before the first "#", so a page opened from one link can make another
    // without carrying both.
    return pageAddress.section(QLatin1Char('#'), 0, 0) + QLatin1Char('#') + carried;
}

SharedLink::Reading SharedLink::read(QStringView fragment)
{
    if (fragment.startsWith(QLatin1Char('#')))
        fragment = fragment.sliced(1);
    // Ours: a kind's letter, then the version's digits. Anything else is a
    // fragment of another kind, an anchor in the page, and is no link.
    if (fragment.size() < 2 || (fragment[0] != QLatin1Char('p') && fragment[0] != QLatin1Char('s'))
        || !fragment[1].isDigit())
        return {};
    if (fragment.size() > kMaxFragmentLength)
        return failed(Status::TooLong);
    const Kind kind = fragment[0] == QLatin1Char('p') ? Kind::List : Kind::Word;
    const qsizetype dot = fragment.indexOf(QLatin1Char('.'));
    const QStringView version = fragment.sliced(1, (dot < 0 ? fragment.size() : dot) - 1);
    // Digits are tested before the dot: "p1" without a dot may have lost its end and is Cut, while
    // "p1x" is Changed.
    for (const QChar c : version) {
        if (!c.isDigit())
            return failed(Status::Changed);
    }
    if (dot < 0)
        return failed(Status::Cut);
    // Settled before the payload is looked at, as another version may lay it out differently.
    if (version != QString::number(kVersion))
        return failed(Status::OtherVersion);

    const QStringView payload = fragment.sliced(dot + 1);
    if (!isBase64Url(payload))
        return failed(Status::Changed);
    const QByteArray encoded = payload.toLatin1();
    const auto decoding = QByteArray::fromBase64Encoding(encoded, kBase64 | QByteArray::AbortOnBase64DecodingErrors);
    // Whole bytes never encode to one character more than a multiple of 4, so such a length points
    // to a missing end.
    if (!decoding)
        return failed(payload.size() % 4 == 1 ? Status::Cut : Status::Changed);
    const QByteArray bytes = decoding.decoded;
    if (bytes.size() < kLengthBytes)
        return failed(Status::Cut);
    const qsizetype packedSize = qFromBigEndian<quint16>(bytes.constData());
    const qsizetype whole = kLengthBytes + packedSize + kCheckBytes;
    // With a stated length of 100, whole is 106: fewer bytes mean a lost end, more mean that
    // something was added.
    if (bytes.size() < whole)
        return failed(Status::Cut);
    if (bytes.size() > whole)
        return failed(Status::Changed);
    // Base64 leaves spare bits in its last character: a link written
    // otherwise than the game writes it has been changed, even where its
    // bytes are the same.
    if (bytes.toBase64(kBase64) != encoded)
        return failed(Status::Changed);
    const QByteArray checked = bytes.first(kLengthBytes + packedSize);
    if (qFromBigEndian<quint32>(bytes.constData() + kLengthBytes + packedSize)
        != check(prefix(kind, kVersion), checked))
        return failed(Status::Changed);

    Status fault = Status::Changed;
    // Unpacked only after the sum has matched; inflated() sets fault whenever it returns nothing.
    const std::optional<QByteArray> text = inflated(checked.sliced(kLengthBytes), &fault);
    if (!text)
        return failed(fault);
    // Stateless makes an unfinished sequence at the end an error instead of keeping it for a next
    // call.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // Assigning to a QString is what runs the decoder, so hasError() has to come after it.
    QString decoded = utf8.decode(*text);
    if (utf8.hasError())
        return failed(Status::Changed);
    Reading reading;
    reading.status = Status::Ok;
    reading.kind = kind;
    reading.text = std::move(decoded);
    return reading;
}
