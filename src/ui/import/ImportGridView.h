// The import grid's view: a table view in which typing a letter does not
// move the current cell; only the mouse and the cursor keys do.
#pragma once

#include <QTableView>

namespace tolvanix::ui::import {

class ImportGridView : public QTableView
{
    Q_OBJECT

public:
    using QTableView::QTableView;

    void keyboardSearch(const QString& search) override;
};

} // namespace tolvanix::ui::import
