/*
 * Builds combo boxes whose items each pair a shown name with a stored value, and reads and writes
 * the selection as that value rather than as an index. Two factory functions build one box for the
 * output format and one for the content option.
 */
#include "ui/ChoiceBox.h"

namespace sw::ui {

ChoiceBox::ChoiceBox(std::initializer_list<std::pair<const char*, const char*>> choices, QWidget* parent)
    : QComboBox(parent) {
    for (const auto& [shown, value] : choices) addItem(shown, value);
    setSizeAdjustPolicy(QComboBox::AdjustToContents);
}

QString ChoiceBox::choice() const { return currentData().toString(); }

// The value is trimmed and lowercased before matching, so " RTF " selects "rtf". Any value with no
// match, including an empty one, selects index 0, which is the first choice given.
void ChoiceBox::setChoice(const QString& value) {
    const int index = findData(value.trimmed().toLower());
    setCurrentIndex(index < 0 ? 0 : index);
}

ChoiceBox* NewFormatBox(QWidget* parent) {
    return new ChoiceBox(
        {{"RTF outline", "rtf"}, {"Markdown", "md"}, {"HTML", "html"}, {"Plain text", "txt"}, {"JSON", "json"}}, parent);
}

ChoiceBox* NewContentBox(QWidget* parent) {
    return new ChoiceBox({{"Outline", "outline"}, {"Everything on the slide", "all"}}, parent);
}

}  // namespace sw::ui
