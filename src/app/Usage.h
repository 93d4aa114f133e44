#pragma once
#include <string>

// The text of `slidewright --help`: the command-line forms, every option with
// its type, default and meaning (from the one list of options), the exit
// codes and where the files beside the program live. The manual page and the
// README's options table are checked against the same list.
std::string UsageText();
// "slidewright <version>".
std::string VersionText();

// Exit codes of the program.
inline constexpr int kExitDone = 0;          // the run ended (files may have failed)
inline constexpr int kExitEndFailed = 1;     // the run could not finish its end (log, no worker)
inline constexpr int kExitCannotStart = 2;   // a run cannot start, or a wrong argument
inline constexpr int kExitFilesFailed = 3;   // with FailureExitCode=1: files failed
