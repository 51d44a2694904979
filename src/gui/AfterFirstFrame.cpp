#include "AfterFirstFrame.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace kelvaro {

namespace {

// Waits on the window's native window for its first expose; the expose paints the window at once,
// so the next turn of the event loop comes after the first frame.
class FirstFrameWatcher : public QObject {
public:
    FirstFrameWatcher(QWidget* window, std::function<void()> task)
        : QObject(window)
        , m_task(std::move(task))
    {
        window->winId(); // the native window exists from now on
        window->windowHandle()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Expose && static_cast<QWindow*>(watched)->isExposed()) {
            watched->removeEventFilter(this);
            QTimer::singleShot(0, parent(), [task = std::move(m_task)] { task(); });
            deleteLater();
        }
        return false;
    }

private:
    std::function<void()> m_task;
};

} // namespace

void afterFirstFrame(QWidget* window, std::function<void()> task)
{
    new FirstFrameWatcher(window, std::move(task));
}

} // namespace kelvaro
