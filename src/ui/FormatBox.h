#pragma once
#include <QComboBox>

namespace sw::ui {

// The choice of the output format, bound to the OutputFormat option through
// its `format` property: "rtf", "md", "html", "txt" or "json", shown by
// name. A value it does not know (none, say, in a new project) shows RTF,
// the default.
class FormatBox : public QComboBox {
    Q_OBJECT
    Q_PROPERTY(QString format READ format WRITE setFormat)
public:
    explicit FormatBox(QWidget* parent = nullptr);
    QString format() const;
    void setFormat(const QString& format);
};

}  // namespace sw::ui
