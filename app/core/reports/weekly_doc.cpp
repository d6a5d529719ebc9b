/*
 * Turns collected material into a flat list of blocks. buildWeeklyDoc first gathers the categories
 * that module sections claim, then walks the template once more, adding a heading and letting
 * addSection choose the paragraphs by the section's source. The helpers append to the same
 * document, so the order of calls is the order of the text. They rely on the buckets being already
 * filtered and sorted.
 */
#include "core/reports/weekly_doc.h"

#include "core/reports/weekly_labels.h"

#include <QSet>

#include <algorithm>

namespace {

const QString kNoRecords = QStringLiteral("（本期无相关记录）");

void addBody(GovDocument &doc, const QString &text)
{
    doc.append(GovBlock{GovBlockKind::body, text});
}

void addNumbered(GovDocument &doc, const QList<MaterialEntry> &entries)
{
    // Numbers start again at 1 for each call, so each bucket or module section has its own count.
    for (qsizetype i = 0; i < entries.size(); ++i)
        addBody(doc, QString::number(i + 1) + QStringLiteral("、") + entries.at(i).line());
}

// Each bucket as "name：" followed by its numbered lines, leaving out the buckets named in
// `skipped`; the placeholder when no bucket is left.
void addBuckets(GovDocument &doc, const MaterialBuckets &buckets, const QString &placeholder,
                const QSet<QString> &skipped = {})
{
    // Records whether a bucket was written, not whether buckets exist: if all of them are skipped,
    // the placeholder still appears.
    bool any = false;
    for (const auto &[name, entries] : buckets) {
        if (skipped.contains(name))
            continue;
        addBody(doc, name + QStringLiteral("："));
        addNumbered(doc, entries);
        any = true;
    }
    if (!any)
        addBody(doc, placeholder);
}

// The category a module section lists; empty for the other sources.
QString moduleSectionCategory(WeeklySectionSource source)
{
    // Without a default case, each source is named here. An empty result tells buildWeeklyDoc that
    // the section claims no category.
    switch (source) {
    case WeeklySectionSource::meeting:
        return materialCategory(WorkModule::meeting);
    case WeeklySectionSource::document:
        return materialCategory(WorkModule::document);
    case WeeklySectionSource::trip:
        return materialCategory(WorkModule::trip);
    case WeeklySectionSource::seal:
        return materialCategory(WorkModule::seal);
    case WeeklySectionSource::supply:
        return materialCategory(WorkModule::supply);
    case WeeklySectionSource::summary:
    case WeeklySectionSource::tasksVerbose:
    case WeeklySectionSource::department:
    case WeeklySectionSource::manual:
        break;
    }
    return QString();
}

// Counts all categories, including those that module sections list, since the summary gives totals
// and not entries.
QString summarySentence(const MaterialBuckets &byCategory)
{
    if (byCategory.isEmpty())
        return kNoRecords;
    QStringList phrases;
    for (const auto &[category, entries] : byCategory) {
        QString phrase = category + QStringLiteral(" 共 %1 项").arg(entries.size());
        // Compares with the exact phrase that statusPhrase gives a finished task. Three entries of
        // 公文, two of them finished, read "公文 共 3 项（已办结 2 项）"; with none finished, the bracket is
        // left out.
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
    // The bucket is looked up by category name, so tasks whose own category is, say, 会议 are listed
    // here together with the meeting items.
    const QList<MaterialEntry> *entries = material.byCategory.find(category);
    if (!entries)
        addBody(doc, kNoRecords);
    else
        addNumbered(doc, *entries);
}

// `ownSections`: the categories that a module section of the template lists; the section of
// every category leaves them to it, so that each entry is listed once.
void addSection(GovDocument &doc, const WeeklyMaterial &material, WeeklySectionSource source,
                const QSet<QString> &ownSections)
{
    switch (source) {
    case WeeklySectionSource::summary:
        addBody(doc, summarySentence(material.byCategory));
        return;
    case WeeklySectionSource::tasksVerbose:
        addBuckets(doc, material.byCategory, kNoRecords, ownSections);
        return;
    case WeeklySectionSource::meeting:
    case WeeklySectionSource::document:
    case WeeklySectionSource::trip:
    case WeeklySectionSource::seal:
    case WeeklySectionSource::supply:
        addModuleSection(doc, material, moduleSectionCategory(source));
        return;
    case WeeklySectionSource::department:
        // No categories are skipped here: a task with a department can appear in this section as
        // well as under its category.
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
    // Collected over the whole template before any section is written, because a section of every
    // category may stand ahead of the module sections whose categories it must leave out.
    QSet<QString> ownSections;
    for (const WeeklyTemplateSection &section : weeklyTemplate.sections) {
        const QString category = moduleSectionCategory(section.source);
        if (!category.isEmpty())
            ownSections.insert(category);
    }
    for (const WeeklyTemplateSection &section : weeklyTemplate.sections) {
        doc.append(GovBlock{GovBlockKind::h1, section.heading});
        addSection(doc, material, section.source, ownSections);
    }
    return doc;
}
