#include "ui/import/ImportGridView.h"

namespace tolvanix::ui::import {

void ImportGridView::keyboardSearch(const QString& search)
{
    Q_UNUSED(search);
}

} // namespace tolvanix::ui::import
