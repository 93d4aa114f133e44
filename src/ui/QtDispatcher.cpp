#include "ui/QtDispatcher.h"

namespace sw::ui {

// A child of the context: it lives on the context's thread and goes with it.
QtDispatcher::QtDispatcher(QObject& Context) : QObject(&Context) {}

void QtDispatcher::Post(std::function<void()> call) {
    {
        std::lock_guard guard(lock_);
        calls_.push_back(std::move(call));
    }
    QMetaObject::invokeMethod(this, "RunOne", Qt::QueuedConnection);
}

void QtDispatcher::RunOne() {
    std::function<void()> call;
    {
        std::lock_guard guard(lock_);
        if (calls_.empty()) return;
        call = std::move(calls_.front());
        calls_.pop_front();
    }
    call();
}

}  // namespace sw::ui
