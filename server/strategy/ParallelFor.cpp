#include "ParallelFor.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace strategy {

namespace {

struct Loop
{
    const std::function<void(std::size_t)> *body = nullptr;
    std::size_t count = 0;
    std::atomic<std::size_t> next{0};

    void work()
    {
        for (std::size_t i = next++; i < count; i = next++)
            (*body)(i);
    }
};

// One thread that joins whichever loop is offered to it, one loop at a time. It is never
// destroyed: a computation still running on another thread while the program exits may still
// offer it a loop, and the thread just waits until the process ends.
class Helper
{
public:
    static Helper &instance()
    {
        static Helper *helper = new Helper;
        return *helper;
    }

    // False when the helper is taken by another loop.
    bool offer(Loop *loop)
    {
        std::unique_lock<std::mutex> lock(m_mutex, std::try_to_lock);
        if (!lock.owns_lock() || m_loop)
            return false;
        m_loop = loop;
        m_finished = false;
        m_wake.notify_one();
        return true;
    }

    void waitForHelper()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_done.wait(lock, [this] { return m_finished; });
        m_loop = nullptr;
    }

private:
    Helper()
    {
        std::thread([this] { run(); }).detach();
    }

    void run()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        for (;;) {
            m_wake.wait(lock, [this] { return m_loop && !m_finished; });
            Loop *loop = m_loop;
            lock.unlock();
            loop->work();
            lock.lock();
            m_finished = true;
            m_done.notify_all();
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_done;
    Loop *m_loop = nullptr;
    bool m_finished = false;
};

} // namespace

void parallelFor(std::size_t count, const std::function<void(std::size_t)> &body)
{
    Loop loop;
    loop.body = &body;
    loop.count = count;
    const bool shared = count > 1 && Helper::instance().offer(&loop);
    loop.work();
    if (shared)
        Helper::instance().waitForHelper();
}

} // namespace strategy
