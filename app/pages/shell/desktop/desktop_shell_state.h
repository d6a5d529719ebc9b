#pragma once

#include "app_export.h"

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QString>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

#include <optional>

class DesktopState;
class ProviderContainer;

// The desktop shell's frame as QML binds to it: the column layout with its divider drags,
// resets and toggles, the chosen section, the task shown in the detail pane and the search
// text. Every piece of the shell makes its own instance; all of them read and change the one
// DesktopState of the engine's provider container. Without a container (a file loaded on
// its own) the instance shows the defaults and changes nothing.
class LEDRA_APP_EXPORT DesktopShellState : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(bool sideCollapsed READ sideCollapsed NOTIFY layoutChanged)
    Q_PROPERTY(bool midCollapsed READ midCollapsed NOTIFY layoutChanged)
    // The tooltips of the buttons that hide and show the two columns, saying what a click does.
    Q_PROPERTY(QString sideToggleTip READ sideToggleTip NOTIFY layoutChanged)
    Q_PROPERTY(QString midToggleTip READ midToggleTip NOTIFY layoutChanged)
    // The middle column is hidden but stays made, because only the chosen section hides it.
    Q_PROPERTY(bool midKept READ midKept NOTIFY layoutChanged)
    Q_PROPERTY(double sideWidth READ sideWidth NOTIFY layoutChanged)
    Q_PROPERTY(double midWidth READ midWidth NOTIFY layoutChanged)
    Q_PROPERTY(bool recordsExpanded READ recordsExpanded NOTIFY layoutChanged)
    // The section's value name ("workbench", "calendar", "moduleMeeting").
    Q_PROPERTY(QString section READ section NOTIFY sectionChanged)
    Q_PROPERTY(QString sectionTitle READ sectionTitle NOTIFY sectionChanged)
    // The task shown in the detail pane, or 0 for none.
    Q_PROPERTY(double selectedTaskId READ selectedTaskId NOTIFY selectedTaskChanged)
    // The search field's text. An edit reaches the shared search text (and so the list) after
    // a short pause in typing; until then this reads the text as typed.
    Q_PROPERTY(QString searchText READ searchText WRITE setSearchText NOTIFY searchTextChanged)

public:
    // How long typing must pause before the search text is passed on.
    static constexpr int kTypingPauseMs = 120;

    explicit DesktopShellState(QObject *parent = nullptr);
    // A text still waiting for the pause is passed on.
    ~DesktopShellState() override;

    void attach(ProviderContainer &providers);
    void classBegin() override {}
    void componentComplete() override;

    bool sideCollapsed() const;
    bool midCollapsed() const;
    QString sideToggleTip() const;
    QString midToggleTip() const;
    bool midKept() const;
    double sideWidth() const;
    double midWidth() const;
    bool recordsExpanded() const;
    QString section() const;
    QString sectionTitle() const;
    double selectedTaskId() const;
    QString searchText() const;
    void setSearchText(const QString &text);

    // Divider drags: the width from the drag's start plus the movement so far (bounded),
    // stored once at the end.
    Q_INVOKABLE void setSideWidth(double width);
    Q_INVOKABLE void setMidWidth(double width);
    Q_INVOKABLE void endSideDrag();
    Q_INVOKABLE void endMidDrag();
    Q_INVOKABLE void resetSideWidth();
    Q_INVOKABLE void resetMidWidth();
    Q_INVOKABLE void toggleSide();
    Q_INVOKABLE void toggleMid();
    Q_INVOKABLE void toggleRecords();
    // An unknown name is ignored.
    Q_INVOKABLE void chooseSection(const QString &name);
    Q_INVOKABLE void showTask(double id);
    // Escape in the shell: empties the task column's multi-selection. False (and nothing)
    // when nothing is selected.
    Q_INVOKABLE bool clearSelection();

signals:
    void layoutChanged();
    void sectionChanged();
    void selectedTaskChanged();
    void searchTextChanged();

private:
    void passSearchOn();

    QPointer<DesktopState> m_state;
    // The typed search text while it waits for the pause.
    std::optional<QString> m_typedSearch;
    QTimer m_searchPause;
};
