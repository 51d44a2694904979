// A TAB or a line break never reaches a cell or a competitor field: pasted from a spreadsheet
// range it would shift the row's cells in the text file.
#include "OneLineText.h"
#include "SortGridModel.h"

#include <QLineEdit>
#include <QtTest>

using namespace kelvaro;

class TestOneLineText : public QObject {
    Q_OBJECT
private slots:
    void pastedIntoAField_data();
    void pastedIntoAField();
    void editedIntoACell_data() { pastedIntoAField_data(); }
    void editedIntoACell();
};

void TestOneLineText::pastedIntoAField_data()
{
    QTest::addColumn<QString>("arriving");
    QTest::addColumn<QString>("kept");
    QTest::newRow("plain") << "Blau-Weiß Essen"
                           << "Blau-Weiß Essen";
    QTest::newRow("spreadsheet range") << "7\tLöwenherz\tEssen"
                                       << "7 Löwenherz Essen";
    QTest::newRow("two rows") << "Anna\r\nBerta\n"
                              << "Anna  Berta ";
    QTest::newRow("unicode line break") << QString::fromUtf16(u"A\u2028B") << "A B";
}

void TestOneLineText::pastedIntoAField()
{
    QFETCH(QString, arriving);
    QFETCH(QString, kept);
    QLineEdit field(QStringLiteral("Team "));
    keepOnOneLine(&field);
    field.setCursorPosition(5);
    field.insert(arriving); // what a paste or a drop does
    QCOMPARE(field.text(), QStringLiteral("Team ") + kept);
    QCOMPARE(field.cursorPosition(), 5 + kept.size());
}

void TestOneLineText::editedIntoACell()
{
    QFETCH(QString, arriving);
    QFETCH(QString, kept);
    SortGridModel model(3);
    model.insertRows(0, 2);
    QVERIFY(model.setData(model.index(1, 1), arriving, Qt::EditRole));
    QCOMPARE(model.data(model.index(1, 1), Qt::DisplayRole).toString(), kept);
}

QTEST_MAIN(TestOneLineText)
#include "TestOneLineText.moc"
