#pragma once
// A device that takes everything and keeps nothing, so a benchmark of a
// writer measures the formatting and not the disk.
#include <QIODevice>

class NullDevice : public QIODevice
{
public:
    NullDevice() { open(QIODevice::WriteOnly); }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char*, qint64 size) override { return size; }
};
