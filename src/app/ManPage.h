#pragma once
#include <string>

// The manual page slidewright(1) in roff, made from the same text and option
// list as `slidewright --help`.
std::string ManPage();
