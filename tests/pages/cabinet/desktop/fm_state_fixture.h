#pragma once

#include "fm_fixture.h"

#include "pages/cabinet/desktop/file_manager_desktop_state.h"
#include "pages/cabinet/desktop/fm_file_actions.h"
#include "support/wait_for.h"

#include <QList>
#include <QSignalSpy>
#include <QStringList>
#include <QVariant>

#include <gtest/gtest.h>

// The desktop file manager's state and actions over a fresh cabinet, attached once its folders
// and files have arrived; the toasts the actions say are kept.
class FmStateTest : public ::testing::Test, public FmFixture
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(settle());
        state.attach(*container);
        actions.attach(*container);
    }

    // The toasts said from now on.
    QStringList toasts() const
    {
        QStringList said;
        for (const QList<QVariant> &call : toastSpy)
            said << call.at(0).toString();
        return said;
    }

    bool waitForToast(const QString &message)
    {
        return spinUntil([&] { return toasts().contains(message); });
    }

    FileManagerDesktopState state;
    FmFileActions actions;
    QSignalSpy toastSpy{&actions, &FmFileActions::toastRequested};
};
