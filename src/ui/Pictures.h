#pragma once
#include <QIcon>

namespace sw::ui {

// The window's pictures: from the desktop's icon theme (freedesktop names)
// when it has them, else the program's own, drawn here, so that the window
// looks right on any desktop. The first three are a result row's state, in
// the order of a row's status number (0 pending, 1 converted, 2 failed);
// then the tool bar's.
enum class Picture { Pending, Converted, Failed, Open, New, Save, SaveAs, Update, Help, Home, Support, About, Config, Product };
QIcon PictureOf(Picture Which);

}  // namespace sw::ui
