/*
 * Scripted objects stand in for a PowerPoint automation server, and all of them share one
 * PowerPointScript by reference, so the script must outlive every object made from it.
 * ScriptedPowerPoint counts itself as a connection when built and hands out a
 * ScriptedPresentations on "Presentations". Each Call on that collection returns a new
 * ScriptedPresentation bound to the first argument as its source. That presentation's SaveAs
 * writes "rtf of <source>" to the target unless one of the script's failure settings matches.
 * Every get, set and call is recorded as a line under the script's lock, so tests can check the
 * order of calls afterwards.
 */
#pragma once
#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/automation/AutoObject.h"

// A scripted stand-in for PowerPoint: records every member call as a line
// ("get Version", "set Visible=True", "call Open(/in/a.ppt,False)", ...)
// and fails where it is told to.
struct PowerPointScript {
    std::mutex lock;
    std::vector<std::string> calls;
    // Raised by each ScriptedPowerPoint constructor and never lowered, so it counts objects made,
    // not objects alive.
    int connections = 0;
    bool failVersion = false;
    bool failClose = false;
    std::string versionText = "16.0";
    // Each of these match strings is ignored while empty; otherwise a plain substring test on the
    // path decides.
    std::string failOpenFor;  // Open fails for sources containing this
    std::string failSaveFor;  // SaveAs fails for targets containing this
    std::string throwOddFor;  // SaveAs throws something that is not a std::exception for these
    // Another writer's file that appears under the target's name just before
    // the save (for targets containing this), as a second run would make it.
    std::string appearBeforeSave;

    void Record(const std::string& call) {
        std::lock_guard guard(lock);
        calls.push_back(call);
    }
    std::vector<std::string> Calls() {
        std::lock_guard guard(lock);
        return calls;
    }
};

class ScriptedPresentation : public sw::automation::AutoObject {
public:
    ScriptedPresentation(PowerPointScript& script, std::string source) : script_(script), source_(std::move(source)) {}
    sw::automation::Variant Get(const std::string& name) override {
        script_.Record("get " + name);
        // Answers true only when the source path holds "macro", for example "/in/macro.pptm".
        if (name == "HasVBProject") return source_.find("macro") != std::string::npos;
        throw sw::automation::EOleError("Unknown name: " + name);
    }
    void Set(const std::string& name, const sw::automation::Variant&) override {
        throw sw::automation::EOleError("Unknown name: " + name);
    }
    sw::automation::Variant Call(const std::string& name, const std::vector<sw::automation::Variant>& args) override {
        std::string line = "call " + name + "(";
        // Arguments are joined by commas without spaces, giving lines such as "call
        // SaveAs(/out/a.rtf,...)".
        for (std::size_t i = 0; i < args.size(); ++i) line += (i ? "," : "") + args[i].AsString();
        script_.Record(line + ")");
        if (name == "SaveAs") {
            // args.at throws std::out_of_range when SaveAs comes without arguments, but the call
            // is already recorded by then.
            const std::string target = args.at(0).AsString();
            if (!script_.failSaveFor.empty() && target.find(script_.failSaveFor) != std::string::npos)
                throw sw::automation::EOleError("PowerPoint could not save " + target);
            // Throws an int so that callers meet an exception outside the std::exception
            // hierarchy.
            if (!script_.throwOddFor.empty() && target.find(script_.throwOddFor) != std::string::npos) throw 42;
            // The other writer's file is written before the keep-existing check, so a save asked
            // to keep files sees it and reports kOleErrorFileExists.
            if (!script_.appearBeforeSave.empty() && target.find(script_.appearBeforeSave) != std::string::npos)
                std::ofstream(target) << "another writer's";
            // A save asked to keep an existing file leaves a taken name alone.
            if (args.size() > 2 && args[2].AsBool() && std::ifstream(target))
                throw sw::automation::EOleError("taken: " + target, sw::automation::kOleErrorFileExists);
            // Otherwise the target is created or truncated, so without the keep flag an existing
            // file is replaced.
            std::ofstream(target) << "rtf of " << source_;
        } else if (name == "Close" && script_.failClose) {
            throw sw::automation::EOleError("Close failed");
        }
        return {};
    }

private:
    PowerPointScript& script_;
    std::string source_;
};

class ScriptedPresentations : public sw::automation::AutoObject {
public:
    explicit ScriptedPresentations(PowerPointScript& script) : script_(script) {}
    sw::automation::Variant Get(const std::string& name) override {
        throw sw::automation::EOleError("Unknown name: " + name);
    }
    void Set(const std::string& name, const sw::automation::Variant&) override {
        throw sw::automation::EOleError("Unknown name: " + name);
    }
    sw::automation::Variant Call(const std::string& name, const std::vector<sw::automation::Variant>& args) override {
        // The source is read before anything is recorded, so a call without arguments throws and
        // leaves no line.
        const std::string source = args.at(0).AsString();
        std::string line = "call " + name + "(" + source;
        for (std::size_t i = 1; i < args.size(); ++i) line += "," + args[i].AsString();
        script_.Record(line + ")");
        // The failed Open is still recorded, and no presentation is handed out for it.
        if (!script_.failOpenFor.empty() && source.find(script_.failOpenFor) != std::string::npos)
            throw sw::automation::EOleError("PowerPoint can't open " + source);
        return std::shared_ptr<sw::automation::AutoObject>(std::make_shared<ScriptedPresentation>(script_, source));
    }

private:
    PowerPointScript& script_;
};

class ScriptedPowerPoint : public sw::automation::AutoObject {
public:
    explicit ScriptedPowerPoint(PowerPointScript& script) : script_(script) {
        // The count is raised under the script's lock because objects may be built on several
        // threads.
        std::lock_guard guard(script.lock);
        ++script.connections;
    }
    sw::automation::Variant Get(const std::string& name) override {
        script_.Record("get " + name);
        if (name == "Version") {
            // The get is recorded before the failure, so a failed Version still appears among the
            // calls.
            if (script_.failVersion) throw sw::automation::EOleError("Version failed");
            return script_.versionText;
        }
        if (name == "Presentations")
            return std::shared_ptr<sw::automation::AutoObject>(std::make_shared<ScriptedPresentations>(script_));
        if (name == "Path") return "/opt/office";
        throw sw::automation::EOleError("Unknown name: " + name);
    }
    void Set(const std::string& name, const sw::automation::Variant& value) override {
        // Every Set is recorded and accepted; no name is rejected here.
        script_.Record("set " + name + "=" + value.AsString());
    }
    sw::automation::Variant Call(const std::string& name, const std::vector<sw::automation::Variant>&) override {
        // Arguments are ignored, so each call records as "call Name()".
        script_.Record("call " + name + "()");
        return {};
    }

private:
    PowerPointScript& script_;
};
