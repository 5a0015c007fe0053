// Loads and calculations that may take a while run off the GUI thread; when
// one takes longer than half a second a German progress dialog shows how far
// it is and offers "Abbrechen". The work reads what the windows show but
// changes nothing: the caller applies its result afterwards, and drops it
// when the user cancelled, so that a cancel leaves everything as it was.
#pragma once

#include "data/work/TaskProgress.h"

#include <QRunnable>
#include <QString>
#include <QThreadPool>
#include <functional>
#include <optional>
#include <type_traits>

class QWidget;

namespace tolvanix::ui {

class BackgroundWork
{
    // The only owner of the value, so that the last of it goes in run().
    template <typename T> class Disposal : public QRunnable
    {
    public:
        explicit Disposal(T&& value) : m_value(std::move(value)) {}
        void run() override { m_value.reset(); }

    private:
        std::optional<T> m_value;
    };

public:
    // Runs `work` on a thread of its own and waits for it, the window being
    // blocked by the dialog meanwhile. False when the user cancelled (the work
    // has ended then too).
    static bool run(QWidget* parent, const QString& label,
                    const std::function<void(data::TaskProgress&)>& work);

    // Frees `value` on a pool thread: freeing the athletes of a million
    // records would hold the GUI thread for most of a second. The pool is
    // waited for when the application ends.
    template <typename T> static void dispose(T&& value)
    {
        static_assert(!std::is_lvalue_reference_v<T>, "hand the value over with std::move");
        QThreadPool::globalInstance()->start(new Disposal<T>(std::move(value)));
    }

    // How long the work runs before the dialog shows (tests: 0); the
    // printing of many pages (PageProgress) waits as long.
    static void setDialogDelay(int milliseconds);
    static int dialogDelay();
};

} // namespace tolvanix::ui
