// The printout sheet as one page: every element with its place, size, font
// and text, drawn by paint() in sheet pixels (96 dpi). The window, the printer
// and the PDF file draw the same sheet through it.
#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>
#include <vector>

class QPainter;

namespace tolvanix::ui {

struct MainWindowTexts;

class PrintoutSheet
{
public:
    static constexpr int Width = 742;
    static constexpr int Height = 1009;
    static constexpr int PixelsPerInch = 96;

    // The static elements with the contact line and the logo, and the filled
    // labels with their design captions.
    PrintoutSheet();

    // Puts the main window's entries and results into the labels.
    void fillFrom(const MainWindowTexts& texts);

    // An element's text exactly as filled; empty for an unknown name.
    QString text(const QString& name) const;
    // The background a fixed label paints; invalid for the others.
    QColor background(const QString& name) const;
    // The box the element occupies on the sheet; for labels that size
    // themselves, the box of their text.
    QRect box(const QString& name) const;
    QFont font(const QString& name) const;

    // Draws the whole sheet with its top-left corner at the painter's origin,
    // one unit per sheet pixel.
    void paint(QPainter* painter) const;
    QImage toImage() const;

private:
    enum class Kind
    {
        Label,      // sizes itself to its text
        FixedLabel, // clips its text to its box
        Rule,
        Picture,
    };

    struct Element
    {
        QString name;
        Kind kind;
        QRect box; // labels that size themselves: only the top-left corner counts
        QFont font;
        int flags = 0;
        QColor background;
        bool centreVertically = false;
        QString text;
    };

    Element* find(const QString& name);
    const Element* find(const QString& name) const;
    void setText(const QString& name, const QString& text);
    void paintLabel(QPainter* painter, const Element& element) const;
    void paintLogo(QPainter* painter, const Element& element) const;

    std::vector<Element> m_elements;
    QImage m_logo;
};

} // namespace tolvanix::ui
