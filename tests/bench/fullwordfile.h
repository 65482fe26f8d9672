#pragma once

#include "wordlist.h"

#include <QByteArray>

/// A word file as full as the game takes: 2500 words of 5 to 12 capitals,
/// CRLF after each, as an editor would save them.
inline QByteArray fullWordFile()
{
    QByteArray bytes;
    for (int i = 0; i < WordList::kCapacity; ++i) {
        QByteArray word;
        for (int n = i, letters = 5 + i % 8; letters > 0; --letters, n /= 7)
            word.append(char('A' + (n * 11 + letters) % 26));
        bytes.append(word).append("\r\n");
    }
    return bytes;
}
