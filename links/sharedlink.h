// The encoding of the links that carry a list or a friend's word.

#pragma once

#include <QString>
#include <QStringView>

/// A list of words, or one word to guess, carried in the fragment of the
/// page's own address (after "#"), which the browser never sends to any
/// server. The text is compressed, so that whoever sees the link does not
/// read the words at a glance; it is no secret from anyone who decodes it.
///
/// A fragment is "p1." (a list) or "s1." (a friend's word), the kind and
/// the version, then base64url of: the length of the compressed text (two
/// bytes, big-endian), the text compressed with raw deflate, and a CRC-32
/// (four bytes, big-endian) of everything before it, the kind and version
/// included. So a link cut short is told apart from one whose characters
/// were changed, and both from a good one.
namespace SharedLink {

enum class Kind {
    List, ///< the words of the word-file game, one per line
    Word, ///< the companion's word
};

inline constexpr int kVersion = 1;
/// The longest link the game makes, address included: longer ones are cut
/// by chat programs and refused by some browsers and servers.
inline constexpr qsizetype kMaxLinkLength = 2000;
/// The most text a link may unpack to; a link never makes the page unpack
/// more.
inline constexpr qsizetype kMaxTextBytes = 16 * 1024;
/// The longest fragment read: longer than any that the game makes.
inline constexpr qsizetype kMaxFragmentLength = 4 * 1024;

/// The fragment, without its "#", that carries \a text; empty when the
/// text is over kMaxTextBytes in UTF-8.
QString fragment(Kind kind, const QString &text);

/// \a pageAddress without its own fragment, then "#" and the fragment.
QString link(const QString &pageAddress, Kind kind, const QString &text);

/// What a fragment holds.
struct Reading
{
    enum class Status {
        NotALink,     ///< no fragment of the game's: a page opened as usual
        Ok,           ///< kind and text as the link's maker wrote them
        Cut,          ///< shorter than it says it is: cut short on the way
        Changed,      ///< characters changed, added or not base64url
        OtherVersion, ///< a version this program does not read
        TooLong,      ///< longer than kMaxFragmentLength
        TooMuchText,  ///< unpacks past kMaxTextBytes
    };
    Status status = Status::NotALink;
    Kind kind = Kind::List;
    QString text;
};

/// Reads \a fragment, with or without its "#".
Reading read(QStringView fragment);

} // namespace SharedLink
