#include "pages/cabinet/desktop/dialogs/fm_due_dialog_state.h"

#include "core/files/cabinet_due.h"
#include "core/utils/date_utils.h"
#include "providers/page_providers.h"
#include "providers/provider_container.h"

#include <QVariantMap>

FmDueDialogState::FmDueDialogState(QObject *parent) : QObject(parent) {}

void FmDueDialogState::componentComplete()
{
    if (ProviderContainer *found = installedProviders(this))
        attach(*found);
}

void FmDueDialogState::attach(ProviderContainer &providers)
{
    if (m_providers)
        return;
    m_providers = &providers;
    // A dialog left open over midnight offers the new day's quick dates; the day picked stays.
    connect(&providers.foundation().nowNotifier(), &ProviderNotifier::changed, this, [this] {
        if (!m_now.isValid() || !m_providers)
            return;
        m_now = m_providers->foundation().nowProvider();
        emit changed();
    });
}

void FmDueDialogState::start(double fileId)
{
    if (!m_providers)
        return;
    m_fileId = qint64(fileId);
    m_name.clear();
    m_due = QDateTime();
    m_dueSource.clear();
    for (const Attachment &file : m_providers->cabinet().cabinetFilesProvider().valueOrEmpty()) {
        if (file.id() == m_fileId) {
            m_name = file.name();
            m_due = file.dueDate().value_or(QDateTime());
            m_dueSource = file.dueSource();
        }
    }
    m_now = m_providers->foundation().nowProvider();
    m_pending = startOfDay(m_due.isValid() ? m_due : m_now);
    emit changed();
}

QString FmDueDialogState::currentLine() const
{
    if (!m_due.isValid())
        return QStringLiteral("当前期限：未设置");
    const QString source =
        m_dueSource == QLatin1String("manual") ? QStringLiteral("手动设置") : QStringLiteral("索引推导");
    return QStringLiteral("当前期限：%1（来源：%2）").arg(fmtDue(m_due), source);
}

QVariantList FmDueDialogState::quickOptions() const
{
    QVariantList options;
    if (!m_now.isValid())
        return options;
    for (const QuickDueOption &option : quickDueOptions(m_now)) {
        options.append(
            QVariantMap{{QStringLiteral("label"), option.label},
                        {QStringLiteral("text"), QStringLiteral("%1（%2）").arg(option.label, fmtDue(option.date))}});
    }
    return options;
}

QString FmDueDialogState::pendingText() const
{
    return m_pending.isValid() ? fmtDue(m_pending) : QString();
}

void FmDueDialogState::pickQuick(int index)
{
    const std::vector<QuickDueOption> options = quickDueOptions(m_now);
    if (index < 0 || index >= int(options.size()))
        return;
    m_pending = options[size_t(index)].date;
    emit changed();
}

void FmDueDialogState::pickDay(const QDateTime &day)
{
    if (!day.isValid())
        return;
    m_pending = startOfDay(day);
    emit changed();
}
