#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

class TaskSheets : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(TaskSheets)
    QML_SINGLETON
};
