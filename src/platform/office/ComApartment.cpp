/*
 * Runs posted tasks one at a time on a thread that opens its COM apartment before the first.
 * post() and finish() reach it through the queue and the ending flag, both guarded by m_mutex.
 */
#include "office/ComApartment.h"

#include <objbase.h>

#include <climits>

namespace kelvaro {

ComApartment::ComApartment()
{
    setObjectName(QStringLiteral("office automation"));
    start();
}

ComApartment::~ComApartment()
{
    // The thread uses the members, so it must end before they are destroyed.
    finish(ULONG_MAX);
}

bool ComApartment::finish(unsigned long ms)
{
    {
        std::lock_guard lock(m_mutex);
        m_ending = true;
        m_tasks.clear();
    }
    m_wake.notify_all();
    return wait(ms);
}

void ComApartment::post(std::function<void()> task)
{
    {
        std::lock_guard lock(m_mutex);
        m_tasks.push_back(std::move(task));
    }
    m_wake.notify_all();
}

void ComApartment::run()
{
    const HRESULT opened = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    for (;;) {
        std::function<void()> task;
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [this] { return m_ending || !m_tasks.empty(); });
            if (m_ending)
                break;
            // Moved out so the task runs unlocked and post() need not wait for it.
            task = std::move(m_tasks.front());
            m_tasks.pop_front();
        }
        task();
    }
    if (SUCCEEDED(opened))
        CoUninitialize();
}

} // namespace kelvaro
