#include "drawing/PrintoutSheet.h"

#include "data/records/Organisation.h"
#include "data/records/StoredAssessment.h"
#include "drawing/OrganisationLogo.h"
#include "drawing/Style.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace tolvanix::ui {

namespace {

constexpr int TopLeftFlags = Qt::AlignLeft | Qt::AlignTop | Qt::TextExpandTabs;

// The logo is drawn from its box's corner at the size the sheet was laid out
// for; a larger picture is scaled down to it, keeping its proportions.
constexpr QSize LogoSize(200, 82);

const QColor SheetWhite(255, 255, 255);
const QColor DesignGreen(192, 220, 192); // the explanation box until the first fill
const QColor ExplanationGrey(0xEE, 0xEE, 0xEE);

const QString Title = u"Bestimmung des biologischen Reifegrades sowie Prognose der \n\r finalen Körperhöhe "
                      u"bei Mädchen und Jungen"_s;

// Line breaks of any kind (CR LF, LF CR, lone CR or LF) become one new line.
QString DrawnText(const QString& text)
{
    QString result;
    result.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u'\r' || c == u'\n') {
            result += u'\n';
            if (i + 1 < text.size()) {
                const QChar next = text.at(i + 1);
                if ((next == u'\r' || next == u'\n') && next != c)
                    ++i;
            }
        } else {
            result += c;
        }
    }
    return result;
}

struct ElementNaming
{
    SheetElement id;
    const char16_t* name;
};

// The elements' object names on the form, which the tests and the design use.
constexpr ElementNaming ElementNames[] = {
    {SheetElement::Logo, u"Image1"},
    {SheetElement::VersionLine, u"Label23"},
    {SheetElement::Title, u"Label16"},
    {SheetElement::TestDateLine, u"Label2"},
    {SheetElement::TestTimeLine, u"Label27"},
    {SheetElement::TopRule, u"Shape1"},
    {SheetElement::AthleteHeading, u"Label17"},
    {SheetElement::NameLine, u"Label1"},
    {SheetElement::BirthDateLine, u"Label4"},
    {SheetElement::SexLine, u"Label3"},
    {SheetElement::SportLine, u"Label6"},
    {SheetElement::SquadLine, u"Label5"},
    {SheetElement::RemarkLine, u"Label28"},
    {SheetElement::AnthropometryHeading, u"Label18"},
    {SheetElement::AnthropometryNoteMark, u"Label31"},
    {SheetElement::MassLine, u"Label7"},
    {SheetElement::StandingHeightLine, u"Label9"},
    {SheetElement::SittingHeightLine, u"Label8"},
    {SheetElement::BodyMassIndexLine, u"Label24"},
    {SheetElement::EvaluationHeading, u"Label19"},
    {SheetElement::PhvCaption, u"Label13"},
    {SheetElement::PhvLine, u"Label21"},
    {SheetElement::AdultHeightNoteMark, u"Label20"},
    {SheetElement::AdultHeightLine, u"Label14"},
    {SheetElement::PercentLine, u"Label12"},
    {SheetElement::GrowthReserveLine, u"Label15"},
    {SheetElement::MaturityClassLine, u"Label10"},
    {SheetElement::MaturityDescription, u"Label11"},
    {SheetElement::NoteRule, u"Shape2"},
    {SheetElement::FirstNoteMark, u"Label22"},
    {SheetElement::FirstNote, u"Label25"},
    {SheetElement::SecondNoteMark, u"Label30"},
    {SheetElement::SecondNote, u"Label29"},
    {SheetElement::ContactRule, u"Shape3"},
    {SheetElement::ContactLine, u"Label26"},
};

} // namespace

QString ElementName(SheetElement id)
{
    for (const ElementNaming& naming : ElementNames) {
        if (naming.id == id)
            return QString::fromUtf16(naming.name);
    }
    return {};
}

std::optional<SheetElement> ElementNamed(const QString& name)
{
    for (const ElementNaming& naming : ElementNames) {
        if (name == QStringView(naming.name))
            return naming.id;
    }
    return std::nullopt;
}

PrintoutSheet::PrintoutSheet()
{
    using E = SheetElement;
    const auto label = [this](E id, int x, int y, const QFont& font, const QString& text) {
        m_elements.push_back({id, Kind::Label, QRect(x, y, 0, 0), font, TopLeftFlags, {}, false, text});
    };
    // Until the first fill, a filled label shows its design caption, its object name.
    const auto filled = [&label](E id, int x, int y) { label(id, x, y, ArialFont(16), ElementName(id)); };
    const auto rule = [this](E id, int x, int y, int width) {
        m_elements.push_back({id, Kind::Rule, QRect(x, y, width, 1), {}, 0, {}, false, {}});
    };
    const QFont heading = ArialFont(16, true, true);
    const QFont mark = TahomaFont(11);

    m_elements.push_back({E::Logo, Kind::Picture, QRect(475, 24, 216, 97), {}, 0, {}, false, {}});
    label(E::VersionLine, 86, 112, ArialFont(19, true), u"Tolvanix 3.3"_s);
    m_elements.push_back({E::Title, Kind::FixedLabel, QRect(84, 150, 600, 54), ArialFont(19, true),
                          Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, SheetWhite, false,
                          ElementName(E::Title)});
    filled(E::TestDateLine, 85, 210);
    filled(E::TestTimeLine, 301, 210);
    rule(E::TopRule, 80, 245, 600);
    label(E::AthleteHeading, 81, 281, heading, u"Sportler:"_s);
    filled(E::NameLine, 84, 314);
    filled(E::BirthDateLine, 307, 314);
    filled(E::SexLine, 526, 314);
    filled(E::SportLine, 83, 349);
    filled(E::SquadLine, 307, 349);
    filled(E::RemarkLine, 83, 385);
    label(E::AnthropometryHeading, 82, 424, heading, u"Anthropometrische Daten:"_s);
    label(E::AnthropometryNoteMark, 405, 455, mark, u"2"_s);
    filled(E::MassLine, 83, 459);
    filled(E::StandingHeightLine, 411, 459);
    filled(E::SittingHeightLine, 84, 495);
    filled(E::BodyMassIndexLine, 411, 495);
    label(E::EvaluationHeading, 80, 531, heading, u"Auswertung"_s);
    filled(E::PhvCaption, 86, 572);
    filled(E::PhvLine, 86, 590);
    label(E::AdultHeightNoteMark, 80, 625, mark, u"1"_s);
    filled(E::AdultHeightLine, 86, 630);
    filled(E::PercentLine, 86, 670);
    filled(E::GrowthReserveLine, 86, 710);
    m_elements.push_back({E::MaturityClassLine, Kind::FixedLabel, QRect(90, 759, 584, 34),
                          ArialFont(19, true), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, SheetWhite,
                          false, ElementName(E::MaturityClassLine)});
    m_elements.push_back({E::MaturityDescription, Kind::FixedLabel, QRect(86, 791, 590, 88),
                          ArialFont(16, true), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, DesignGreen,
                          true, ElementName(E::MaturityDescription)});
    rule(E::NoteRule, 86, 900, 155);
    label(E::FirstNoteMark, 80, 903, mark, u"1"_s);
    label(E::FirstNote, 92, 905, ArialFont(12),
          u"Die tatsächliche Erwachsenenhöhe kann bei Jungen um ±5,4 cm bzw. bei Mädchen um ±6,8 cm "
          u"abweichen."_s);
    label(E::SecondNoteMark, 80, 920, mark, u"2"_s);
    label(E::SecondNote, 92, 922, ArialFont(12),
          u"Das tatsächliche Alter kann bei Jungen und bei Mädchen um 0,5 Jahre abweichen"_s);
    rule(E::ContactRule, 86, 940, 600);

    label(E::ContactLine, 79, 947, ArialFont(11, true), data::OrganisationSettings().printoutContactLine);
    m_logo = OrganisationLogo();
}

void PrintoutSheet::fillFrom(const data::RecordTexts& t, const QString& maturityDescription)
{
    using E = SheetElement;
    setText(E::NameLine, u"Name: "_s + t.surname + u", "_s + t.firstName);
    setText(E::TestDateLine, u"Testdatum: "_s + t.testDate);
    setText(E::SexLine, u"Geschlecht: "_s + t.sex);
    setText(E::BirthDateLine, u"Geburtsdatum: "_s + t.birthDate);
    setText(E::SquadLine, u"Kader: "_s + t.squad);
    setText(E::SportLine, u"Sportart: "_s + t.sport);
    setText(E::MassLine, u"Körpermasse: "_s + t.bodyMass + u" kg"_s);
    setText(E::SittingHeightLine, u"Körperhöhe sitzend: "_s + t.sittingHeight + u" cm"_s);
    setText(E::StandingHeightLine, u"Körperhöhe stehend: "_s + t.standingHeight + u" cm"_s);
    setText(E::BodyMassIndexLine, u"Body-Mass-Index (BMI):"_s + t.bodyMassIndex + u" kg/m²"_s);
    setText(E::MaturityClassLine, u"Reifegrad: "_s + t.maturityClass);
    setText(E::MaturityDescription, maturityDescription);
    find(E::MaturityDescription)->background = ExplanationGrey;
    setText(E::PercentLine,
            u"prozentuale Erwachsenenhöhe:                  "_s + t.percentOfAdultHeight + u" %"_s);
    setText(E::PhvCaption, u"geschätzter Zeitpunkt des  "_s);
    setText(E::PhvLine, u"maximalen Wachstumsschubes:                "_s + t.ageAtPhv + u" Jahre "_s);
    setText(E::AdultHeightLine,
            u"geschätzte Erwachsenenhöhe:                  "_s + t.adultHeight + u" cm"_s);
    setText(E::GrowthReserveLine,
            u"geschätzte Wachstumsreserve:                  "_s + t.growthReserve + u" cm"_s);
    setText(E::TestTimeLine, u"Testuhrzeit: "_s + t.testTime);
    setText(E::Title, Title);
    setText(E::RemarkLine, t.remark.isEmpty() ? u"Anmerkung: keine"_s : u"Anmerkung: "_s + t.remark);
}

QString PrintoutSheet::text(const QString& name) const
{
    const Element* element = find(name);
    return element ? element->text : QString();
}

QColor PrintoutSheet::background(const QString& name) const
{
    const Element* element = find(name);
    return element ? element->background : QColor();
}

QFont PrintoutSheet::font(const QString& name) const
{
    const Element* element = find(name);
    return element ? element->font : QFont();
}

QRect PrintoutSheet::box(const QString& name) const
{
    const Element* element = find(name);
    if (!element)
        return {};
    if (element->kind != Kind::Label)
        return element->box;
    const QFontMetrics metrics(element->font);
    return metrics.boundingRect(QRect(element->box.topLeft(), QSize(0, 0)), element->flags,
                                DrawnText(element->text));
}

void PrintoutSheet::paint(QPainter* painter) const
{
    painter->save();
    painter->fillRect(QRect(0, 0, Width, Height), SheetWhite);
    for (const Element& element : m_elements) {
        switch (element.kind) {
        case Kind::Label:
        case Kind::FixedLabel:
            paintLabel(painter, element);
            break;
        case Kind::Rule:
            painter->fillRect(element.box, Qt::black);
            break;
        case Kind::Picture:
            paintLogo(painter, element);
            break;
        }
    }
    painter->restore();
}

QImage PrintoutSheet::toImage() const
{
    QImage image(Width, Height, QImage::Format_RGB32);
    image.setDotsPerMeterX(qRound(PixelsPerInch / 0.0254));
    image.setDotsPerMeterY(qRound(PixelsPerInch / 0.0254));
    image.fill(SheetWhite);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::TextAntialiasing);
    paint(&painter);
    return image;
}

void PrintoutSheet::paintLabel(QPainter* painter, const Element& element) const
{
    const QString text = DrawnText(element.text);
    painter->save();
    painter->setFont(element.font);
    painter->setPen(Qt::black);
    if (element.kind == Kind::Label) {
        painter->drawText(QRect(element.box.topLeft(), QSize(Width * 4, Height * 4)), element.flags, text);
        painter->restore();
        return;
    }
    const QRect& box = element.box;
    if (element.background.isValid())
        painter->fillRect(box, element.background);
    painter->setClipRect(box, Qt::IntersectClip);
    QRect textBox = box;
    if (element.centreVertically) {
        // Centred while the text fits; a longer text starts at the top and is
        // cut at the lower edge.
        const QRect needed =
            painter->boundingRect(QRect(box.left(), 0, box.width(), Height * 4), element.flags, text);
        textBox.setTop(box.top() + std::max(0, (box.height() - needed.height()) / 2));
    }
    textBox.setHeight(Height * 4);
    painter->drawText(textBox, element.flags, text);
    painter->restore();
}

void PrintoutSheet::paintLogo(QPainter* painter, const Element& element) const
{
    if (m_logo.isNull())
        return;
    QSize size = m_logo.size();
    if (size.width() > LogoSize.width() || size.height() > LogoSize.height())
        size = size.scaled(LogoSize, Qt::KeepAspectRatio);
    painter->save();
    painter->setClipRect(element.box, Qt::IntersectClip);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->drawImage(QRect(element.box.topLeft(), size), m_logo);
    painter->restore();
}

PrintoutSheet::Element* PrintoutSheet::find(SheetElement id)
{
    const auto it = std::find_if(m_elements.begin(), m_elements.end(),
                                 [id](const Element& element) { return element.id == id; });
    return it == m_elements.end() ? nullptr : &*it;
}

const PrintoutSheet::Element* PrintoutSheet::find(SheetElement id) const
{
    return const_cast<PrintoutSheet*>(this)->find(id);
}

const PrintoutSheet::Element* PrintoutSheet::find(const QString& name) const
{
    const std::optional<SheetElement> id = ElementNamed(name);
    return id ? find(*id) : nullptr;
}

void PrintoutSheet::setText(SheetElement id, const QString& text)
{
    if (Element* element = find(id))
        element->text = text;
}

} // namespace tolvanix::ui
