/*
 * Stands in for a window control in binding tests, as an edit box or a check box. Its property
 * reads and writes go straight to the public text and checked fields. Each call for its published
 * list is counted, so tests can see how often that list is built. Its tag starts at -1, the same
 * value unbinding leaves behind.
 */
#pragma once
#include <map>
#include <stdexcept>
#include <string>

#include "project/TkdBindable.h"

// A control as the window would publish it: an edit box (text property
// "text") or a check box (boolean property "checked").
class FakeControl : public TkdBindable {
public:
    enum class Kind { Edit, Check };
    FakeControl(std::string name, Kind kind) : name_(std::move(name)), kind_(kind) {}

    std::string Name() const override { return name_; }
    std::string Hint() const override { return kind_ == Kind::Edit ? "Text" : "Checked"; }
    std::intptr_t Tag() const override { return tag_; }
    void SetTag(std::intptr_t tag) override { tag_ = tag; }
    std::vector<TkdPropInfo> PublishedProperties() const override {
        // The method is const, so the counter is mutable. An edit box offers objectName and text;
        // a check box offers text and checked.
        ++propertyQueries;
        if (kind_ == Kind::Edit) return {{"objectName", TkdPropKind::Text, {}}, {"text", TkdPropKind::Text, {}}};
        return {{"text", TkdPropKind::Text, {}}, {"checked", TkdPropKind::Boolean, {}}};
    }
    TkdPropValue GetProperty(const std::string& name) const override {
        if (name == "text") return text;
        if (name == "checked") return checked;
        if (name == "objectName") return name_;
        // objectName can be read here, but SetProperty refuses it.
        throw std::runtime_error("no property " + name);
    }
    void SetProperty(const std::string& name, const TkdPropValue& value) override {
        // std::get throws std::bad_variant_access if the value holds the other alternative, for
        // example a bool written to text.
        if (name == "text") text = std::get<std::string>(value);
        else if (name == "checked") checked = std::get<bool>(value);
        else throw std::runtime_error("no property " + name);
    }

    std::string text;
    bool checked = false;
    mutable int propertyQueries = 0;

private:
    std::string name_;
    Kind kind_;
    std::intptr_t tag_ = -1;
};
