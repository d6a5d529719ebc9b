#pragma once

#include "providers/provider_value.h"
#include "providers/settle_future.h"

#include <QFuture>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

// Edits of a stored list that is saved whole (the synchronised template documents). An edit
// is a function of the current list; it runs on the stored list, never on a stand-in shown
// while that has not arrived: edits made before the first stored value wait for it, so that
// an early save cannot overwrite the stored list with one derived from nothing. While saves
// are under way the next edit starts from the last list saved, so quick edits in a row do not
// undo each other before the stream reports them.
template<class T>
class StoredListEditor
{
public:
    using Edit = std::function<QList<T>(const QList<T> &)>;
    using Save = std::function<QFuture<void>(const QList<T> &)>;
    // Called on the context's thread once the list was written (after the save), or with the
    // failure's text.
    using Done = std::function<void(const std::optional<QString> &error)>;

    StoredListEditor(QObject *context, StreamProvider<QList<T>> &stream, Save save)
        : m_context(context), m_stream(stream), m_save(std::move(save))
    {
        QObject::connect(&m_stream, &ProviderNotifier::changed, context, [this] { adoptStream(); });
        adoptStream();
    }

    // A Done that reports through the owner's toast(message, icon) signal: `doneMessage` once
    // the list was written, "保存失败：" and the reason otherwise; nothing once the owner is gone.
    template<class Owner>
    static Done toasting(Owner *owner, const QString &doneMessage)
    {
        return [self = QPointer<Owner>(owner), doneMessage](const std::optional<QString> &error) {
            if (!self)
                return;
            if (error)
                emit self->toast(QStringLiteral("保存失败：") + *error, QStringLiteral("error_outline"));
            else
                emit self->toast(doneMessage, QStringLiteral("check_circle_outline"));
        };
    }

    // The stored list has arrived.
    bool ready() const { return m_base.has_value(); }
    // Edits waiting for it.
    int waiting() const { return int(m_waiting.size()); }

    void apply(Edit edit, Done done)
    {
        if (!m_base) {
            m_waiting.push_back({std::move(edit), std::move(done)});
            return;
        }
        const QList<T> next = edit(*m_base);
        m_base = next;
        ++m_inFlight;
        settleFuture(
            m_save(next), m_context,
            [this, done] {
                --m_inFlight;
                done(std::nullopt);
            },
            [this, done](const QString &error) {
                --m_inFlight;
                // The stored list stays as it was: start again from what the stream holds.
                if (m_inFlight == 0 && m_stream.hasValue())
                    m_base = *m_stream.latest();
                done(error);
            });
    }

private:
    struct Waiting
    {
        Edit edit;
        Done done;
    };

    void adoptStream()
    {
        if (!m_stream.hasValue() || m_inFlight > 0)
            return;
        m_base = *m_stream.latest();
        std::vector<Waiting> waiting = std::exchange(m_waiting, {});
        for (Waiting &entry : waiting)
            apply(std::move(entry.edit), std::move(entry.done));
    }

    QObject *m_context;
    StreamProvider<QList<T>> &m_stream;
    Save m_save;
    std::optional<QList<T>> m_base;
    std::vector<Waiting> m_waiting;
    int m_inFlight = 0;
};
