#include <QTest>

// Placeholder until the real tests land.
class TestWordfile final : public QObject
{
    Q_OBJECT
private slots:
    void placeholder() {}
};

QTEST_GUILESS_MAIN(TestWordfile)
#include "tst_wordfile.moc"
