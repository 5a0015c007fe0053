// The base of the test objects whose windows show message boxes and file
// dialogs: they all go through the Dialogs test mode, and every case starts
// with no answers queued and nothing shown. A test that uses it lists this
// header among its sources, for moc.
#pragma once

#include "ui/common/Dialogs.h"

#include <QObject>
#include <QStringList>

namespace tolvanix::test {

class DialogsTestCase : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { ui::Dialogs::setTestMode(true); }
    void init() { ui::Dialogs::clear(); }
};

// The texts of the boxes shown so far, in order.
inline QStringList BoxTexts()
{
    QStringList texts;
    for (const ui::ShownBox& box : ui::Dialogs::shownBoxes())
        texts.append(box.text);
    return texts;
}

} // namespace tolvanix::test
