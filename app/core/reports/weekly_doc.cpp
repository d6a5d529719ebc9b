#include "core/reports/weekly_doc.h"

#include "core/reports/weekly_labels.h"

#include <algorithm>

namespace {

const QString kNoRecords = QStringLiteral("（本期无相关记录）");

void addBody(GovDocument &doc, const QString &text)
{
    doc.append(GovBlock{GovBlockKind::body, text});
}

void addNumbered(GovDocument &doc, const QList<MaterialEntry> &entries)
{
    for (qsizetype i = 0; i < entries.size(); ++i)
        addBody(doc, QString::number(i + 1) + QStringLiteral("、") + entries.at(i).line());
}

// Each bucket as "name：" followed by its numbered lines; the placeholder without buckets.
void addBuckets(GovDocument &doc, const MaterialBuckets &buckets, const QString &placeholder)
{
    if (buckets.isEmpty()) {
        addBody(doc, placeholder);
        return;
    }
    for (const auto &[name, entries] : buckets) {
        addBody(doc, name + QStringLiteral("："));
        addNumbered(doc, entries);
    }
}

QString summarySentence(const MaterialBuckets &byCategory)
{
    if (byCategory.isEmpty())
        return kNoRecords;
    QStringList phrases;
    for (const auto &[category, entries] : byCategory) {
        QString phrase = category + QStringLiteral(" 共 %1 项").arg(entries.size());
        const auto done = std::count_if(entries.cbegin(), entries.cend(), [](const MaterialEntry &entry) {
            return entry.status == QStringLiteral("已办结");
        });
        if (done > 0)
            phrase += QStringLiteral("（已办结 %1 项）").arg(done);
        phrases.append(phrase);
    }
    return QStringLiteral("本期工作涉及") + phrases.join(QStringLiteral("、")) + QStringLiteral("，具体情况如下。");
}

void addModuleSection(GovDocument &doc, const WeeklyMaterial &material, const QString &category)
{
    const QList<MaterialEntry> *entries = material.byCategory.find(category);
    if (!entries)
        addBody(doc, kNoRecords);
    else
        addNumbered(doc, *entries);
}

void addSection(GovDocument &doc, const WeeklyMaterial &material, WeeklySectionSource source)
{
    switch (source) {
    case WeeklySectionSource::summary:
        addBody(doc, summarySentence(material.byCategory));
        return;
    case WeeklySectionSource::tasksVerbose:
        addBuckets(doc, material.byCategory, kNoRecords);
        return;
    case WeeklySectionSource::meeting:
        addModuleSection(doc, material, QStringLiteral("会议"));
        return;
    case WeeklySectionSource::document:
        addModuleSection(doc, material, QStringLiteral("公文"));
        return;
    case WeeklySectionSource::trip:
        addModuleSection(doc, material, QStringLiteral("外出"));
        return;
    case WeeklySectionSource::seal:
        addModuleSection(doc, material, QStringLiteral("用章"));
        return;
    case WeeklySectionSource::supply:
        addModuleSection(doc, material, QStringLiteral("物资"));
        return;
    case WeeklySectionSource::department:
        addBuckets(doc, material.byDepartment, QStringLiteral("（本期无分科任务）"));
        return;
    case WeeklySectionSource::manual:
        addBody(doc, QStringLiteral("（待补充）"));
        return;
    }
}

}  // namespace

GovDocument buildWeeklyDoc(const WeeklyMaterial &material, const WeeklyTemplate &weeklyTemplate)
{
    GovDocument doc{
        GovBlock{GovBlockKind::title, QStringLiteral("工作梳理汇总")},
        GovBlock{GovBlockKind::dateLine,
                 QStringLiteral("（") + weekDateLabel(material.start, material.end) + QStringLiteral("）")},
    };
    for (const WeeklyTemplateSection &section : weeklyTemplate.sections) {
        doc.append(GovBlock{GovBlockKind::h1, section.heading});
        addSection(doc, material, section.source);
    }
    return doc;
}
