#include <QTest>

// Placeholder until the real tests land.
class TestArtwork final : public QObject
{
    Q_OBJECT
private slots:
    void placeholder() {}
};

QTEST_GUILESS_MAIN(TestArtwork)
#include "tst_artwork.moc"
