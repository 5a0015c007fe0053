// Fitting a window to its monitor ("Bildschirm anpassen"): the window and
// everything on it is scaled by M / D and then maximised.
#pragma once

#include <QMargins>
#include <QSize>

class QScreen;
class QShowEvent;
class QWidget;

namespace tolvanix::ui {

struct ScreenFitScale
{
    int M = 1; // numerator: 1.02 times the monitor's tighter dimension
    int D = 1; // denominator: the window's outer size in that dimension
};

// The height decides when it is the tighter fit or when both fit equally.
ScreenFitScale ComputeScreenFitScale(QSize monitor, QSize windowOuterSize);

// value * m / d rounded to the nearest integer, halves away from zero.
int ScaleByMulDiv(int value, int m, int d);

// The monitor with the largest share of the window, else the nearest one.
QScreen* ScreenHoldingWindow(const QWidget* window);

// Scales positions, sizes and fonts of every control on the window, at every
// depth, and the window's own size and font. Secondary windows parented to
// it, the menu bar and the cell sizes of item views are left alone.
void ScaleWindow(QWidget* window, int m, int d);

// ScaleWindow with the factor for the window's monitor, then showMaximized.
void MaximizeAndScale(QWidget* window);

// The decoration the window manager draws around the window's client area
// (title bar, borders); none before the window has been shown.
QMargins FrameMargins(const QWidget* window);

// Puts the window's frame in the middle of `screen` (the window's own screen
// when none is given).
void CentreOnScreen(QWidget* window, const QScreen* screen = nullptr);

// The start of a grid window's showEvent. False when the showing only
// restores a minimised window; the first real showing also centres the window
// on its screen and gives `firstFocus` the focus.
bool StartShowing(QWidget* window, const QShowEvent* event, bool& shownBefore, QWidget* firstFocus);

} // namespace tolvanix::ui
