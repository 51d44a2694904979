// The results journal: its records reproduce every change of the table, a damaged end costs only the
// damaged record, the file stays compact, and a failed write is repaired by the next one.
#include "../../fakes/FileSizeLimit.h"
#include "journal/JournalFormat.h"
#include "journal/ResultsJournal.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace kelvaro;

namespace {

using Rows = QVector<QStringList>;

// Empty parts are kept, so the number of bars fixes the number of cells: "1|A||||||||1" gives ten,
// with the place in the last, index 9.
QStringList row(const QString& joined)
{
    return joined.split(QLatin1Char('|'));
}

Rows rows(const QStringList& joined)
{
    Rows result;
    for (const QString& r : joined)
        result << row(r);
    return result;
}

// Builds `count` different rows in order of place. The first arg() fills every %1 and the second
// fills %2, so row 3 reads 3, Team 3, Ort, Teamer, four zeros, 53,00 and place 3.
Rows field(int count)
{
    Rows result;
    for (int i = 1; i <= count; ++i)
        result << row(QStringLiteral("%1|Team %1|Ort|Teamer|0|0|0|0|%2,00|%1").arg(i).arg(50 + i));
    return result;
}

// A file that can't be opened reads as no bytes, so the test fails at its next comparison.
QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// Lets a whole table be one cell of the test data.
Q_DECLARE_METATYPE(Rows)

class TestResultsJournal : public QObject {
    Q_OBJECT

private slots:
    void changesReplay_data()
    {
        QTest::addColumn<Rows>("before");
        QTest::addColumn<Rows>("after");

        const Rows three = rows(
            { "12|Rot|N|G|0|0|0|0|58,10|1", "7|Blau|S|H|0|0|0|0|65,23|2", "3|Gelb|O|I|0|0|0|EL|EL|EL" });
        QTest::newRow("entry at the top shifts the places")
            << three
            << rows({ "5|Wei\u00df|W|J|0|0|0|0|50,00|1", "12|Rot|N|G|0|0|0|0|58,10|2",
                   "7|Blau|S|H|0|0|0|0|65,23|3", "3|Gelb|O|I|0|0|0|EL|EL|EL" });
        QTest::newRow("delete") << three << Rows { three[0], three[2] };
        // A number moves by one wherever it stands, shared places included: 2 and 2 become 3 and
        // 3. "04" counts as 4 and becomes "5", while "x" is no number and must come back
        // unchanged.
        QTest::newRow("places renumbered, shared and odd places")
            << rows({ "1|A||||||||1", "2|B||||||||2", "3|C||||||||2", "4|D||||||||04", "5|E||||||||x" })
            << rows({ "9|Z||||||||1", "1|A||||||||2", "2|B||||||||3", "3|C||||||||3", "4|D||||||||5",
                   "5|E||||||||x" });
        QTest::newRow("sort descending") << three << Rows { three[2], three[1], three[0] };
        // TAB parts the fields of a record and a line feed ends it, so these characters in a cell
        // must be escaped on writing and restored on reading. The backslash in the cell shows that
        // the escaping doesn't trip over itself.
        QTest::newRow("cell edit with TAB, backslash and line break")
            << three << Rows { three[0], row("7|Bl\tau\\x\r\n|S|H|0|0|0|0|65,23|2"), three[2] };
        // A cleared table is one row of empty cells, not a table without rows.
        QTest::newRow("clear") << three << rows({ "|||||||||" });
        // Two equal rows become three, so matching old rows to new ones by content alone must not
        // merge them.
        QTest::newRow("equal rows keep their count")
            << rows({ "1|A||||||||", "1|A||||||||", "2|B||||||||" })
            << rows({ "2|B||||||||", "1|A||||||||", "1|A||||||||", "1|A||||||||" });
        QTest::newRow("load over a table") << three << field(20);
        QTest::newRow("from nothing") << Rows {} << three;
    }

    // Builds the journal in memory: a header, a snapshot of `before`, then one change. The reader
    // must arrive at `after`. The title stands only in the snapshot, so the change must leave it
    // alone, and without a closing record the journal counts as not closed.
    void changesReplay()
    {
        QFETCH(Rows, before);
        QFETCH(Rows, after);
        const QByteArray bytes = journal::headerRecord("kelvaro", "2026-01-01T10:00:00")
            + journal::snapshotRecord({ before, "Titel", "" }) + journal::changeRecord(before, after);
        const journal::Reading reading = journal::read(bytes);
        QVERIFY(reading.recognised);
        QVERIFY(!reading.damaged);
        QVERIFY(!reading.closed);
        QCOMPARE(reading.table.rows, after);
        QCOMPARE(reading.table.title1, QStringLiteral("Titel"));
    }

    // Guards the size of a change record: it must grow with what changed, not with the 1000 rows
    // of the table. A change between equal tables is no record at all.
    void entryIntoLongTableIsSmall()
    {
        const Rows before = field(1000);
        Rows after = before;
        after.append(row("1001|Neu|Ort|Teamer|0|0|0|0|2000,00|1001"));
        QVERIFY(journal::changeRecord(before, after).size() < 200);
        QVERIFY(journal::changeRecord(before, before).isEmpty());
        // An entry at the top moves every place by one: still one short record.
        Rows top { row("0|Neu|Ort|Teamer|0|0|0|0|1,00|1") };
        for (QStringList r : before) {
            r[9] = QString::number(r[9].toInt() + 1);
            top.append(r);
        }
        // Stays small only if the record states the shift of the places once; writing out each row
        // with its new place would take a thousand rows.
        QVERIFY(journal::changeRecord(before, top).size() < 200);
    }

    // `cut` is the number of bytes taken off the end. `flip` is the byte to change, counted back
    // from the end with 1 as the last, and -1 means none. The intact part always holds one row, so
    // rowsRead 1 means that the last change was dropped and 2 that it was used.
    void damagedEndCostsOnlyTheLastRecord_data()
    {
        QTest::addColumn<int>("cut");
        QTest::addColumn<int>("flip");
        QTest::addColumn<int>("rowsRead");
        QTest::addColumn<int>("lostRows");
        QTest::newRow("cut in the middle of the last record") << 9 << -1 << 1 << 0;
        QTest::newRow("cut before its line end") << 1 << -1 << 1 << 0;
        // The damaged row is left out and counted as lost, unlike a record that was cut short,
        // which counts no lost row.
        QTest::newRow("a byte of the new row changed") << 0 << 15 << 1 << 1;
        // Only the checksum is wrong here. The content still fits the rest, so its row is used,
        // but the journal is reported as damaged all the same.
        QTest::newRow("checksum changed: the record still fits") << 0 << 3 << 2 << 0;
    }

    void damagedEndCostsOnlyTheLastRecord()
    {
        QFETCH(int, cut);
        QFETCH(int, flip);
        QFETCH(int, rowsRead);
        QFETCH(int, lostRows);
        const Rows first = rows({ "12|Rot|N|G|0|0|0|0|58,10|1" });
        const Rows second = rows({ "12|Rot|N|G|0|0|0|0|58,10|1", "7|Blau|S|H|0|0|0|0|65,23|2" });
        const QByteArray intact = journal::headerRecord("kelvaro", "x")
            + journal::snapshotRecord({ {}, "", "" }) + journal::changeRecord({}, first);
        QByteArray bytes = intact + journal::changeRecord(first, second);
        bytes.chop(cut);
        if (flip >= 0)
            bytes[bytes.size() - flip] = bytes[bytes.size() - flip] ^ 0x01;
        const journal::Reading reading = journal::read(bytes);
        QVERIFY(reading.damaged);
        QCOMPARE(reading.table.rows, second.mid(0, rowsRead));
        QCOMPARE(reading.lostRows, lostRows);
    }

    // One byte flipped anywhere in a journal of 30 runs and 5 entries after them costs at most
    // the runs that byte belongs to; nothing read is wrong.
    void damagedRecordCostsOnlyWhatItHolds_data()
    {
        // In each case rowsRead and lostRows add up to the 35 rows of the finished table, so no
        // row may vanish without being counted.
        QTest::addColumn<QByteArray>("within"); // the record hit, found by its start
        QTest::addColumn<QByteArray>("at"); // the bytes hit within it
        QTest::addColumn<int>("rowsRead");
        QTest::addColumn<int>("lostRows");
        QTest::newRow("first line") << QByteArray("kelvaro-journal") << QByteArray("journal") << 35 << 0;
        QTest::newRow("a row of the whole table") << QByteArray("S\t") << QByteArray("Team 17") << 34 << 1;
        QTest::newRow("the titles of the whole table") << QByteArray("S\t") << QByteArray("Kreis") << 35 << 0;
        // The number after C is the row count once the change is made: 30 rows at the start and
        // entries 31, 32 and 33 make 33. This is therefore the third of the five changes, with two
        // more building on it.
        QTest::newRow("the new row of a middle change")
            << QByteArray("C\t33") << QByteArray("Team 33") << 34 << 1;
        QTest::newRow("the digest of a middle change")
            << QByteArray("C\t33") << QByteArray("C\t33\t") << 35 << 0;
        // "=" is an item that copies rows of the table before. When it or the line end is hit, the
        // change can no longer be followed, which costs more than its own row: 3 are lost and 32
        // remain.
        QTest::newRow("an item of a middle change") << QByteArray("C\t33") << QByteArray("\t=\t0") << 32 << 3;
        QTest::newRow("a line end") << QByteArray("C\t33") << QByteArray("\n") << 32 << 3;
    }

    void damagedRecordCostsOnlyWhatItHolds()
    {
        QFETCH(QByteArray, within);
        QFETCH(QByteArray, at);
        QFETCH(int, rowsRead);
        QFETCH(int, lostRows);
        // Entries land at the top, so every change copies the rows before it.
        Rows table = field(30);
        QByteArray bytes = journal::headerRecord("kelvaro", "x")
            + journal::snapshotRecord({ table, "Kreismeisterschaft", "" });
        QVector<Rows> states { table };
        for (int n = 31; n <= 35; ++n) {
            Rows next { row(QStringLiteral("%1|Team %1|Ort|T|0|0|0|0|9,00|0").arg(n)) };
            next += table;
            bytes += journal::changeRecord(table, next);
            table = next;
        }
        // The search includes the line feed before the record, so the text is found only at the
        // start of a line and not inside a row. The first line has no line feed before it and
        // starts at 0.
        const qsizetype record = within.startsWith("kelvaro") ? 0 : bytes.indexOf("\n" + within) + 1;
        QVERIFY(record >= 0);
        // The last byte of `at`, or the one after it when `at` ends in a field's TAB.
        const qsizetype hit = bytes.indexOf(at, record) + at.size() - (at.endsWith('\t') ? 0 : 1);
        QVERIFY(hit > record && hit < bytes.indexOf('\n', record + 1) + 1);
        // One flipped bit often leaves a believable text: the 7 of "Team 17" becomes a 3, giving
        // "Team 13". The reader must notice this by the checks in the record, not by the look of
        // the row.
        bytes[hit] = bytes[hit] ^ 0x04;

        const journal::Reading reading = journal::read(bytes);
        QVERIFY(reading.recognised);
        QVERIFY(reading.damaged);
        QCOMPARE(reading.damagedRecords, 1);
        QCOMPARE(reading.table.rows.size(), rowsRead);
        QCOMPARE(reading.lostRows, lostRows);
        // Every row read is a row of the table as it was, in its order.
        qsizetype from = 0;
        for (const QStringList& r : reading.table.rows) {
            // The search goes on from the last match, so a row that is out of order or was never
            // in the table gives -1.
            from = table.indexOf(r, from);
            QVERIFY2(from >= 0, qPrintable(r.join(u'|')));
        }
    }

    // A changed first line is fatal only when nothing usable follows it. Here the header stands
    // alone; in the test above, the records behind a damaged first line still identify the
    // journal.
    void foreignOrBrokenStartIsNotAJournal()
    {
        QVERIFY(!journal::read("Nr.\tTeam\r\n1\tA\r\n").recognised);
        QByteArray header = journal::headerRecord("kelvaro", "x");
        header[3] = 'X';
        QVERIFY(!journal::read(header).recognised);
    }

    // The folder "sub" does not exist yet, so start() has to create it. record() is given the
    // whole table each time and works out the change itself, titles included. `closed` may turn
    // true only after close(), which is how a reader tells a proper end from an interrupted one.
    void fileKeepsEveryChangeAndItsEnd()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("sub/kelvaro.journal");
        ResultsJournal journal(path, "kelvaro");
        QString reason;
        QVERIFY(journal.start({ {}, "Kreismeisterschaft", "" }, "2026-01-01T10:00:00", reason));
        JournalTable table { rows({ "12|Rot|N|G|0|0|0|0|58,10|1" }), "Kreismeisterschaft", "" };
        QVERIFY(journal.record(table, reason));
        table.title2 = "Lauf 2";
        table.rows.prepend(row("3|Gelb|O|I|0|0|0|0|40,00|1"));
        table.rows[1][9] = "2";
        QVERIFY(journal.record(table, reason));

        journal::Reading reading = journal::read(fileBytes(path));
        QVERIFY(!reading.damaged);
        QVERIFY(!reading.closed);
        QCOMPARE(reading.table, table);
        QCOMPARE(reading.programTitle, QStringLiteral("kelvaro"));

        QVERIFY(journal.close(reason));
        reading = journal::read(fileBytes(path));
        QVERIFY(reading.closed);
        QCOMPARE(reading.table, table);
    }

    // Writes 300 changes and checks that the file is rewritten along the way instead of growing
    // with every entry. Each new time is better than all before, from 999,00 down to 700,00, so
    // the rows stay sorted.
    void longCompetitionStaysCompact()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("kelvaro.journal");
        ResultsJournal journal(path, "kelvaro");
        journal.setCompactionFloor(4096);
        QString reason;
        JournalTable table;
        QVERIFY(journal.start(table, "x", reason));
        qint64 largest = 0;
        for (int i = 1; i <= 300; ++i) {
            // Each entry lands at the top and moves every place: the worst case for the records.
            for (QStringList& r : table.rows)
                r[9] = QString::number(r[9].toInt() + 1);
            table.rows.prepend(row(QStringLiteral("%1|T|O|L|0|0|0|0|%2,00|1").arg(i).arg(1000 - i)));
            QVERIFY(journal.record(table, reason));
            // Measured after every record, because a rewrite makes the file shrink and the final
            // size would hide the peak.
            largest = std::max(largest, QFile(path).size());
        }
        // Taken from the final table, the largest of the run, so the limit is about three times a
        // full snapshot plus a fixed allowance.
        const qint64 snapshot = journal::snapshotRecord(table).size();
        QVERIFY2(largest < 3 * snapshot + 8192, qPrintable(QString::number(largest)));
        QVERIFY(journal.rewrites() > 1);
        QCOMPARE(journal::read(fileBytes(path)).table, table);
    }

    // A failed write leaves a torn record at the end of the file. The test follows it through: the
    // failure is reported, the file still reads as the older table, and the next record() leaves a
    // journal with no damage in it.
    void failedWriteIsRepairedByTheNext()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("kelvaro.journal");
        ResultsJournal journal(path, "kelvaro");
        QString reason;
        JournalTable table { field(3), "", "" };
        QVERIFY(journal.start(table, "x", reason));
        const qint64 size = QFile(path).size();
        // Adds rows 4 to 40, so the change is far longer than the 10 bytes that the limit leaves.
        table.rows.append(field(40).mid(3));
        {
            KELVARO_NEEDS_FILE_SIZE_LIMIT();
            // Lives only until the end of this block, so that the later record() can write again.
            const FileSizeLimit full(size + 10); // the disk fills up in the middle of the record
            QVERIFY(!journal.record(table, reason));
            QVERIFY(!reason.isEmpty());
        }
        // What reached the disk still reads as the table before the failed change.
        const journal::Reading cut = journal::read(fileBytes(path));
        QCOMPARE(cut.table.rows, field(3));
        QVERIFY(cut.damaged);
        // With space again the next change writes the journal whole.
        table.rows.removeLast();
        // Appending behind the torn bytes would leave the damage in the file. The table also
        // differs from the one that failed, with 39 rows instead of 40, so the repair must use the
        // table given now.
        QVERIFY(journal.record(table, reason));
        const journal::Reading repaired = journal::read(fileBytes(path));
        QVERIFY(!repaired.damaged);
        QCOMPARE(repaired.table, table);
    }
};

QTEST_GUILESS_MAIN(TestResultsJournal)
#include "TestResultsJournal.moc"
