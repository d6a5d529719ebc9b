/*
 * Checks which document key belongs to a tombstone kind given as text and to a work module given
 * as enum value. The second test ties the two lookups together, so that a module's name leads to
 * the same key as the module itself.
 */
#include "core/models/sync_keys.h"
#include "support/qt_printers.h"

#include <gtest/gtest.h>

TEST(SyncKeys, EachTombstoneKindNamesTheDocumentOfItsRecords)
{
    struct Case
    {
        const char *kind;
        std::optional<QString> key;
    };
    // Matching is exact: "Task" and " task" find nothing, and a document key is not itself a kind.
    const Case cases[] = {
        {"task", QStringLiteral("work_tasks_data")},
        {"attachment", QStringLiteral("attachments_data")},
        {"meeting", QStringLiteral("work_meetings_data")},
        {"document", QStringLiteral("work_documents_data")},
        {"trip", QStringLiteral("work_researches_data")},
        {"seal", QStringLiteral("work_seals_data")},
        {"supply", QStringLiteral("work_materials_data")},
        {"schedule", QStringLiteral("tarvo_schedule_entries_v1")},
        // Duty records stay on the device; folders and unknown kinds have no document.
        {"duty", std::nullopt},
        {"folder", std::nullopt},
        {"", std::nullopt},
        {"Task", std::nullopt},
        {" task", std::nullopt},
        {"work_tasks_data", std::nullopt},
    };
    for (const Case &c : cases)
        EXPECT_EQ(syncKeyOfKind(QString::fromUtf8(c.kind)), c.key) << "kind \"" << c.kind << '"';
}

TEST(SyncKeys, EveryModuleButDutyHasADocumentReachableByItsName)
{
    // The loop takes in values added later, so a new module without a document fails here until it
    // gets one.
    for (WorkModule module : EnumValues<WorkModule>::all) {
        EXPECT_EQ(moduleDocumentKey(module).has_value(), module != WorkModule::duty) << nameOf(module).toStdString();
        EXPECT_EQ(syncKeyOfKind(nameOf(module)), moduleDocumentKey(module)) << nameOf(module).toStdString();
    }
}
