#pragma once
// The window with the program's own converter and engine over small decks,
// the project fixture, recorded pages, and dialogs answered by the test.
#include <QTest>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Deadline.h"
#include "ExampleDecks.h"
#include "ProjectFixture.h"
#include "engine/BuiltinPowerPoint.h"
#include "engine/TkdPRES2DOC.h"
#include "support/TkdInfo.h"
#include "ui/TkdFrmMain.h"

using sw::ui::TkdFrmMain;

// Answers every dialog as the test says; nothing waits for a person.
struct ScriptedDialogs : sw::ui::TkdDialogs {
    std::string folder, files, saveAs;  // "" answers as Cancel would
    std::vector<std::string> errors;    // the messages shown, as "Title: Message"
    int opens = 0, saves = 0;           // OpenFiles and SaveFile asked
    std::string BrowseForFolder(const std::string&) override { return folder; }
    void ShowError(const std::string& Title, const std::string& Message) override {
        errors.push_back(Title + ": " + Message);
    }
    bool OpenFiles(const std::string&, std::string& Name, bool) override {
        ++opens;
        if (files.empty()) return false;
        Name = files;
        return true;
    }
    bool SaveFile(const std::string&, const std::string&, std::string& Name) override {
        ++saves;
        if (saveAs.empty()) return false;
        Name = saveAs;
        return true;
    }
};

// The project fixture, the support services (pages recorded), the window.
struct Window : sw::test::ProjectFixture {
    std::vector<std::string> opened;
    TkdInfo info{*app, Files(), [this](const std::string& t) { opened.push_back(t); }};
    ScriptedDialogs dialogs;
    std::unique_ptr<TkdFrmMain> window;

    explicit Window(const std::string& options = "") {
        sw::engine::RegisterBuiltinPowerPoint();
        project->ConvertorClass = &TkdConvertor::Create<TkdPRES2DOC>;
        info.Project = project.get();
        project->CommandOptions = options;
        window = std::make_unique<TkdFrmMain>(*project, info, &matcher, dialogs);
    }
    void Decks(int count, const std::string& folder = "in/") {
        static const std::string deck = sw::test::exampleTalkPptx();
        for (int i = 0; i < count; ++i) tmp.write(folder + "talk" + std::to_string(i) + ".pptx", deck);
    }
    void SourceAndTarget() {
        window->eSource->setText(QString::fromStdString(In() + "*.ppt?"));
        window->eTarget->setText(QString::fromStdString(Out()));
    }
    bool WaitIdle() { return Wait([&] { return window->State() == TkdFrmMain::RunState::Idle; }); }
    // Runs the window's loop until `done` holds; false after the wait limit.
    template <class Done>
    static bool Wait(Done&& done) {
        return QTest::qWaitFor(std::forward<Done>(done), static_cast<int>(sw::test::WaitLimit.count()));
    }
    // The list as the window's view shows it, through its model.
    int Rows() const { return window->lViewer->model()->rowCount(); }
    QString Cell(int row, int column) const {
        return window->lViewer->model()->index(row, column).data().toString();
    }
    QStringList Column(int column) const {
        QStringList texts;
        for (int i = 0; i < Rows(); ++i) texts << Cell(i, column);
        return texts;
    }
    int Image(int row) const { return window->lViewer->model()->index(row, 0).data(Qt::UserRole).toInt(); }
};

