/*
 * Adapts a Qt object to the project's bindable-control interface, reading and writing its Qt
 * properties by name through the meta-object system. The object is held by a guarded pointer. Once
 * it is destroyed, the name reads empty and the tag zero, while getting or setting a property
 * throws.
 */
#include "ui/QtBindable.h"

#include <QMetaProperty>
#include <QVariant>
#include <stdexcept>

namespace sw::ui {

QtBindable::QtBindable(QObject& Widget, std::string Hint) : widget_(&Widget), hint_(std::move(Hint)) {}

std::string QtBindable::Name() const { return widget_ ? widget_->objectName().toStdString() : std::string(); }

// The tag lives in the dynamic property "tag". An object that never had one yields an invalid
// variant, which converts to 0.
std::intptr_t QtBindable::Tag() const {
    return widget_ ? static_cast<std::intptr_t>(widget_->property("tag").toLongLong()) : 0;
}

void QtBindable::SetTag(std::intptr_t Tag) {
    if (widget_) widget_->setProperty("tag", QVariant::fromValue<qlonglong>(Tag));
}

std::vector<TkdPropInfo> QtBindable::PublishedProperties() const {
    std::vector<TkdPropInfo> props;
    if (!widget_) return props;
    const QMetaObject* meta = widget_->metaObject();
    // Counting from 0 rather than from propertyOffset lists inherited properties too, such as
    // objectName.
    for (int i = 0; i < meta->propertyCount(); ++i) {
        const QMetaProperty p = meta->property(i);
        TkdPropInfo info;
        info.Name = p.name();
        // Only QString, bool, int and long long map to specific kinds. Every other type is
        // reported as Other.
        switch (p.metaType().id()) {
            case QMetaType::QString: info.Kind = TkdPropKind::Text; break;
            case QMetaType::Bool: info.Kind = TkdPropKind::Boolean; break;
            case QMetaType::Int:
            case QMetaType::LongLong: info.Kind = TkdPropKind::Integer; break;
            default: info.Kind = TkdPropKind::Other; break;
        }
        props.push_back(std::move(info));
    }
    return props;
}

TkdPropValue QtBindable::GetProperty(const std::string& Name) const {
    if (!widget_) throw std::runtime_error("the control is gone");
    const QVariant v = widget_->property(Name.c_str());
    // Booleans and integers keep their type. Any other variant, including the invalid one returned
    // for an unknown name, comes back as its string conversion, which is empty for an invalid
    // variant.
    switch (v.metaType().id()) {
        case QMetaType::Bool: return v.toBool();
        case QMetaType::Int:
        case QMetaType::LongLong: return static_cast<std::int64_t>(v.toLongLong());
        default: return v.toString().toStdString();
    }
}

void QtBindable::SetProperty(const std::string& Name, const TkdPropValue& Value) {
    if (!widget_) throw std::runtime_error("the control is gone");
    QVariant v;
    if (const auto* text = std::get_if<std::string>(&Value)) v = QString::fromStdString(*text);
    else if (const auto* flag = std::get_if<bool>(&Value)) v = *flag;
    else v = QVariant::fromValue<qlonglong>(std::get<std::int64_t>(Value));
    // Qt returns false both when a declared property rejects the value and when the name is not
    // declared. In the second case Qt still stores the value as a dynamic property. Either way,
    // this method throws.
    if (!widget_->setProperty(Name.c_str(), v)) throw std::runtime_error("no property " + Name);
}

}  // namespace sw::ui
