// Checks of a window's controls against their design.
#pragma once

#include <QLineEdit>
#include <QPushButton>
#include <QRect>
#include <QString>
#include <QTest>
#include <QWidget>

namespace tolvanix::test {

// Position and size, an Arial font of the pixel size and weight, and the text
// of a button or edit box. The first difference fails the running test; the
// caller checks QTest::currentTestFailed() before it goes on.
inline void CompareControl(const QWidget* control, const QRect& geometry, int pixelSize, bool bold,
                           const QString& text)
{
    QVERIFY(control);
    QCOMPARE(control->geometry(), geometry);
    QCOMPARE(control->font().family(), QStringLiteral("Arial"));
    QCOMPARE(control->font().pixelSize(), pixelSize);
    QCOMPARE(control->font().bold(), bold);
    if (const auto* button = qobject_cast<const QPushButton*>(control))
        QCOMPARE(button->text(), text);
    if (const auto* edit = qobject_cast<const QLineEdit*>(control))
        QCOMPARE(edit->text(), text);
}

} // namespace tolvanix::test
