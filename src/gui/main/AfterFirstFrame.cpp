#include "main/AfterFirstFrame.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace kelvaro {

namespace {

// Waits on the window's native window for its first expose; the expose paints the window at once,
// so the next turn of the event loop comes after the first frame. A window that is shown but never
// reaches the screen (started minimised, or on another desktop) gets the work a moment later all
// the same: it includes what the program must not go without, the results journal.
class FirstFrameWatcher : public QObject {
public:
    FirstFrameWatcher(QWidget* window, std::function<void()> task)
        : QObject(window)
        , m_task(std::move(task))
    {
        window->winId(); // the native window exists from now on
        window->windowHandle()->installEventFilter(this);
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && watched == parent() && !m_fallbackStarted) {
            m_fallbackStarted = true;
            QTimer::singleShot(NoFrameFallbackMs, this, [this] { runOnce(); });
        } else if (event->type() == QEvent::Expose && watched != parent()
            && static_cast<QWindow*>(watched)->isExposed()) {
            QTimer::singleShot(0, this, [this] { runOnce(); });
        }
        return false;
    }

private:
    static constexpr int NoFrameFallbackMs = 1000;

    void runOnce()
    {
        if (!m_task)
            return;
        parent()->removeEventFilter(this);
        static_cast<QWidget*>(parent())->windowHandle()->removeEventFilter(this);
        const std::function<void()> task = std::move(m_task);
        m_task = nullptr;
        deleteLater();
        task();
    }

    std::function<void()> m_task;
    bool m_fallbackStarted = false;
};

} // namespace

void afterFirstFrame(QWidget* window, std::function<void()> task)
{
    new FirstFrameWatcher(window, std::move(task));
}

} // namespace kelvaro
