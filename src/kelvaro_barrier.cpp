// kelvaro-barrier: drives a simulated light-barrier line "sim:NAME" of a
// running Kelvaro, for rehearsals and tests.
//
//   kelvaro-barrier NAME on | off | pulse MS | unplug | plug
//
// Exits 0 once the program has received the change, 1 when the program refused
// it, 2 on wrong arguments, 3 when no running program has NAME open.
#include "barrier/PortMapping.h"
#include "serial/barrierlink/BarrierLink.h"

#include <QString>
#include <QStringList>

#include <cstdio>

using namespace kelvaro;

namespace {

// usage spells out the same limit as text, so the two have to change together.
constexpr int MaxPulseMs = 60000;

void usage()
{
    std::fputs("Aufruf: kelvaro-barrier NAME on|off|pulse MS|unplug|plug\n"
               "  Steuert die simulierte Lichtschranken-Leitung sim:NAME eines laufenden Kelvaro\n"
#ifdef Q_OS_WIN
               "  (in der Registrierung unter HKEY_CURRENT_USER\\Software\\kelvaro\\Ports,\n"
               "  z. B. der Wert COM5 mit dem Text sim:start).\n"
#else
               "  (in der Einstellungsdatei unter [Ports], z. B. COM5=sim:start).\n"
#endif
               "  on, off      Leitung DSR ein- oder ausschalten\n"
               "  pulse MS     Leitung für MS Millisekunden einschalten (1 bis 60000)\n"
               "  unplug, plug Gerät abziehen und wieder einstecken\n",
        stderr);
}

// Results go to stdout and, through fail, errors to stderr, both in the console's local encoding
// because the texts hold umlauts.
void print(const QString& text)
{
    std::fputs(text.toLocal8Bit().constData(), stdout);
    std::fputc('\n', stdout);
}

void fail(const QString& text)
{
    std::fputs(("kelvaro-barrier: " + text).toLocal8Bit().constData(), stderr);
    std::fputc('\n', stderr);
}

} // namespace

int main(int argc, char* argv[])
{
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    if (args.size() < 2) {
        usage();
        return 2;
    }
    const QString name = args[0];
    const QString verb = args[1];
    int pulseMs = 0;
    // These verbs take no argument, so "on 5" is not simple and ends at the usage text.
    const bool simple = args.size() == 2
        && (verb == QLatin1String("on") || verb == QLatin1String("off") || verb == QLatin1String("unplug")
            || verb == QLatin1String("plug"));
    // Becomes true only for a pulse with a readable whole number. The last check relies on this to
    // catch unknown verbs and a wrong number of arguments.
    bool ok = false;
    if (verb == QLatin1String("pulse") && args.size() == 3)
        pulseMs = args[2].toInt(&ok);
    if (!validSimulatedName(name)) {
        fail(QStringLiteral("„%1“ ist kein Leitungsname (1 bis 32 Buchstaben, Ziffern, - oder _)").arg(name));
        return 2;
    }
    // A pulse with one argument gets a message naming the range, for "pulse 0" as for "pulse abc".
    // A pulse without a number falls through to the usage text.
    if (verb == QLatin1String("pulse") && args.size() == 3
        && !(ok && pulseMs >= 1 && pulseMs <= MaxPulseMs)) {
        fail(QStringLiteral("Pulsdauer „%1“: eine ganze Zahl von 1 bis %2 (Millisekunden)")
                 .arg(args[2])
                 .arg(MaxPulseMs));
        return 2;
    }
    if (!simple && !ok) {
        usage();
        return 2;
    }

    // Verb and argument are joined again as typed, for example "pulse 500".
    const QString command = args.mid(1).join(QLatin1Char(' '));
    // Taken before the request, so that the printed send tick does not include the time spent
    // waiting for the reply.
    const quint32 sent = barrierlink::monotonicTick();
    QString reply;
    // The allowance grows with the pulse, which itself takes that long: "pulse 500" passes 8500,
    // while the other verbs leave pulseMs at 0 and pass 8000.
    switch (barrierlink::request(name, command, pulseMs + 8000, reply)) {
    case barrierlink::Outcome::NoProgram:
#ifdef Q_OS_WIN
        fail(QStringLiteral(
            "Kein laufendes Kelvaro hat die simulierte Leitung „%1“ geöffnet.\n"
            "  Legen Sie in der Registrierung unter HKEY_CURRENT_USER\\Software\\kelvaro\\Ports\n"
            "  z. B. den Wert COM5 mit dem Text sim:%1 an und wählen Sie den Port als\n"
            "  Lichtschranke (Port1 oder Port2).")
                 .arg(name));
#else
        fail(QStringLiteral("Kein laufendes Kelvaro hat die simulierte Leitung „%1“ geöffnet.\n"
                            "  Tragen Sie in der Einstellungsdatei unter [Ports] z. B. COM5=sim:%1 ein\n"
                            "  und wählen Sie den Port als Lichtschranke (Port1 oder Port2).")
                 .arg(name));
#endif
        return 3;
    // The reply holds the reason for the refusal and is shown as it came.
    case barrierlink::Outcome::Refused:
        fail(QStringLiteral("%1: %2").arg(name, reply));
        return 1;
    case barrierlink::Outcome::Ok:
        break;
    }
    // "ok" followed, for each edge, by the tick at which the line changed and
    // the tick the program stamped it with (its tick clock: the monotonic clock in ms,
    // on Windows the performance counter).
    const QStringList edges = reply.mid(2).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (edges.isEmpty()) {
        print(QStringLiteral("%1 %2: empfangen").arg(name, command));
        return 0;
    }
    QStringList lines;
    for (const QString& edge : edges) {
        const quint32 applied = edge.section(QLatin1Char(':'), 0, 0).toUInt();
        // The difference of the two ticks is taken unsigned and read as signed, so it survives a
        // wrap of the counter: applied 4294967290 and stamped 4 give 10 ms. A stamp before the
        // change shows as a small negative number.
        const quint32 stamped = edge.section(QLatin1Char(':'), 1).toUInt();
        lines << QStringLiteral("  Flanke bei Tick %1, vom Programm gestempelt mit Tick %2 (%3 ms)")
                     .arg(applied)
                     .arg(stamped)
                     .arg(qint32(stamped - applied));
    }
    print(QStringLiteral("%1 %2: empfangen (gesendet bei Tick %3)\n%4")
              .arg(name, command)
              .arg(sent)
              .arg(lines.join(QLatin1Char('\n'))));
    return 0;
}
