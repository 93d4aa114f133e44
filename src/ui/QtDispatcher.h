#pragma once
#include <QObject>

#include "platform/Dispatcher.h"

namespace sw::ui {

// Hands calls to the thread of `Context` (the window's), in the order posted.
class QtDispatcher : public platform::Dispatcher {
public:
    explicit QtDispatcher(QObject& Context) : context_(Context) {}
    void Post(std::function<void()> call) override {
        QMetaObject::invokeMethod(&context_, std::move(call), Qt::QueuedConnection);
    }

private:
    QObject& context_;
};

}  // namespace sw::ui
