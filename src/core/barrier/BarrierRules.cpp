/*
 * Judges serial-port signals without touching a port or keeping state: each answer depends on the
 * arguments alone. One line change is first spread into status words, each word is tested for
 * polarity, and what passes is weighed against the start and stop conditions. The last three
 * functions pack the present ports into one number and read it back.
 */
#include "BarrierRules.h"

namespace kelvaro {

bool passesPolarity(qint32 algorithm, quint32 modemStatus)
{
    const bool dsrOn = modemStatus & ModemStatus::Dsr;
    switch (algorithm) {
    case 0:
        return dsrOn;
    case 1:
        return !dsrOn;
    default:
        return false;
    }
}

bool lineActive(qint32 algorithm, quint32 modemStatus)
{
    const bool dsrOn = modemStatus & ModemStatus::Dsr;
    return algorithm == 1 ? !dsrOn : dsrOn;
}

BarrierDecision BarrierTriggered(BarrierPort from, const BarrierConditions& c)
{
    if (c.lockedOut)
        return BarrierDecision::Nothing;
    if (c.startEnabled && c.startArmed && !c.timerBlocks && from == BarrierPort::Start)
        return BarrierDecision::Start;
    // With port2 at 0 a signal from either port may stop. Start is tested first, so a start signal
    // stops only when it could not start.
    if (c.stopEnabled && c.stopArmed && (c.port2 == 0 || from == BarrierPort::Stop))
        return BarrierDecision::Stop;
    return BarrierDecision::Nothing;
}

QList<quint32> notificationWords(
    quint32 previous, quint32 word, quint32 dsrTransitions, bool counted, int limit)
{
    QList<quint32> words;
    if (counted && dsrTransitions > 1) {
        // The last transition is the one the word shows; those before it
        // alternate from the level read last time.
        const quint32 missed = std::min<quint32>(dsrTransitions - 1, quint32(std::max(limit - 1, 0)));
        bool dsr = previous & ModemStatus::Dsr;
        // With DSR off before, on now and 3 transitions counted, this adds on and off, and the
        // current word follows as on.
        for (quint32 i = 0; i < missed; ++i) {
            dsr = !dsr;
            words.append(dsr ? (word | ModemStatus::Dsr) : (word & ~ModemStatus::Dsr));
        }
    }
    words.append(word);
    return words;
}

quint32 addAvailablePort(quint32 available, int portNumber)
{
    if (portNumber < 1 || portNumber > HighestPortNumber)
        return available;
    // The upper half is replaced without a comparison, so ports must be added in ascending order.
    // Adding 3 to 0x00010001 gives 0x00030005.
    return (available & 0xFFFFu) | (1u << (portNumber - 1)) | (quint32(portNumber) << 16);
}

bool portAvailable(quint32 available, int portNumber)
{
    return portNumber >= 1 && portNumber <= HighestPortNumber && (available & (1u << (portNumber - 1)));
}

int highestAvailablePort(quint32 available)
{
    return int(available >> 16);
}

} // namespace kelvaro
