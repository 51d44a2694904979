// The window's keyboard focus order: the competitor panel, the clock side, the title bar, then the
// results area.
#include "../MainWindowFixture.h"

#include "SortGrid.h"

#include <QComboBox>
#include <QLineEdit>

using namespace kelvaro;

class TestFocusChain : public QObject {
    Q_OBJECT
private slots:
    void order()
    {
        MainWindowFixture f;
        f.open();
        const MainControls& ui = f.window->controls();
        // Tab from the start number on, as the operator presses it, once round.
        QStringList visited;
        QWidget* start = ui.cbStartN;
        start->setFocus();
        for (int i = 0; i < 40; ++i) {
            QWidget* focus = QApplication::focusWidget();
            QVERIFY(focus);
            if (i > 0 && focus == start)
                break;
            visited << focus->objectName();
            QTest::keyClick(focus, Qt::Key_Tab);
        }
        const QStringList expected { "cbStartN", "ePferd", "editStartN", "eVerein", "bTimer", "cbEliminieren",
            "bSTART", "eFText1", "eFText2", "bCFG", "bHelp", "bBeenden", "SortGrid1" };
        QCOMPARE(visited, expected);
    }
};

QTEST_MAIN(TestFocusChain)
#include "TestFocusChain.moc"
