#pragma once

#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QString>

// An X server of the test's own (Xvfb on a display number it picks itself), for the tests that
// start the real program and drive it with xdotool.
class VirtualDisplay {
public:
    ~VirtualDisplay() { stop(); }

    // The first of the needed tools that is not installed; empty when all are there.
    static QString missingTool()
    {
        for (const char* tool : { "Xvfb", "xdotool" }) {
            if (QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty())
                return QLatin1String(tool);
        }
        return {};
    }

    // The display (":N") once the server runs; empty when it gave none within waitMs.
    QString start(int waitMs)
    {
        m_xvfb.start(QStringLiteral("Xvfb"),
            { QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                QStringLiteral("0"), QStringLiteral("1280x800x24"), QStringLiteral("-nolisten"),
                QStringLiteral("tcp") });
        if (!m_xvfb.waitForStarted())
            return {};
        QElapsedTimer waited;
        waited.start();
        while (!m_xvfb.canReadLine() && waited.elapsed() < waitMs)
            m_xvfb.waitForReadyRead(100);
        const QByteArray number = m_xvfb.readLine().trimmed();
        m_display = number.isEmpty() ? QString() : QStringLiteral(":") + QString::fromLatin1(number);
        return m_display;
    }

    // What xdotool prints on this display; empty when it did not end within waitMs.
    QString xdotool(const QStringList& args, int waitMs) const
    {
        QProcess tool;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), m_display);
        tool.setProcessEnvironment(env);
        tool.start(QStringLiteral("xdotool"), args);
        if (!tool.waitForFinished(waitMs)) {
            tool.kill();
            tool.waitForFinished();
            return {};
        }
        return QString::fromLocal8Bit(tool.readAllStandardOutput()).trimmed();
    }

    void stop()
    {
        if (m_xvfb.state() == QProcess::NotRunning)
            return;
        m_xvfb.terminate();
        m_xvfb.waitForFinished();
    }

private:
    QProcess m_xvfb;
    QString m_display;
};
