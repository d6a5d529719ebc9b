#pragma once

#include "app_export.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

class LEDRA_APP_EXPORT FmMenus : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
};
