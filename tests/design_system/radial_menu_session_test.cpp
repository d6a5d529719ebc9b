/*
 * Checks a ring menu in two layers: the geometry that maps a point to a sector and keeps the
 * centre inside the window, and the session that turns pointer moves, releases and taps into at
 * most one action. Moving lights a sector, and a release or a later tap decides. Once a session is
 * closing, further input has no effect.
 */
#include "design_system/radial_menu_session.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

using RadialGeometry::clampCenter;
using RadialGeometry::sectorAt;

const QPointF kCenter(300, 300);

// The point at the distance from kCenter, the angle clockwise from straight up.
QPointF polar(qreal distance, qreal degrees)
{
    // Screen y grows downwards, hence the minus before the cosine: 90 degrees at distance 80 gives
    // (380, 300), to the right.
    const qreal radians = degrees * M_PI / 180;
    return kCenter + QPointF(std::sin(radians) * distance, -std::cos(radians) * distance);
}

TEST(RadialGeometry, fourSectorsRunClockwiseFromStraightUp)
{
    struct Case
    {
        qreal degrees;
        int sector;
    };
    // Sectors are centred on their directions, so sector 0 spans 45 degrees to either side of
    // straight up: 44 and -44 are in it, 46 is in the next.
    for (const Case &c : {Case{0, 0}, Case{90, 1}, Case{180, 2}, Case{270, 3}, Case{44, 0}, Case{46, 1}, Case{-44, 0}})
        EXPECT_EQ(sectorAt(kCenter, 4, polar(80, c.degrees)), c.sector) << c.degrees;
}

TEST(RadialGeometry, theHubAndTheOutsideHaveNoSector)
{
    EXPECT_FALSE(sectorAt(kCenter, 4, polar(30, 0)));
    EXPECT_FALSE(sectorAt(kCenter, 4, polar(120, 0)));
    // With a single item the whole ring is sector 0, whatever the angle; distances 40 and 110 are
    // both on the ring.
    EXPECT_EQ(sectorAt(kCenter, 1, polar(40, 200)), 0);
    EXPECT_EQ(sectorAt(kCenter, 1, polar(110, 10)), 0);
}

TEST(RadialGeometry, theCentreKeepsClearOfTheWindowEdges)
{
    // The centre stays 136 from each edge: 1000 - 136 = 864 and 800 - 136 = 664. The last argument
    // adds to the top limit only, 136 + 20 = 156.
    EXPECT_EQ(clampCenter({990, 790}, {1000, 800}, 0), QPointF(864, 664));
    EXPECT_EQ(clampCenter({10, 10}, {1000, 800}, 20), QPointF(136, 156));
    // A width of 200 cannot give 136 on both sides; the left limit wins over 200 - 136 = 64.
    EXPECT_EQ(clampCenter({100, 500}, {200, 800}, 0).x(), 136);
}

// The item order fixes the sectors: done 0, postpone 1, select 2, delete 3. The actions write to
// runs, which is declared before session and so outlives it.
class RadialSession : public ::testing::Test
{
protected:
    RadialSession()
    {
        QList<RadialActionItem> items;
        for (const char *id : {"done", "postpone", "select", "delete"})
            items.append({QString::fromLatin1(id), QString::fromLatin1(id), QString(), Qt::red,
                          [this, id] { runs.append(QString::fromLatin1(id)); }});
        session = std::make_unique<RadialMenuSession>(kCenter, QStringLiteral("取消"), items, false);
    }

    QStringList runs;
    std::unique_ptr<RadialMenuSession> session;
};

TEST_F(RadialSession, releasingOnASectorRunsItsActionExactlyOnce)
{
    session->handleMove(polar(80, 90));
    EXPECT_EQ(session->active(), 1);
    session->handleUp();
    // The second release finds the session closing and must not run the action again.
    session->handleUp();
    EXPECT_TRUE(session->closing());
    EXPECT_FALSE(session->active());
    EXPECT_EQ(runs, QStringList{"postpone"});
}

TEST_F(RadialSession, releasingOutsideDwellsUntilATapDecides)
{
    session->handleMove(polar(20, 0));
    session->startDwell();
    EXPECT_TRUE(session->dwelling());
    EXPECT_FALSE(session->closing());
    // Straight down is sector 2, so the tap alone picks "select" without a move before it.
    session->tapAt(polar(80, 180));
    EXPECT_EQ(runs, QStringList{"select"});
}

TEST_F(RadialSession, aTapOnTheHubClosesWithoutAnAction)
{
    session->startDwell();
    session->tapAt(kCenter);
    EXPECT_TRUE(session->closing());
    EXPECT_TRUE(runs.isEmpty());
}

TEST_F(RadialSession, notifiesOnlyWhenTheLitSectorChanges)
{
    QSignalSpy changed(session.get(), &RadialMenuSession::changed);
    session->handleMove(polar(80, 0));
    session->handleMove(polar(90, 10));
    session->handleMove(polar(90, 20));
    EXPECT_EQ(changed.count(), 1);
    session->cancel();
    session->handleMove(polar(80, 90));
    // The second signal comes from cancel() clearing the lit sector; the move after it lights
    // nothing.
    EXPECT_EQ(changed.count(), 2);
    EXPECT_FALSE(session->active());
}

// A host that goes while its menu is open (with its window) finishes the session: it closes,
// runs nothing, and says it has finished once.
TEST_F(RadialSession, finishingAnOpenSessionClosesItWithoutAnActionOnce)
{
    QSignalSpy changed(session.get(), &RadialMenuSession::changed);
    QSignalSpy finished(session.get(), &RadialMenuSession::finished);
    session->handleMove(polar(80, 90));
    session->finish();
    session->finish();
    EXPECT_TRUE(session->closing());
    EXPECT_FALSE(session->active());
    // One change for lighting sector 1 and one for clearing it; the repeated finish() adds none.
    EXPECT_EQ(changed.count(), 2);
    EXPECT_EQ(finished.count(), 1);
    session->handleUp();
    EXPECT_TRUE(runs.isEmpty());
}

}  // namespace
