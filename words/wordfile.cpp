#include "wordfile.h"

#include "wordlist.h"

// Placeholder until the reader lands.
WordFileResult WordFile::parse(const QByteArray &) { return {}; }
QString WordFile::find(const QStringList &) { return {}; }
QStringList WordFile::defaultFolders() { return {}; }
WordFileResult WordFile::load(const QString &) { return {}; }
WordFileResult WordFile::findAndLoad(const QStringList &) { return {}; }
void WordFile::fillWordList(const WordFileResult &, WordList &) {}
