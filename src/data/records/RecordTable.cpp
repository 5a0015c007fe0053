#include "data/records/RecordTable.h"

#include "data/records/AthleteRecord.h"

namespace tolvanix::data {

RecordTable::RecordTable(QObject* parent) : TextTable(2, parent)
{
    setRow(0, RecordFileHeaderTexts());
}

RecordTable::~RecordTable() = default;

} // namespace tolvanix::data
