#include "office/ComApartment.h"

#include <QTest>

#include <objbase.h>

#include <atomic>
#include <memory>

using kelvaro::ComApartment;

// The thread of Word's and Excel's calls: its own single-threaded apartment, the tasks in order,
// and an end that a hanging call cannot hold up for longer than it is given.
class TestComApartment : public QObject {
    Q_OBJECT

private slots:
    void tasksRunInOrderInAnApartmentOfTheirOwn();
    void theEndDropsWaitingTasksAndGivesUpOnAHangingOne();
};

void TestComApartment::tasksRunInOrderInAnApartmentOfTheirOwn()
{
    ComApartment apartment;
    std::mutex mutex;
    QList<int> order;
    std::atomic<int> apartmentType { -1 };
    std::atomic<bool> offTheCaller { false };
    for (int i = 0; i < 5; ++i) {
        apartment.post([&, i] {
            std::lock_guard lock(mutex);
            order << i;
            APTTYPE type;
            APTTYPEQUALIFIER qualifier;
            if (i == 0 && SUCCEEDED(CoGetApartmentType(&type, &qualifier)))
                apartmentType = int(type);
            offTheCaller = QThread::currentThread() != thread();
        });
    }
    QTRY_VERIFY([&] {
        std::lock_guard lock(mutex);
        return order.size() == 5;
    }());
    QCOMPARE(order, QList<int>({ 0, 1, 2, 3, 4 }));
    // Single-threaded; the first such apartment of a process is its main one.
    QVERIFY2(apartmentType == APTTYPE_STA || apartmentType == APTTYPE_MAINSTA,
        qPrintable(QString::number(apartmentType)));
    QVERIFY(offTheCaller);
}

void TestComApartment::theEndDropsWaitingTasksAndGivesUpOnAHangingOne()
{
    auto apartment = std::make_unique<ComApartment>();
    std::atomic<bool> release { false };
    std::atomic<bool> running { false };
    std::atomic<int> afterwards { 0 };
    apartment->post([&] {
        running = true;
        while (!release)
            QThread::msleep(10);
    });
    apartment->post([&] { ++afterwards; });
    QTRY_VERIFY(running);
    QVERIFY(!apartment->finish(200)); // still in its call
    release = true;
    QVERIFY(apartment->finish(5000));
    QCOMPARE(afterwards.load(), 0); // dropped, not run at the end
}

QTEST_GUILESS_MAIN(TestComApartment)
#include "TestComApartment.moc"
