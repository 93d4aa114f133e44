#pragma once
#include <QObject>

#include <deque>
#include <functional>
#include <mutex>

#include "platform/Dispatcher.h"

namespace sw::ui {

// Hands calls to the thread of `Context` (the window's), in the order posted.
// The calls wait in a queue of our own under a standard mutex; Qt's event
// queue only carries the word that one is waiting. So the hand-over of a
// call's captured values is ordered by a lock that race checkers see, not by
// Qt's internal locking alone.
class QtDispatcher : public platform::Dispatcher {
public:
    explicit QtDispatcher(QObject& Context) : context_(Context) {}
    void Post(std::function<void()> call) override {
        {
            std::lock_guard guard(lock_);
            calls_.push_back(std::move(call));
        }
        QMetaObject::invokeMethod(&context_, [this] { RunOne(); }, Qt::QueuedConnection);
    }

private:
    // One word in Qt's queue per call posted, so each runs once, in order.
    void RunOne() {
        std::function<void()> call;
        {
            std::lock_guard guard(lock_);
            if (calls_.empty()) return;
            call = std::move(calls_.front());
            calls_.pop_front();
        }
        call();
    }

    QObject& context_;
    std::mutex lock_;
    std::deque<std::function<void()>> calls_;
};

}  // namespace sw::ui
