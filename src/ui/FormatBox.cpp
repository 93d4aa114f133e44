/*
 * Fills a combo box with the five output formats, each shown by name and storing its short value,
 * and reads and writes the selection as that value.
 */
#include "ui/FormatBox.h"

namespace sw::ui {

FormatBox::FormatBox(QWidget* parent) : QComboBox(parent) {
    addItem("RTF outline", "rtf");
    addItem("Markdown", "md");
    addItem("HTML", "html");
    addItem("Plain text", "txt");
    addItem("JSON", "json");
    setSizeAdjustPolicy(QComboBox::AdjustToContents);
}

QString FormatBox::format() const { return currentData().toString(); }

// Matches after trimming and lowercasing. An unknown or empty value falls back to index 0, which
// is RTF.
void FormatBox::setFormat(const QString& format) {
    const int index = findData(format.trimmed().toLower());
    setCurrentIndex(index < 0 ? 0 : index);
}

}  // namespace sw::ui
