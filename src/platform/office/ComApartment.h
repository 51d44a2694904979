#pragma once

#include <QThread>

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>

namespace kelvaro {

// A thread of its own with a single-threaded COM apartment, for the calls into Word and Excel:
// they take seconds, and the program's clock and barriers keep running meanwhile. Tasks run one
// after the other in the order posted. Ending drops the tasks that wait and waits for the one that
// runs.
class ComApartment : public QThread {
public:
    ComApartment();
    // Waits as long as the task that runs takes; see finish().
    ~ComApartment() override;

    void post(std::function<void()> task);
    // Drops the waiting tasks and waits up to `ms` for the running one; false when it still runs
    // (a call into a program that hangs, for example on a question of its own).
    bool finish(unsigned long ms);

protected:
    void run() override;

private:
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<std::function<void()>> m_tasks;
    bool m_ending = false;
};

} // namespace kelvaro
