#pragma once

#include <QList>
#include <QtGlobal>

namespace kelvaro {

// The modem-status word of a serial port, as the program judges it.
namespace ModemStatus {
inline constexpr quint32 Cts = 0x10;
inline constexpr quint32 Dsr = 0x20; // MS_DSR_ON
inline constexpr quint32 Ring = 0x40;
inline constexpr quint32 Carrier = 0x80;
} // namespace ModemStatus

enum class BarrierPort { Start, Stop };

// Words that no modem status takes, so that the first notification of each
// port passes the duplicate filter.
inline constexpr quint32 InitialStartModemStatus = 0x55555555;
inline constexpr quint32 InitialStopModemStatus = 0x00AAAAAA;

// The whole-word duplicate filter of one port. The word is stored before any
// other test, so a notification rejected later still counts for the next
// comparison. Lives as long as the program, across re-opens of the port.
class ModemStatusFilter {
public:
    explicit ModemStatusFilter(quint32 initial)
        : m_last(initial)
    {
    }
    // True when the word differs from the previous one; stores it in any case.
    bool pass(quint32 word)
    {
        const bool differs = word != m_last;
        m_last = word;
        return differs;
    }
    quint32 LastModemStatus() const { return m_last; }

private:
    quint32 m_last;
};

// Polarity of a barrier: algorithm 0 ("Ein") triggers when DSR is on after the
// change, 1 ("Aus") when it is off; any other value never triggers.
bool passesPolarity(qint32 algorithm, quint32 modemStatus);

// Whether the line of a barrier stands at the level that triggers it: the beam
// is interrupted right now. Algorithms other than 0 and 1 count DSR on.
bool lineActive(qint32 algorithm, quint32 modemStatus);

// What the barrier rules read when a signal has passed the filter and polarity.
struct BarrierConditions {
    bool lockedOut = false; // TimerGesperrt runs
    bool startEnabled = false; // bSTART
    bool startArmed = false;
    bool timerBlocks = false; // bTimer enabled while Timer is not 0
    bool stopEnabled = false; // bSTOP
    bool stopArmed = false;
    qint32 port2 = 0;
};

enum class BarrierDecision { Nothing, Start, Stop };

// The start/stop decision for a signal from `from`. Start and Stop both start
// the lock-out.
BarrierDecision BarrierTriggered(BarrierPort from, const BarrierConditions& conditions);

// The notifications one line change stands for. `previous` is the word read at
// the port's previous change, `word` the one read now, `dsrTransitions` the
// DSR transitions the driver counted in between. Transitions that the two words
// do not show (a pulse over before the status was read) come first, each as a
// word of its own with the DSR bit at that moment; the word read now comes last.
// Without a counter the word alone is judged. At most `limit` words.
QList<quint32> notificationWords(
    quint32 previous, quint32 word, quint32 dsrTransitions, bool counted, int limit = 16);

// AvailablePorts: bit n-1 set when COMn is present (n = 1 to 16); bits 16 to
// 31 hold the highest present port number, 0 when none is present.
inline constexpr int HighestPortNumber = 16;
quint32 addAvailablePort(quint32 available, int portNumber);
bool portAvailable(quint32 available, int portNumber);
int highestAvailablePort(quint32 available);

} // namespace kelvaro
