#pragma once
#include <QObject>
#include <QPointer>

#include "project/TkdBindable.h"

namespace sw::ui {

// A Qt widget as the project's bound control: its object name, its hint (the
// name of the property that carries the option, kept in the dynamic property
// "hint"), its tag (the dynamic property "tag") and its published properties
// through the meta-object system. A widget that is gone reads as empty.
class QtBindable : public TkdBindable {
public:
    QtBindable(QObject& Widget, std::string Hint);

    std::string Name() const override;
    std::string Hint() const override { return hint_; }
    std::intptr_t Tag() const override;
    void SetTag(std::intptr_t Tag) override;
    std::vector<TkdPropInfo> PublishedProperties() const override;
    TkdPropValue GetProperty(const std::string& Name) const override;
    void SetProperty(const std::string& Name, const TkdPropValue& Value) override;

private:
    QPointer<QObject> widget_;
    std::string hint_;
};

}  // namespace sw::ui
