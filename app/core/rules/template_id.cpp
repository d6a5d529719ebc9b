/*
 * Builds template ids from prefix, time and a random number; it does not check them against
 * existing ids.
 */
#include "core/rules/template_id.h"

#include <QRandomGenerator>

QString newTemplateId(const QString &prefix, const Clock &clock)
{
    const quint32 random = QRandomGenerator::global()->bounded(quint32(1) << 24);
    return prefix + QString::number(clock.nowMillis(), 36)
           + QString::number(random, 36).rightJustified(4, QLatin1Char('0'));
}
