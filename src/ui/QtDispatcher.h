#pragma once
#include <QObject>

#include <deque>
#include <functional>
#include <mutex>

#include "platform/Dispatcher.h"

namespace sw::ui {

// Hands calls to the thread of `Context` (the window's), in the order posted.
// The calls wait in a queue of our own under a standard mutex; Qt's event
// queue only carries the word that one is waiting, by the slot's name, so
// nothing of ours passes through Qt's queue. The hand-over of a call's
// captured values is thus ordered by a lock that race checkers see, not by
// Qt's internal locking alone.
class QtDispatcher : public QObject, public platform::Dispatcher {
    Q_OBJECT
public:
    explicit QtDispatcher(QObject& Context);
    void Post(std::function<void()> call) override;

private slots:
    // Runs the oldest call; Qt's queue holds one word per call posted.
    void RunOne();

private:
    std::mutex lock_;
    std::deque<std::function<void()>> calls_;
};

}  // namespace sw::ui
