/*
 * Checks both directions of a shared link: text packed into a fragment and read back, damaged
 * fragments refused with a fitting status, and the outcome turned into what the game will play. A
 * test whose name has a twin ending in _data takes its rows from that twin, which Qt Test runs
 * first. Damaged fragments mostly start from a good one made by SharedLink::fragment; where the
 * check must be right and the contents wrong, handMadeFragment and rawDeflate build them with
 * zlib. The tests share no state and can run in any order.
 */
#include "openedlink.h"
#include "sharedlink.h"

#include <QtEndian>
#include <QtTest>

#include <zlib.h>

using SharedLink::Kind;
using Status = SharedLink::Reading::Status;

// Columns of the data tables hold these enums, and Qt Test stores each cell by its meta type. The
// macro specialises a template of Qt's, so it has to stay outside any namespace.
Q_DECLARE_METATYPE(SharedLink::Kind)
Q_DECLARE_METATYPE(SharedLink::Reading::Status)

namespace {

// The 64 characters of base64url, with - and _ where plain base64 has + and /. A replacement taken
// from here still decodes, so the change has to be noticed by other means than the alphabet.
const QString kBase64Url = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_");

QString classList()
{
    // Thirty lines of eight letters, PAROLAAX, PAROLABX and so on. The letter wraps round after Z,
    // so the last four lines repeat the first four.
    QStringList words;
    for (int i = 0; i < 30; ++i)
        words << QStringLiteral("PAROLA%1").arg(QChar(u'A' + i % 26)) + QStringLiteral("X");
    return words.join(QLatin1Char('\n'));
}

// A fragment written as the game writes one, around deflated bytes that the
// test chooses: what a hostile link's maker could write.
QString handMadeFragment(const QByteArray &packed, const QByteArray &prefix = QByteArrayLiteral("p1."))
{
    QByteArray bytes(2, Qt::Uninitialized);
    // The length of the packed bytes comes first, big-endian in two bytes, so packed can be 65535
    // bytes at most before the cast wraps round.
    qToBigEndian(quint16(packed.size()), bytes.data());
    bytes += packed;
    // A null buffer gives crc32 its starting value. The check then runs over the prefix, the
    // length and the packed bytes as if they were joined, which ties the kind and the version to
    // the contents.
    uLong crc = crc32(0L, nullptr, 0);
    crc = crc32(crc, reinterpret_cast<const Bytef *>(prefix.constData()), uInt(prefix.size()));
    crc = crc32(crc, reinterpret_cast<const Bytef *>(bytes.constData()), uInt(bytes.size()));
    QByteArray check(4, Qt::Uninitialized);
    qToBigEndian(quint32(crc), check.data());
    bytes += check;
    // Only the bytes after the prefix are encoded. Four packed bytes make 2 + 4 + 4 = 10 bytes,
    // which is 14 characters once the padding is left off.
    return QString::fromLatin1(prefix + bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

QByteArray rawDeflate(const QByteArray &text)
{
    z_stream stream{};
    // Negative window bits make zlib write a bare deflate stream, with neither its header nor its
    // own checksum.
    deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 9, Z_DEFAULT_STRATEGY);
    // deflateBound gives the most room the output can take, so one call with Z_FINISH ends the
    // stream and no loop is needed.
    QByteArray out(qsizetype(deflateBound(&stream, uLong(text.size()))), Qt::Uninitialized);
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(text.constData()));
    stream.avail_in = uInt(text.size());
    stream.next_out = reinterpret_cast<Bytef *>(out.data());
    stream.avail_out = uInt(out.size());
    deflate(&stream, Z_FINISH);
    // The unused rest of the buffer must go, or it would count as bytes after the stream, which is
    // a fault of its own in the tests below.
    out.truncate(qsizetype(stream.total_out));
    deflateEnd(&stream);
    return out;
}

} // namespace

class TestSharedLink final : public QObject
{
    Q_OBJECT

private slots:
    void roundTripGivesTheTextBack_data();
    void roundTripGivesTheTextBack();
    void linkHidesItsWordsAndKeepsThePageAddress();
    void everyChangedCharacterIsNoticed();
    void everyCutIsNoticedAsCut();
    void faultyFragmentsAreToldApart_data();
    void faultyFragmentsAreToldApart();
    void unpackingStopsAtTheLimit();
    void openedLinkBringsWhatTheGamePlays_data();
    void openedLinkBringsWhatTheGamePlays();
};

void TestSharedLink::roundTripGivesTheTextBack_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QString>("text");
    QTest::newRow("a class list") << Kind::List << classList();
    QTest::newRow("one word") << Kind::Word << QStringLiteral("BICICLETTA");
    // Empty text must still make a fragment, because an empty fragment is the answer to text over
    // the limit.
    QTest::newRow("empty list") << Kind::List << QString();
    QTest::newRow("accents and a character beyond the BMP")
        << Kind::List << QStringLiteral("CITTÀ\nPERCHÉ\n\U0001F600");
    // An A is one byte in UTF-8, so this text has exactly kMaxTextBytes bytes. One more is
    // refused, as linkHidesItsWordsAndKeepsThePageAddress checks.
    QTest::newRow("at the unpacking limit") << Kind::List << QString(SharedLink::kMaxTextBytes, QLatin1Char('A'));
}

void TestSharedLink::roundTripGivesTheTextBack()
{
    QFETCH(Kind, kind);
    QFETCH(QString, text);
    const QString fragment = SharedLink::fragment(kind, text);
    QVERIFY(!fragment.isEmpty());
    // Read here with the # in front and in other tests without it: both forms have to work.
    const SharedLink::Reading reading = SharedLink::read(QLatin1Char('#') + fragment);
    QCOMPARE(reading.status, Status::Ok);
    QCOMPARE(reading.kind, kind);
    QCOMPARE(reading.text, text);
}

void TestSharedLink::linkHidesItsWordsAndKeepsThePageAddress()
{
    // The address already carries a fragment, which the new one must replace. Two # signs in the
    // result would mean it was appended.
    const QString link = SharedLink::link(QStringLiteral("https://scuola.example/gioco/index.html#p1.old"),
                                          Kind::List, QStringLiteral("BICICLETTA\nQUADERNO"));
    QVERIFY(link.startsWith(QStringLiteral("https://scuola.example/gioco/index.html#p1.")));
    QCOMPARE(link.count(QLatin1Char('#')), 1);
    QVERIFY(!link.contains(QStringLiteral("BICICLETTA"), Qt::CaseInsensitive));
    QVERIFY(!link.contains(QStringLiteral("QUADERNO"), Qt::CaseInsensitive));
    QVERIFY(SharedLink::fragment(Kind::List, QString(SharedLink::kMaxTextBytes + 1, QLatin1Char('A'))).isEmpty());
}

void TestSharedLink::everyChangedCharacterIsNoticed()
{
    // Each position is tried with each other character. Where the byte count is no multiple of
    // three, the last character has spare bits that change no byte, and a change in those alone
    // must be noticed too.
    const QString good = SharedLink::fragment(Kind::List, classList());
    for (qsizetype at = 0; at < good.size(); ++at) {
        for (const QChar other : kBase64Url + QStringLiteral(".ps12")) {
            if (other == good[at])
                continue;
            QString changed = good;
            changed[at] = other;
            const SharedLink::Reading reading = SharedLink::read(changed);
            // The kind's letter and the version are covered by the check too.
            QVERIFY2(reading.status != Status::Ok, qPrintable(QStringLiteral("position %1 made %2").arg(at).arg(other)));
        }
    }
}

void TestSharedLink::everyCutIsNoticedAsCut()
{
    const QString good = SharedLink::fragment(Kind::Word, QStringLiteral("BICICLETTA"));
    QCOMPARE(SharedLink::read(good).status, Status::Ok);
    // "s" alone could be any fragment; from "s1" on, it is a cut link.
    for (qsizetype length = 2; length < good.size(); ++length)
        QVERIFY2(SharedLink::read(good.first(length)).status == Status::Cut, qPrintable(good.first(length)));
    // Ten characters are about seven bytes, so this cut goes past the four bytes of the check and
    // into the packed text.
    const QString list = SharedLink::fragment(Kind::List, classList());
    QCOMPARE(SharedLink::read(list.chopped(10)).status, Status::Cut);
}

void TestSharedLink::faultyFragmentsAreToldApart_data()
{
    const QString good = SharedLink::fragment(Kind::List, QStringLiteral("CANE\nGATTO"));
    QTest::addColumn<QString>("fragment");
    QTest::addColumn<Status>("status");
    QTest::newRow("no fragment") << QString() << Status::NotALink;
    QTest::newRow("an anchor of the page") << QStringLiteral("#regole") << Status::NotALink;
    // The old check no longer fits the new prefix either, so the version has to be judged before
    // the check.
    QTest::newRow("another version") << QStringLiteral("p2.") + good.mid(3) << Status::OtherVersion;
    QTest::newRow("a character added") << good + QLatin1Char('A') << Status::Changed;
    QTest::newRow("a character outside base64url") << good.chopped(1) + QLatin1Char('+') << Status::Changed;
    QTest::newRow("percent-encoded") << good.left(8) + QStringLiteral("%20") + good.mid(8) << Status::Changed;
    QTest::newRow("longer than any link the game makes")
        << QStringLiteral("p1.") + QString(SharedLink::kMaxFragmentLength, QLatin1Char('A')) << Status::TooLong;
    // From here on the length and the check are right, so the fault shows only on unpacking. These
    // bytes open with a block type that deflate reserves.
    QTest::newRow("a stream that is no deflate") << handMadeFragment(QByteArrayLiteral("\xff\xff\xff\xff"))
                                                 << Status::Changed;
    QTest::newRow("bytes after the stream")
        << handMadeFragment(rawDeflate("CANE") + QByteArrayLiteral("junk")) << Status::Changed;
    QTest::newRow("no UTF-8") << handMadeFragment(rawDeflate("\xff\xfe")) << Status::Changed;
}

void TestSharedLink::faultyFragmentsAreToldApart()
{
    QFETCH(QString, fragment);
    QFETCH(Status, status);
    QCOMPARE(SharedLink::read(fragment).status, status);
}

void TestSharedLink::unpackingStopsAtTheLimit()
{
    // A link of a few thousand characters that would unpack to 2 MB.
    const QString bomb = handMadeFragment(rawDeflate(QByteArray(2 * 1024 * 1024, 'A')));
    // Keeps the case honest: a fragment over the length limit would be refused as TooLong before
    // any unpacking.
    QVERIFY(bomb.size() < SharedLink::kMaxFragmentLength);
    QCOMPARE(SharedLink::read(bomb).status, Status::TooMuchText);
    QCOMPARE(SharedLink::read(handMadeFragment(rawDeflate(QByteArray(SharedLink::kMaxTextBytes + 1, 'A')))).status,
             Status::TooMuchText);
}

void TestSharedLink::openedLinkBringsWhatTheGamePlays_data()
{
    QTest::addColumn<QString>("fragment");
    QTest::addColumn<OpenedLink::Brings>("brings");
    QTest::addColumn<QStringList>("words");
    QTest::addColumn<QString>("message");
    QTest::newRow("a list") << SharedLink::fragment(Kind::List, QStringLiteral("CANE\nGATTO\nTOPO"))
                            << OpenedLink::Brings::List << QStringList{"CANE", "GATTO", "TOPO"}
                            << QStringLiteral("Questo link porta una lista di 3 parole.");
    // X is too short and GAT TO has a blank inside. The message counts the usable words only,
    // hence the singular.
    QTest::newRow("a list with items that are no words")
        << SharedLink::fragment(Kind::List, QStringLiteral("CANE\nX\nGAT TO")) << OpenedLink::Brings::List
        << QStringList{"CANE"} << QStringLiteral("Questo link porta una lista di 1 parola.");
    QTest::newRow("a friend's word, in capitals")
        << SharedLink::fragment(Kind::Word, QStringLiteral(" bicicletta ")) << OpenedLink::Brings::Word
        << QStringList{"bicicletta"} << QString();
    // The fragment itself reads well, as the round trip shows. It is a fault here because it
    // leaves nothing to play.
    QTest::newRow("an empty list") << SharedLink::fragment(Kind::List, QString()) << OpenedLink::Brings::Fault
                                   << QStringList() << QStringLiteral("Il link non porta nessuna parola da giocare.");
    QTest::newRow("a word of one letter") << SharedLink::fragment(Kind::Word, QStringLiteral("A"))
                                          << OpenedLink::Brings::Fault << QStringList()
                                          << QStringLiteral("Scrivi una parola di almeno due lettere.");
    QTest::newRow("cut short") << SharedLink::fragment(Kind::List, classList()).chopped(10)
                               << OpenedLink::Brings::Fault << QStringList()
                               << QStringLiteral("Il link è incompleto");
    QTest::newRow("nothing") << QString() << OpenedLink::Brings::Nothing << QStringList() << QString();
}

void TestSharedLink::openedLinkBringsWhatTheGamePlays()
{
    QFETCH(QString, fragment);
    QFETCH(OpenedLink::Brings, brings);
    QFETCH(QStringList, words);
    QFETCH(QString, message);
    const OpenedLink opened = OpenedLink::read(fragment);
    QCOMPARE(opened.brings, brings);
    // Only the field that belongs to the kind of link is compared. words.first() needs a row with
    // a word, which each Word row has.
    if (brings == OpenedLink::Brings::List)
        QCOMPARE(opened.list.words, words);
    if (brings == OpenedLink::Brings::Word)
        QCOMPARE(opened.word, words.first());
    QVERIFY2(opened.message.contains(message), qPrintable(opened.message));
    if (brings == OpenedLink::Brings::Fault)
        QVERIFY(opened.message.contains(QStringLiteral("il gioco va avanti come sempre")));
}

// No window is opened, so a QCoreApplication is enough.
QTEST_GUILESS_MAIN(TestSharedLink)
#include "tst_sharedlink.moc"
