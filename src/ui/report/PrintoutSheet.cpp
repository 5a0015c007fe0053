#include "ui/report/PrintoutSheet.h"

#include "ui/common/Appearance.h"
#include "ui/common/Organisation.h"
#include "ui/mainform/MainWindowTexts.h"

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

} // namespace

PrintoutSheet::PrintoutSheet()
{
    const auto label = [this](const QString& name, int x, int y, const QFont& font, const QString& text) {
        m_elements.push_back({name, Kind::Label, QRect(x, y, 0, 0), font, TopLeftFlags, {}, false, text});
    };
    const auto filled = [&label](const QString& name, int x, int y) {
        label(name, x, y, ArialFont(16), name);
    };
    const auto rule = [this](const QString& name, int x, int y, int width) {
        m_elements.push_back({name, Kind::Rule, QRect(x, y, width, 1), {}, 0, {}, false, {}});
    };
    const QFont heading = ArialFont(16, true, true);
    const QFont mark = TahomaFont(11);

    m_elements.push_back({u"Image1"_s, Kind::Picture, QRect(475, 24, 216, 97), {}, 0, {}, false, {}});
    label(u"Label23"_s, 86, 112, ArialFont(19, true), u"Tolvanix 3.3"_s);
    m_elements.push_back({u"Label16"_s, Kind::FixedLabel, QRect(84, 150, 600, 54), ArialFont(19, true),
                          Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, SheetWhite, false,
                          u"Label16"_s});
    filled(u"Label2"_s, 85, 210);
    filled(u"Label27"_s, 301, 210);
    rule(u"Shape1"_s, 80, 245, 600);
    label(u"Label17"_s, 81, 281, heading, u"Sportler:"_s);
    filled(u"Label1"_s, 84, 314);
    filled(u"Label4"_s, 307, 314);
    filled(u"Label3"_s, 526, 314);
    filled(u"Label6"_s, 83, 349);
    filled(u"Label5"_s, 307, 349);
    filled(u"Label28"_s, 83, 385);
    label(u"Label18"_s, 82, 424, heading, u"Anthropometrische Daten:"_s);
    label(u"Label31"_s, 405, 455, mark, u"2"_s);
    filled(u"Label7"_s, 83, 459);
    filled(u"Label9"_s, 411, 459);
    filled(u"Label8"_s, 84, 495);
    filled(u"Label24"_s, 411, 495);
    label(u"Label19"_s, 80, 531, heading, u"Auswertung"_s);
    filled(u"Label13"_s, 86, 572);
    filled(u"Label21"_s, 86, 590);
    label(u"Label20"_s, 80, 625, mark, u"1"_s);
    filled(u"Label14"_s, 86, 630);
    filled(u"Label12"_s, 86, 670);
    filled(u"Label15"_s, 86, 710);
    m_elements.push_back({u"Label10"_s, Kind::FixedLabel, QRect(90, 759, 584, 34), ArialFont(19, true),
                          Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, SheetWhite, false, u"Label10"_s});
    m_elements.push_back({u"Label11"_s, Kind::FixedLabel, QRect(86, 791, 590, 88), ArialFont(16, true),
                          Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, DesignGreen, true, u"Label11"_s});
    rule(u"Shape2"_s, 86, 900, 155);
    label(u"Label22"_s, 80, 903, mark, u"1"_s);
    label(u"Label25"_s, 92, 905, ArialFont(12),
          u"Die tatsächliche Erwachsenenhöhe kann bei Jungen um ±5,4 cm bzw. bei Mädchen um ±6,8 cm "
          u"abweichen."_s);
    label(u"Label30"_s, 80, 920, mark, u"2"_s);
    label(u"Label29"_s, 92, 922, ArialFont(12),
          u"Das tatsächliche Alter kann bei Jungen und bei Mädchen um 0,5 Jahre abweichen"_s);
    rule(u"Shape3"_s, 86, 940, 600);

    const Organisation& organisation = OrganisationSettings();
    label(u"Label26"_s, 79, 947, ArialFont(11, true), organisation.printoutContactLine);
    m_logo = organisation.logo;
}

void PrintoutSheet::fillFrom(const MainWindowTexts& t)
{
    setText(u"Label1"_s, u"Name: "_s + t.surname + u", "_s + t.firstName);
    setText(u"Label2"_s, u"Testdatum: "_s + t.testDate);
    setText(u"Label3"_s, u"Geschlecht: "_s + t.sex);
    setText(u"Label4"_s, u"Geburtsdatum: "_s + t.birthDate);
    setText(u"Label5"_s, u"Kader: "_s + t.squad);
    setText(u"Label6"_s, u"Sportart: "_s + t.sport);
    setText(u"Label7"_s, u"Körpermasse: "_s + t.bodyMass + u" kg"_s);
    setText(u"Label8"_s, u"Körperhöhe sitzend: "_s + t.sittingHeight + u" cm"_s);
    setText(u"Label9"_s, u"Körperhöhe stehend: "_s + t.standingHeight + u" cm"_s);
    setText(u"Label24"_s, u"Body-Mass-Index (BMI):"_s + t.bodyMassIndex + u" kg/m²"_s);
    setText(u"Label10"_s, u"Reifegrad: "_s + t.maturityClass);
    setText(u"Label11"_s, t.maturityDescription);
    find(u"Label11"_s)->background = ExplanationGrey;
    setText(u"Label12"_s,
            u"prozentuale Erwachsenenhöhe:                  "_s + t.percentOfAdultHeight + u" %"_s);
    setText(u"Label13"_s, u"geschätzter Zeitpunkt des  "_s);
    setText(u"Label21"_s, u"maximalen Wachstumsschubes:                "_s + t.ageAtPhv + u" Jahre "_s);
    setText(u"Label14"_s, u"geschätzte Erwachsenenhöhe:                  "_s + t.adultHeight + u" cm"_s);
    setText(u"Label15"_s, u"geschätzte Wachstumsreserve:                  "_s + t.growthReserve + u" cm"_s);
    setText(u"Label27"_s, u"Testuhrzeit: "_s + t.testTime);
    setText(u"Label16"_s, Title);
    setText(u"Label28"_s, t.remark.isEmpty() ? u"Anmerkung: keine"_s : u"Anmerkung: "_s + t.remark);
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

PrintoutSheet::Element* PrintoutSheet::find(const QString& name)
{
    const auto it = std::find_if(m_elements.begin(), m_elements.end(),
                                 [&name](const Element& element) { return element.name == name; });
    return it == m_elements.end() ? nullptr : &*it;
}

const PrintoutSheet::Element* PrintoutSheet::find(const QString& name) const
{
    return const_cast<PrintoutSheet*>(this)->find(name);
}

void PrintoutSheet::setText(const QString& name, const QString& text)
{
    if (Element* element = find(name))
        element->text = text;
}

} // namespace tolvanix::ui
