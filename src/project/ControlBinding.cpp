/*
 * Keeps bound controls and project options in step: BindControl records a control, ApplyToControls
 * writes each control's option value into its property, and CollectFromControls reads it back. A
 * control's tag is the 1-based index of its property accessor, made on first use, so finding it
 * needs no search. Unbinding empties that slot and sets the tag to -1, and the destructor unbinds
 * whatever is still bound, so a bound control must live until it is unbound or the binding goes.
 */
#include "project/ControlBinding.h"

#include <algorithm>

#include "project/TkdOptions.h"
#include "project/TkdPropList.h"

TkdControlBinding::TkdControlBinding(TkdOptions& Options) : options_(Options) {}

TkdControlBinding::~TkdControlBinding() { UnbindControls(); }

TkdPropList& TkdControlBinding::AccessorOf(TkdBindable& Control) {
    const auto tag = Control.Tag();
    // A tag in 1..size is read as this binding's index; any other tag (0, -1, or past the end)
    // gets a new accessor, e.g. the third new control gets tag 3.
    if (tag > 0 && static_cast<std::size_t>(tag) <= accessors_.size()) return *accessors_[static_cast<std::size_t>(tag) - 1];
    accessors_.push_back(std::make_unique<TkdPropList>(Control));
    Control.SetTag(static_cast<std::intptr_t>(accessors_.size()));
    return *accessors_.back();
}

void TkdControlBinding::BindControl(TkdBindable& Control) { boundControls_.push_back(&Control); }

void TkdControlBinding::ApplyToControls() {
    for (TkdBindable* control : boundControls_) {
        TkdPropList& accessor = AccessorOf(*control);
        const std::string name = control->Name();
        const std::string hint = control->Hint();
        // The option name is the control's name minus its first letter; an empty name stays empty,
        // where substr(1) would throw.
        std::string value = options_.Value(name.substr(name.empty() ? 0 : 1));
        if (value.empty()) {
            // Projects of older versions stored the value as "control.property".
            const std::string older = name + "." + hint;
            value = options_.Value(older);
            // The old key is cleared once read, so after the next CollectFromControls the value is
            // kept only under the new name.
            options_.SetValue(older, "");
        }
        accessor.WriteProp(hint, value);
    }
}

void TkdControlBinding::CollectFromControls() {
    for (TkdBindable* control : boundControls_) {
        TkdPropList& accessor = AccessorOf(*control);
        const std::string name = control->Name();
        options_.SetValue(name.substr(name.empty() ? 0 : 1), accessor.ReadProp(control->Hint()));
    }
}

void TkdControlBinding::UnbindControl(TkdBindable& Control) {
    const auto it = std::find(boundControls_.begin(), boundControls_.end(), &Control);
    if (it == boundControls_.end()) return;
    boundControls_.erase(it);
    const auto tag = Control.Tag();
    if (tag > 0 && static_cast<std::size_t>(tag) <= accessors_.size()) {
        accessors_[static_cast<std::size_t>(tag) - 1].reset();  // later tags keep their places
        Control.SetTag(-1);
    }
}

void TkdControlBinding::UnbindControls() {
    while (!boundControls_.empty()) UnbindControl(*boundControls_.back());
    accessors_.clear();
}
