#pragma once
#include <memory>
#include <vector>

#include "project/TkdBindable.h"

class TkdOptions;
class TkdPropList;

// The controls bound to options: each control's value goes to the option of
// its name (without its first letter: eSource shows Source) and back. The
// binding holds pointers to its controls until they are unbound; a control
// about to go unbinds itself.
class TkdControlBinding {
public:
    explicit TkdControlBinding(TkdOptions& Options);
    ~TkdControlBinding();
    TkdControlBinding(const TkdControlBinding&) = delete;
    TkdControlBinding& operator=(const TkdControlBinding&) = delete;

    void BindControl(TkdBindable& Control);
    // Options to controls; a value stored by older versions as
    // "control.property" is taken and removed.
    void ApplyToControls();
    // Controls to options.
    void CollectFromControls();
    // Forgets the control: no pointer to it is kept, and its tag becomes -1.
    void UnbindControl(TkdBindable& Control);
    // Unbinds every control.
    void UnbindControls();

private:
    TkdPropList& AccessorOf(TkdBindable& Control);

    TkdOptions& options_;
    std::vector<TkdBindable*> boundControls_;
    std::vector<std::unique_ptr<TkdPropList>> accessors_;  // Tag n > 0 is accessors_[n - 1]
};
