#include <QTest>

class TestRichEdit : public QObject
{
    Q_OBJECT
};

QTEST_MAIN(TestRichEdit)
#include "tst_richedit.moc"
