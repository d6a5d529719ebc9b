#pragma once

#include "app_export.h"

#include <QObject>
#include <QString>
#include <QValidator>
#include <QtQml/qqmlregistration.h>

// The text a one-line field may hold: no tab and no line break, whether typed, pasted or
// dropped. A field turns each of them into a space (a Windows line end "\r\n" into one):
// OneLineInput through OneLineValidator, FormTextField when its text changes.
class LEDRA_APP_EXPORT FieldText : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // Whether the text holds no tab, line break, line or paragraph separator.
    Q_INVOKABLE static bool isOneLine(const QString &text);
    // The text with every tab and line break made a space ("\r\n" one space).
    Q_INVOKABLE static QString oneLine(const QString &text);
};

// The validator of a one-line TextInput (OneLineInput): it makes each tab and line break a
// space as the text comes in, before the field's signals report it, and takes any text.
class LEDRA_APP_EXPORT OneLineValidator : public QValidator
{
    Q_OBJECT
    QML_ELEMENT

public:
    using QValidator::QValidator;

    State validate(QString &input, int &position) const override;
};
