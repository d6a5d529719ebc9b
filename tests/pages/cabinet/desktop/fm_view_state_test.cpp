#include "providers/cabinet_providers_fixture.h"
#include "support/utf8_text.h"

#include "core/db/cabinet_dao.h"
#include "core/files/cabinet_order.h"
#include "pages/cabinet/desktop/fm_view_state.h"

TEST_F(CabinetProvidersTest, VisibleFilesFollowTheFolderSearchTagAndOrder)
{
    CabinetDao &dao = db.cabinetDao();
    const QString contracts = waitFor(dao.createFolder(u8("合同"), kRoot));
    const qint64 basis = addFile(QStringLiteral("Report-2.pdf"), std::nullopt);
    waitFor(db.taskDao().updateAttachmentTags(basis, {u8("依据"), u8("人事")}));
    const qint64 near = addFile(QStringLiteral("report-10.pdf"), std::nullopt);
    waitFor(db.taskDao().updateAttachmentTags(near, {u8("依据材料")}));
    const qint64 red = addFile(QStringLiteral("zz.pdf"), std::nullopt);
    waitFor(dao.toggleRed(red));
    const qint64 filed = addFile(QStringLiteral("report-1.pdf"), contracts);

    ProviderNotifier &visible = FmViewState::of(*container).fmVisibleFilesProvider();
    int changes = 0;
    QObject::connect(&visible, &ProviderNotifier::changed, [&changes] { ++changes; });
    ASSERT_TRUE(spinUntil([&] { return FmViewState::of(*container).fmVisibleFiles().size() == 3; }));
    EXPECT_EQ(idsOf(FmViewState::of(*container).fmVisibleFiles()), (std::vector<qint64>{red, basis, near}));

    struct Step
    {
        const char *search;
        const char *tag;
        FmSortMode sort;
        std::vector<qint64> expected;
    };
    const Step steps[] = {
        {"  REPORT ", "", FmSortMode::name, {basis, near}},
        {"", "依据", FmSortMode::name, {basis}},
        {"", "", FmSortMode::smart, {red, basis, near}},
        // Created in the same second: by id.
        {"   ", "", FmSortMode::date, {red, basis, near}},
    };
    for (const Step &step : steps) {
        FmViewState::of(*container).fmSearchQueryProvider().set(u8(step.search));
        FmViewState::of(*container).fmTagFilterProvider().set(u8(step.tag));
        FmViewState::of(*container).fmSortModeProvider().set(step.sort);
        EXPECT_EQ(idsOf(FmViewState::of(*container).fmVisibleFiles()), step.expected) << step.search << "/" << step.tag;
    }

    // Another folder's stream takes over when the selection moves; the old one no longer counts.
    FmViewState::of(*container).fmSelectedFolderProvider().set(contracts);
    ASSERT_TRUE(spinUntil([&] { return FmViewState::of(*container).fmVisibleFiles().size() == 1; }));
    EXPECT_EQ(FmViewState::of(*container).fmVisibleFiles().front().id(), filed);
    EXPECT_GT(changes, 0);

    // The selected row is the stored row, and none once the file is gone.
    FmViewState::of(*container).fmSelectedFileProvider().set(filed);
    ComputedProvider<std::optional<Attachment>> &row = FmViewState::of(*container).fmSelectedFileRowProvider();
    ASSERT_TRUE(spinUntil([&] { return row.value().has_value(); }));
    EXPECT_EQ(row.value()->name(), QStringLiteral("report-1.pdf"));
    waitFor(db.taskDao().deleteAttachment(filed));
    ASSERT_TRUE(spinUntil([&] { return !row.value().has_value(); }));
    EXPECT_EQ(FmViewState::of(*container).fmSelectedFileProvider().value(), std::optional<qint64>(filed));
}
