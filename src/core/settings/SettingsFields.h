#pragma once

#include <QRect>
#include <QStringList>

namespace kelvaro {

// How the settings dialog shows the stored values and reads them back.

// "Empfindlichkeit:" lists "1/100", "1/10", "1": the entry for a resolution and back.
inline int digitsIndexFromAcc(int acc)
{
    return 2 - acc;
}
inline int accFromDigitsIndex(int index)
{
    return 2 - index;
}

// Points and seconds are stored in hundredths and shown as decimals.
inline double valueFromHundredths(qint32 hundredths)
{
    return hundredths / 100.0;
}
qint32 hundredthsFromValue(double value);

// "Kein", then "COMn" for every present port n, from the probe's result
// (bit n−1 set when COMn is present, the high 16 bits the highest port number).
QStringList portEntries(quint32 availablePorts);
// The number after "COM", 0 when there is none.
int portNumberFromEntry(const QString& entry);

// "Multimonitor:" entry of a monitor: its number, left, top, width and height.
QString monitorEntry(int number, const QRect& bounds);

} // namespace kelvaro
