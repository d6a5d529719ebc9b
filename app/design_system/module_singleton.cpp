#include "design_system/module_singleton.h"

#include <QHash>
#include <QQmlComponent>

int ledraSingletonTypeId(QQmlEngine *engine, const char *typeName)
{
    // Asking for a type id before the module's first import would leave the module without
    // its C++ types for the rest of the process, so the import always comes first.
    static QHash<QByteArray, int> known;
    const auto found = known.constFind(typeName);
    if (found != known.constEnd())
        return *found;
    QQmlComponent importer(engine);
    importer.setData("import QtQml\nimport Ledra\nQtObject {}\n", QUrl());
    const int typeId = qmlTypeId("Ledra", 1, 0, typeName);
    if (typeId >= 0)
        known.insert(typeName, typeId);
    return typeId;
}
