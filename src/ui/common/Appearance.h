// The look of the windows' controls: design fonts, backgrounds and text
// colours. The colours and fonts themselves are shared with the printed
// pages (ui/drawing/Style.h).
#pragma once

#include "drawing/Style.h"

#include <QColor>

class QPushButton;
class QWidget;

namespace tolvanix::ui {

void SetDesignFont(QWidget* widget, int pixelSize, bool bold);

// Fills the widget's background with the colour (its palette's window role).
void SetBackground(QWidget* widget, const QColor& colour);
QColor Background(const QWidget* widget);
// The colour of the widget's own text: labels and group-box captions use the
// window-text role, buttons the button-text role, text boxes the text role.
void SetTextColour(QWidget* widget, const QColor& colour);
QColor TextColour(const QWidget* widget);
// A button's face and caption colours. Styles that draw the system's own
// button face (Windows) ignore the palette's face colour; there a style sheet
// draws the face in the colour, so that a light caption stays readable.
void SetButtonColours(QPushButton* button, const QColor& face, const QColor& caption);

// The two grid windows (editor and import) as they are created: Arial 11,
// the initial green, the panel of buttons white.
void ApplyGridWindowLook(QWidget* window, QWidget* panel);

} // namespace tolvanix::ui
