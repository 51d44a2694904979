#pragma once

#include "serial/SerialLines.h"

#include <QMap>
#include <QPointer>

namespace kelvaro {

// A serial line the test drives: it opens as the test says and reports the
// changes and losses the test hands it, on the GUI thread.
class FakeSerialLine : public SerialLine {
    Q_OBJECT
public:
    FakeSerialLine(const QString& device, const QMap<int, QString>& openErrors, int portNumber)
        : m_device(device)
        , m_openErrors(openErrors)
        , m_portNumber(portNumber)
    {
    }
    bool open(QString& error) override
    {
        close();
        ++opens;
        if (!m_openErrors.value(m_portNumber).isEmpty()) {
            error = m_openErrors.value(m_portNumber);
            return false;
        }
        m_open = true;
        return true;
    }
    void close() override { m_open = false; }
    bool isOpen() const override { return m_open; }
    QString device() const override { return m_device; }
    quint32 modemStatus() const override { return status; }
    bool hasTransitionCounter() const override { return counter; }

    // A change as the event thread hands it over.
    void change(quint32 tick, quint32 word, quint32 transitions = 1)
    {
        const LineEvent event { tick, word, status, transitions, counter };
        status = word;
        emit changed(event);
    }
    void loseDevice(const QString& reason)
    {
        m_open = false;
        emit lost(reason);
    }

    quint32 status = 0;
    bool counter = true;
    int opens = 0;

private:
    QString m_device;
    const QMap<int, QString>& m_openErrors;
    int m_portNumber;
    bool m_open = false;
};

class FakeSerialService : public SerialService {
public:
    quint32 ScanComPorts() override
    {
        ++scans;
        return available;
    }
    QString deviceName(int portNumber) const override
    {
        return QStringLiteral("/dev/fake%1").arg(portNumber);
    }
    std::unique_ptr<SerialLine> createLine(int portNumber) override
    {
        auto line = std::make_unique<FakeSerialLine>(deviceName(portNumber), openErrors, portNumber);
        lines[portNumber] = line.get();
        return line;
    }
    // The line last created for port n, while it exists.
    FakeSerialLine* line(int portNumber) const { return lines.value(portNumber); }

    quint32 available = 0;
    int scans = 0;
    QMap<int, QString> openErrors; // port -> message its opens fail with; empty opens
    QMap<int, QPointer<FakeSerialLine>> lines;
};

} // namespace kelvaro
