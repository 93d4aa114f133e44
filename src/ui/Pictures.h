#pragma once
#include <QIcon>
#include <QWidget>

namespace sw::ui {

// The window's pictures: from the desktop's icon theme (freedesktop names)
// when it has them and they stand out on the palette of the moment, else the
// program's own, drawn here for that palette, so that the window looks right
// on any desktop, light or dark. The first three are a result row's state, in
// the order of a row's status number (0 pending, 1 converted, 2 failed);
// then the tool bar's.
enum class Picture { Pending, Converted, Failed, Open, New, Save, SaveAs, Update, Help, Home, Support, About, Config, Product };

// The picture for the application's palette: made once and kept, and made
// anew when the palette's window or base colour is no longer the one it was
// made for. Window thread only.
QIcon PictureOf(Picture Which);

// Drops every picture made so far, so that the next PictureOf makes each
// anew: for a palette or icon theme change (QEvent::PaletteChange,
// QEvent::ThemeChange), after which the holders of a picture ask again.
void ForgetPictures();

// Gives `Box` (a check box or radio button) an indicator whose frame stands
// out on any palette: the application's style, with the indicator framed in
// a colour between the window's and its text's that contrasts with the
// window. Fusion, the style under GTK desktops, frames it a shade darker
// than the window and fills it with the base colour: on a dark palette an
// unchecked box is a dark square on a dark window, all but invisible.
void FrameIndicator(QWidget* Box);

}  // namespace sw::ui
