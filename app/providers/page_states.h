#pragma once

#include <QPointer>

class CabinetViewChoices;
class DesktopState;
class DetailSectionOrderNotifier;
class FmViewState;
class KnowledgeBaseCache;
class TabIndexNotifier;
class WeeklyInputCache;

// One state that the screens share, held by its type. The screens make it (the providers know
// their classes by name only): its class's of() makes it on first use as a child of the
// container, so that it lives as long as the container does.
template<class State>
class PageState
{
public:
    // The state, made by `make` (which returns a new one) when there is none yet.
    template<class Make>
    State &orMake(Make &&make)
    {
        if (!m_state)
            m_state = make();
        return *m_state;
    }

private:
    QPointer<State> m_state;
};

// The states that outlive one page, one of each per container: the home shell's tab and the
// desktop shell's state, shared by every shell and by the pages that move them; the order of
// the task detail's sections, shared by every detail view; the view state of the desktop file
// manager and of the phone cabinet view, kept for the whole run; and what the report pages
// derive from all tasks and records, kept for their next opening. Whoever needs one reaches it
// through the container's pageStates(), by its type.
struct PageStates
{
    PageState<TabIndexNotifier> homeTab;
    PageState<DesktopState> desktop;
    PageState<DetailSectionOrderNotifier> detailSectionOrder;
    PageState<FmViewState> fmView;
    PageState<CabinetViewChoices> cabinetViewChoices;
    PageState<KnowledgeBaseCache> knowledgeBase;
    PageState<WeeklyInputCache> weeklyInput;
};
