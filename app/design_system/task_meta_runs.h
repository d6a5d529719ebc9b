#pragma once

#include "design_system/task_line_row.h"
#include "design_system/task_row_look.h"

#include <QFont>
#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QQuickItem>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// The runs of a task row's meta line (TaskLineRow::metaRuns), written straight into the Text
// items under `line`: the first texts get a run's text, colour and font and are shown, the
// others are hidden. A row that a list reuses for another task thus only has its texts
// rewritten, with no script objects made and no bindings run; when the runs come out the same
// (a width that changed elsewhere) nothing is written.
class TaskMetaRuns : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(TaskLineRow row READ row WRITE setRow)
    Q_PROPERTY(TaskRowLook look READ look WRITE setLook)
    Q_PROPERTY(bool partColours READ partColours WRITE setPartColours)
    Q_PROPERTY(QFont plainFont READ plainFont WRITE setPlainFont NOTIFY plainFontChanged)
    Q_PROPERTY(QFont emphasisFont READ emphasisFont WRITE setEmphasisFont)
    Q_PROPERTY(qreal width READ width WRITE setWidth)
    // The item whose Text children show the runs, in order; other children are left alone.
    Q_PROPERTY(QQuickItem *line READ line WRITE setLine)
    Q_PROPERTY(int count READ count NOTIFY runsChanged)
    // The whole line as shown.
    Q_PROPERTY(QString text READ text NOTIFY runsChanged)
    // The runs as maps of `text`, `color` and `emphasis`.
    Q_PROPERTY(QVariantList runs READ runs NOTIFY runsChanged)
    // The height of a line of the plain font.
    Q_PROPERTY(qreal fontHeight READ fontHeight NOTIFY plainFontChanged)

public:
    explicit TaskMetaRuns(QObject *parent = nullptr);

    const TaskLineRow &row() const { return m_row; }
    void setRow(const TaskLineRow &row);
    const TaskRowLook &look() const { return m_look; }
    void setLook(const TaskRowLook &look);
    bool partColours() const { return m_partColours; }
    void setPartColours(bool partColours);
    const QFont &plainFont() const { return m_plainFont; }
    void setPlainFont(const QFont &font);
    const QFont &emphasisFont() const { return m_emphasisFont; }
    void setEmphasisFont(const QFont &font);
    qreal width() const { return m_width; }
    void setWidth(qreal width);
    QQuickItem *line() const { return m_line; }
    void setLine(QQuickItem *line);

    int count() const { return int(m_runs.size()); }
    QString text() const;
    const QVariantList &runs() const { return m_runs; }
    qreal fontHeight() const;

    void classBegin() override {}
    void componentComplete() override;

signals:
    void runsChanged();
    void plainFontChanged();

private:
    // Works the runs out again; writes them and tells when they differ from the last ones
    // (`rewrite`: writes them even when they do not, as after a change of font).
    void update(bool rewrite = false);
    // Writes the runs into the texts under the line.
    void write();

    TaskLineRow m_row;
    TaskRowLook m_look;
    bool m_partColours = true;
    QFont m_plainFont;
    QFont m_emphasisFont;
    qreal m_width = 0;
    QPointer<QQuickItem> m_line;
    QMetaObject::Connection m_lineChildren;
    QVariantList m_runs;
    bool m_complete = false;
};
