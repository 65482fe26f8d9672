// Timings of the two word sources a game window fills its list from. Not a
// test: run it by hand on an optimised build without sanitizers.
#include "builtinwords.h"
#include "fullwordfile.h"
#include "wordfile.h"
#include "wordlist.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

class BenchWords final : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void builtinTableIntoWordList();
    void wordFileOf2500Words();

private:
    QTemporaryDir dir_;
    QString path_;
};

void BenchWords::initTestCase()
{
    QVERIFY(dir_.isValid());
    path_ = dir_.filePath(QString::fromLatin1(WordFile::kFileName));
    const QByteArray bytes = fullWordFile();
    QFile file(path_);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

void BenchWords::builtinTableIntoWordList()
{
    auto words = std::make_unique<WordList>();
    QBENCHMARK {
        BuiltinWords::loadInto(*words);
    }
    QCOMPARE(words->wordCount(), BuiltinWords::kWordCount);
}

void BenchWords::wordFileOf2500Words()
{
    auto words = std::make_unique<WordList>();
    QBENCHMARK {
        const WordFileResult result = WordFile::load(path_);
        WordFile::fillWordList(result, *words);
    }
    QCOMPARE(words->wordCount(), WordList::kCapacity);
}

QTEST_GUILESS_MAIN(BenchWords)
#include "bench_words.moc"
