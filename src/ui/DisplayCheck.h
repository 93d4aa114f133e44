#pragma once
#include <string>

namespace sw::ui {

// Whether an X server answers at the display `Display` names (the DISPLAY
// variable: "[host]:number[.screen]"): its local socket for ":0" and
// "unix:0", TCP port 6000 + number for "host:number". Qt ends the program
// when it cannot reach the display, so the window road asks first.
bool XServerAnswers(const std::string& Display);

}  // namespace sw::ui
