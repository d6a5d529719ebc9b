#pragma once

#include "app_export.h"
#include "providers/provider_value.h"

#include <QString>

#include <utility>

// The four tabs of the desktop file detail pane, in their order: 信息, 索引, 摘要, 历史.
enum class FmDetailTab { info, indexed, summary, history };

LEDRA_APP_EXPORT QString nameOf(FmDetailTab tab);
LEDRA_APP_EXPORT QString labelOf(FmDetailTab tab);

// One value of the desktop file manager's view state (the selected folder, the expanded
// folders, the sort order ...), held by the container for the whole run and never stored.
// Every change replaces the value; an equal value changes nothing and says nothing.
template<class T>
class FmValueNotifier final : public ProviderNotifier
{
public:
    explicit FmValueNotifier(T initial, QObject *parent = nullptr)
        : ProviderNotifier(parent), m_value(std::move(initial))
    {
    }

    const T &value() const { return m_value; }
    void set(T value)
    {
        if (value == m_value)
            return;
        m_value = std::move(value);
        emit changed();
    }

private:
    T m_value;
};
