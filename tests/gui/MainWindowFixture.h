#pragma once

#include "FakePlatform.h"
#include "main/TFormMain.h"
#include "run/ClockDisplay.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

namespace kelvaro {

// A new, empty working folder made current: what the program writes there (web page, Word
// document) lands in it. `renew()` in a test's init() gives every test a fresh one.
class FreshWorkingFolder {
public:
    bool renew()
    {
        auto fresh = std::make_unique<QTemporaryDir>();
        if (!fresh->isValid() || !QDir::setCurrent(fresh->path()))
            return false;
        m_dir = std::move(fresh);
        return true;
    }
    QString path() const { return m_dir ? m_dir->path() : QString(); }

private:
    std::unique_ptr<QTemporaryDir> m_dir;
};

// The real main window on fake services, in a program folder of its own.
class MainWindowFixture {
public:
    MainWindowFixture()
    {
        paths = ProgramPaths::forExecutable(folder.path() + QStringLiteral("/lib/kelvaro/kelvaro"));
    }

    // Builds and shows the window (reading the fake settings store as it is now).
    TFormMain& open()
    {
        window = std::make_unique<TFormMain>(fake.platform, paths);
        window->show();
        QApplication::setActiveWindow(window.get());
        window->activateWindow();
        if (!QTest::qWaitForWindowActive(window.get()))
            qWarning("main window did not become active");
        return *window;
    }

    // Ends the window as the program does: its destruction writes the settings.
    void close() { window.reset(); }

    template <typename T> T* find(const char* name) const
    {
        T* child = window->findChild<T*>(QLatin1String(name));
        if (!child)
            qFatal("no control named %s", name);
        return child;
    }

    // A key as the operator presses it, to whatever has the focus.
    void key(Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : window.get();
        QTest::keyClick(target, k, modifiers);
    }

    // Moves the clock on and lets the clock timer show the new reading.
    void advance(quint32 ms)
    {
        fake.clock.advance(ms);
        if (window->controls().Clock->isActive())
            window->clock().ClockTimer();
    }

    RunPhase phase() const { return window->runState().Phase; }

    QTemporaryDir folder;
    FakePlatform fake;
    ProgramPaths paths;
    std::unique_ptr<TFormMain> window;
};

} // namespace kelvaro
