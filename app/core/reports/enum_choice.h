#pragma once

#include "core/models/enums.h"

#include <QObject>
#include <QString>
#include <QStringList>

// A notifier holding one value of a small enumeration that the user picks from a switch: the
// screens read and replace it by position, C++ by value. The consumer replaces the state; the
// notifier has no rule of its own.
class EnumChoiceNotifier : public QObject
{
    Q_OBJECT
    // The value's position in declaration order.
    Q_PROPERTY(int index READ index WRITE setIndex NOTIFY stateChanged)
    Q_PROPERTY(QString label READ label NOTIFY stateChanged)
    // The display labels of every value, in declaration order.
    Q_PROPERTY(QStringList labels READ labels CONSTANT)

public:
    int index() const { return m_index; }
    // Ignores a position outside the enumeration.
    void setIndex(int index);
    QString label() const { return m_labels.value(m_index); }
    QStringList labels() const { return m_labels; }

signals:
    void stateChanged();

protected:
    EnumChoiceNotifier(QStringList labels, int initial, QObject *parent);

private:
    QStringList m_labels;
    int m_index;
};

template<class E>
class EnumNotifier : public EnumChoiceNotifier
{
public:
    E state() const { return EnumValues<E>::all[size_t(index())]; }
    void setState(E value) { setIndex(positionOf(value)); }

protected:
    EnumNotifier(E initial, QObject *parent) : EnumChoiceNotifier(allLabels(), positionOf(initial), parent) {}

private:
    static int positionOf(E value)
    {
        const auto &all = EnumValues<E>::all;
        for (size_t i = 0; i < all.size(); ++i) {
            if (all[i] == value)
                return int(i);
        }
        return 0;
    }
    static QStringList allLabels()
    {
        QStringList labels;
        for (E value : EnumValues<E>::all)
            labels.append(labelOf(value));
        return labels;
    }
};
