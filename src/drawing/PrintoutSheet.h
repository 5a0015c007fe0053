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
#include <optional>
#include <vector>

class QPainter;

namespace tolvanix::data {
struct RecordTexts;
}

namespace tolvanix::ui {

// The sheet's elements, top to bottom; the comment names each one's object
// name on the form.
enum class SheetElement
{
    Logo,                  // Image1
    VersionLine,           // Label23
    Title,                 // Label16
    TestDateLine,          // Label2
    TestTimeLine,          // Label27
    TopRule,               // Shape1
    AthleteHeading,        // Label17
    NameLine,              // Label1
    BirthDateLine,         // Label4
    SexLine,               // Label3
    SportLine,             // Label6
    SquadLine,             // Label5
    RemarkLine,            // Label28
    AnthropometryHeading,  // Label18
    AnthropometryNoteMark, // Label31
    MassLine,              // Label7
    StandingHeightLine,    // Label9
    SittingHeightLine,     // Label8
    BodyMassIndexLine,     // Label24
    EvaluationHeading,     // Label19
    PhvCaption,            // Label13
    PhvLine,               // Label21
    AdultHeightNoteMark,   // Label20
    AdultHeightLine,       // Label14
    PercentLine,           // Label12
    GrowthReserveLine,     // Label15
    MaturityClassLine,     // Label10
    MaturityDescription,   // Label11
    NoteRule,              // Shape2
    FirstNoteMark,         // Label22
    FirstNote,             // Label25
    SecondNoteMark,        // Label30
    SecondNote,            // Label29
    ContactRule,           // Shape3
    ContactLine,           // Label26
};

// "Label23" for VersionLine and so on.
QString ElementName(SheetElement id);
std::optional<SheetElement> ElementNamed(const QString& name);

class PrintoutSheet
{
public:
    static constexpr int Width = 742;
    static constexpr int Height = 1009;
    static constexpr int PixelsPerInch = 96;

    // The static elements with the contact line and the logo, and the filled
    // labels with their design captions.
    PrintoutSheet();

    // Puts the main window's entries and results (the stored record's texts
    // and the maturity class's description) into the labels.
    void fillFrom(const data::RecordTexts& texts, const QString& maturityDescription);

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
        SheetElement id;
        Kind kind;
        QRect box; // labels that size themselves: only the top-left corner counts
        QFont font;
        int flags = 0;
        QColor background;
        bool centreVertically = false;
        QString text;
    };

    Element* find(SheetElement id);
    const Element* find(SheetElement id) const;
    const Element* find(const QString& name) const;
    void setText(SheetElement id, const QString& text);
    void paintLabel(QPainter* painter, const Element& element) const;
    void paintLogo(QPainter* painter, const Element& element) const;

    std::vector<Element> m_elements;
    QImage m_logo;
};

} // namespace tolvanix::ui
