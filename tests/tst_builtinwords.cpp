#include <QTest>

// Placeholder until the real tests land.
class TestBuiltinwords final : public QObject
{
    Q_OBJECT
private slots:
    void placeholder() {}
};

QTEST_GUILESS_MAIN(TestBuiltinwords)
#include "tst_builtinwords.moc"
