#pragma once
#include <QComboBox>

#include <initializer_list>
#include <utility>

namespace sw::ui {

// A choice among the values of one option (OutputFormat, Content), bound to
// it through its `choice` property: each value shown by a name of its own.
// A value it does not know (none, say, in a new project) shows the first,
// the option's default.
class ChoiceBox : public QComboBox {
    Q_OBJECT
    Q_PROPERTY(QString choice READ choice WRITE setChoice)
public:
    // Shown names and the option's values, the default first.
    ChoiceBox(std::initializer_list<std::pair<const char*, const char*>> choices, QWidget* parent = nullptr);
    QString choice() const;
    void setChoice(const QString& value);
};

// The output formats: "rtf" (the default), "md", "html", "txt", "json".
ChoiceBox* NewFormatBox(QWidget* parent);
// What of each slide is written: "outline" (the default) or "all".
ChoiceBox* NewContentBox(QWidget* parent);

}  // namespace sw::ui
