#pragma once

#include <QQmlEngine>

// The engine's instance of a singleton of the Ledra module, made on first use. The module's
// types are registered when an engine first imports it, so a C++ caller that comes first
// imports it here.
int ledraSingletonTypeId(QQmlEngine *engine, const char *typeName);

template<class T>
T *ledraSingleton(QQmlEngine *engine, const char *typeName)
{
    if (!engine)
        return nullptr;
    const int typeId = ledraSingletonTypeId(engine, typeName);
    return typeId < 0 ? nullptr : engine->singletonInstance<T *>(typeId);
}
