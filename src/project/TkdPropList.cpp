/*
 * Turns a control's published properties into text for the option binding, and text back into
 * property values. The constructor takes the property list once. Each read or write then finds a
 * property by name in any letter case and calls the control with the exact published name. The
 * value is converted between text and the variant according to the property's kind. Any exception
 * from the control is swallowed.
 */
#include "project/TkdPropList.h"

#include "project/TkdProject.h"

#include "platform/TextCompare.h"

TkdPropList::TkdPropList(TkdBindable& Control_)
    : Props(Control_.PublishedProperties()), Control(Control_) {
    Count = static_cast<int>(Props.size());
}

const TkdPropInfo* TkdPropList::Find(const std::string& PropName) const {
    // The first name that matches in any letter case wins.
    for (const auto& prop : Props)
        if (SameText(prop.Name, PropName)) return &prop;
    return nullptr;
}

std::string TkdPropList::ReadProp(const std::string& PropName) const {
    const TkdPropInfo* prop = Find(PropName);
    if (!prop) return {};
    try {
        // The published spelling is passed on, because the control looks names up exactly.
        TkdPropValue value = Control.GetProperty(prop->Name);
        switch (prop->Kind) {
            case TkdPropKind::Text:
                if (auto* s = std::get_if<std::string>(&value)) return *s;
                return {};
            case TkdPropKind::Boolean:
                if (auto* b = std::get_if<bool>(&value)) return *b ? "True" : "False";
                return {};
            case TkdPropKind::Integer:
                if (auto* i = std::get_if<std::int64_t>(&value)) return std::to_string(*i);
                return {};
            case TkdPropKind::Enumeration:
                // An ordinal outside EnumNames gives "": with names {"False","True"}, 1 gives
                // "True" and 2 gives "".
                if (auto* i = std::get_if<std::int64_t>(&value); i && *i >= 0 &&
                                                                 *i < static_cast<std::int64_t>(prop->EnumNames.size()))
                    return prop->EnumNames[static_cast<std::size_t>(*i)];
                return {};
            case TkdPropKind::Other:
                return {};
        }
    } catch (...) {
    }
    return {};
}

void TkdPropList::WriteProp(const std::string& PropName, const std::string& Text) {
    const TkdPropInfo* prop = Find(PropName);
    if (!prop) return;
    // An empty text reads as "False" for Boolean and enumerated properties; text properties still
    // receive the empty text.
    const std::string& name = Text.empty() ? std::string("False") : Text;
    try {
        switch (prop->Kind) {
            case TkdPropKind::Text:
                Control.SetProperty(prop->Name, Text);
                break;
            case TkdPropKind::Boolean: {
                // Whatever the yes/no reader of the options takes ("1", "Yes",
                // "True", ...), so that the box shows what a run would do.
                bool value = false;
                if (TryReadYesNo(name, value)) Control.SetProperty(prop->Name, value);
                break;  // anything else is refused: the control keeps its state
            }
            case TkdPropKind::Enumeration:
                for (std::size_t i = 0; i < prop->EnumNames.size(); ++i)
                    if (SameText(prop->EnumNames[i], name)) {
                        // This break leaves only the loop; the break after the loop ends the case.
                        Control.SetProperty(prop->Name, static_cast<std::int64_t>(i));
                        break;
                    }
                break;
            case TkdPropKind::Integer:
            case TkdPropKind::Other:
                break;  // only text and enumerated properties are bound
        }
    } catch (...) {
    }
}
