#pragma once

#include "app_export.h"
#include "providers/provider_value.h"

#include <QString>
#include <QtQml/qqmlregistration.h>

#include <functional>

// The two choices of the records tab, held for the run of the program and never stored:
// which body the tab shows and which record category its tasks mode lists.

enum class RecordsMode { tasks, files };

// "tasks" or "files".
QString nameOf(RecordsMode mode);

// The records tab's mode; starts at tasks.
class LEDRA_APP_EXPORT RecordsModeNotifier : public ProviderNotifier
{
    Q_OBJECT
    QML_ANONYMOUS
    // "tasks" or "files"; any other name sets tasks.
    Q_PROPERTY(QString mode READ modeName WRITE setModeName NOTIFY changed)
public:
    using ProviderNotifier::ProviderNotifier;

    RecordsMode value() const { return m_mode; }
    // Setting the mode already held changes nothing and says nothing.
    void set(RecordsMode mode);

    QString modeName() const { return nameOf(m_mode); }
    void setModeName(const QString &name);

private:
    RecordsMode m_mode = RecordsMode::tasks;
};

// The index of the selected record category; starts at 0. The index is kept as set when the
// category list changes: readers clamp it into the list they show, so removing the last
// category selects the new last one.
class LEDRA_APP_EXPORT RecordsCategoryNotifier : public ProviderNotifier
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(int index READ value NOTIFY changed)
public:
    // `count` gives the current number of record categories.
    explicit RecordsCategoryNotifier(std::function<qsizetype()> count, QObject *parent = nullptr);

    int value() const { return m_index; }
    // Clamps the index into 0 .. count − 1, stores it and gives it.
    Q_INVOKABLE int set(int index);

private:
    std::function<qsizetype()> m_count;
    int m_index = 0;
};
