// The page area of the manual viewer, tolvanix::ui::ManualPageView: on Qt
// PDF's view where Qt has it, drawn by Poppler where it does not (MinGW).
// Both offer the window the same calls.
#pragma once

#ifdef TOLVANIX_QT_PDF
#include "ui/help/ManualPageViewQtPdf.h"
#else
#include "ui/help/ManualPageViewPoppler.h"
#endif
