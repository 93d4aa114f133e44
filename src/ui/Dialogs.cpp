/*
 * Implements the window's dialogs on Qt's QFileDialog and QMessageBox. Filter strings in the
 * "Desc|patterns" form are first translated into Qt's form by QtFilter. The open and save dialogs
 * write the chosen path back into Name and return false on cancel, leaving Name unchanged.
 */
#include "ui/Dialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QStringList>

namespace sw::ui {

std::string QtFilter(const std::string& Filter) {
    const QStringList parts = QString::fromStdString(Filter).split('|');
    QStringList filters;
    // Parts are taken in pairs, description then patterns, and an odd trailing part without
    // patterns is dropped. For example, "Text|*.txt|Extra" gives "Text (*.txt)".
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts[i + 1];
        patterns.replace(';', ' ');
        filters << parts[i] + " (" + patterns + ")";
    }
    return filters.join(";;").toStdString();
}

std::string QtDialogs::BrowseForFolder(const std::string& Initial) {
    const QString chosen = QFileDialog::getExistingDirectory(nullptr, QString(), QString::fromStdString(Initial));
    return chosen.toStdString();
}

void QtDialogs::ShowError(const std::string& Title, const std::string& Message) {
    QMessageBox::warning(QApplication::activeWindow(), QString::fromStdString(Title), QString::fromStdString(Message));
}

bool QtDialogs::OpenFiles(const std::string& Filter, std::string& Name, bool Multi) {
    const QString filter = QString::fromStdString(QtFilter(Filter));
    // Question marks become asterisks, so a start name such as "deck?.ppt" is passed as the mask
    // "deck*.ppt".
    const QString start = Name.empty() ? QString() : QString::fromStdString(Name).replace('?', '*');
    if (!Multi) {
        const QString chosen = QFileDialog::getOpenFileName(nullptr, QString(), start, filter);
        if (chosen.isEmpty()) return false;
        Name = chosen.toStdString();
        return true;
    }
    const QStringList chosen = QFileDialog::getOpenFileNames(nullptr, QString(), start, filter);
    if (chosen.isEmpty()) return false;
    // Name is cleared only after a non-empty choice, so a cancel keeps the caller's earlier value.
    Name.clear();
    for (const QString& file : chosen) Name += file.toStdString() + "\r\n";
    return true;
}

bool QtDialogs::SaveFile(const std::string& Filter, const std::string& DefaultExt, std::string& Name) {
    QFileDialog dialog(nullptr, QString(), QString::fromStdString(Name), QString::fromStdString(QtFilter(Filter)));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // Qt wants the default suffix without a dot, so one leading dot is stripped: ".rtf" becomes
    // "rtf".
    dialog.setDefaultSuffix(QString::fromStdString(DefaultExt).remove(0, DefaultExt.starts_with('.') ? 1 : 0));
    // Fails on cancel, and also when an accepted dialog reports no selected file.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
    Name = dialog.selectedFiles().first().toStdString();
    return true;
}

}  // namespace sw::ui
