#pragma once

#include <QThread>

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>

namespace kelvaro {

// A thread of its own with a single-threaded COM apartment, for the calls into Word and Excel:
// they take seconds, and the program's clock and barriers keep running meanwhile. Tasks run one
// after the other in the order posted. Ending waits for the task that runs and drops the rest.
class ComApartment : public QThread {
public:
    ComApartment();
    ~ComApartment() override;

    void post(std::function<void()> task);

protected:
    void run() override;

private:
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<std::function<void()>> m_tasks;
    bool m_ending = false;
};

} // namespace kelvaro
