#include "ui/common/SaveTarget.h"

#include "ui/common/Dialogs.h"

#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace tolvanix::ui {

QString WithEnding(const QString& chosen, const QString& ending)
{
    if (QFileInfo::exists(chosen) || chosen.endsWith(ending, Qt::CaseInsensitive))
        return chosen;
    return chosen + ending;
}

std::optional<data::FileReplacement::Existing> AgreeToReplace(QWidget* parent, const QString& target)
{
    const QFileInfo info(target);
    if (!info.exists() && !info.isSymLink())
        return data::FileReplacement::Existing::Keep;
    if (!Dialogs::question(parent, u"Datei ist bereits vorhanden! Soll sie überschrieben werden?"_s))
        return std::nullopt;
    return data::FileReplacement::Existing::Replace;
}

} // namespace tolvanix::ui
