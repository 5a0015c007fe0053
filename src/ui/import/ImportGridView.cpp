#include "ImportGridView.h"

namespace tolvanix::ui::batch {

void ImportGridView::keyboardSearch(const QString& search)
{
    Q_UNUSED(search);
}

} // namespace tolvanix::ui::batch
