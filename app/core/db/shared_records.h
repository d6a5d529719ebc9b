#pragma once

#include <QtGlobal>

#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QString>

#include <optional>

class Clock;
class SqlConnection;
class SqlRow;
struct TableSchema;

// The ids and update times of the records that other devices hold too: tasks, attachments
// and module records.
//
// Ids. A record made here takes an id that no other device takes (and the creation and update
// times it leaves out from the same clock as every later edit), while staying the 64-bit
// integer that the synchronised documents and the backup carry: the clock's milliseconds times
// kTagSpace plus this database's own tag (a number below kTagSpace, drawn at random once and
// kept in app_settings under "record_id_tag"), and always above every id the table has held.
// Until the year 2248 such an id stays below 2^53, so a JSON number carries it exactly; past
// that (a clock set far ahead, or an id of such a clock held) the ids still rise one slot at a
// time and keep the tag. Ids already stored stay as they are; records from the service or a
// backup keep theirs, and one at or past 2^53 is refused where it is read. A database whose
// tag turns out to be another device's too (a record with it arrives that this database never
// made) draws another one.
//
// Times. An edit of this device always leaves a record with a later update time than every
// version of it that another device may hold: the ones this device pulled, pushed or held before
// an import replaced them (a trigger moves a time that would not rise one second past the
// latest of them, kept in the table kSeenTable). An edit of this device's own not yet sent is
// known nowhere else: a second edit in the same second keeps its time, so the clock is never
// left further behind than that needs. Writes copied from elsewhere
// (SqlConnection::RemoteWriteScope) keep the time they bring.
namespace SharedRecords {

inline constexpr qint64 kTagSpace = 1024;
inline constexpr const char *kTagSettingKey = "record_id_tag";
inline constexpr const char *kSeenTable = "record_times";
// The records an import brought back, each with the moment of the import and the time of the
// version the device held then (core/sync's RestoredRecords reads and writes it): kind, id, at
// and held, in the removal log's terms.
inline constexpr const char *kRestoredTable = "record_restores";

// Installs both on the connection, after the schema is in place; the clock gives the time of
// new ids and outlives the connection.
void install(SqlConnection &connection, const Clock &clock);

// Forgets every version noted in kSeenTable (the records leave the device for another
// account's), inside the caller's job.
void forgetSeenIn(SqlConnection &connection);

// The table's rows are read to go to the service: each row's time is a version known there.
void noteSent(SqlConnection &connection, const QString &table);
// The versions the table's rows hold (all of them, or the one of the id) may be known elsewhere
// even once a copy from a backup or the service replaces them with another of the same or an
// older time: the next edit of this device rises past them.
void noteHeld(SqlConnection &connection, const QString &table, std::optional<qint64> id = std::nullopt);
// Records from the service were written here, the latest of them updated at `updatedSeconds`:
// a time another device's clock made, not this one's. Called once per batch of them. (A
// backup's times are left out: the archive may be this device's own, made while its clock ran
// ahead.)
void noteFromElsewhere(SqlConnection &connection, qint64 updatedSeconds);
// The latest time up to which the times the device holds vouch for its clock (whole seconds):
// the latest noted by noteFromElsewhere; with none (a device that never took records from
// elsewhere), the latest the records hold, where an edit of this device's own not yet sent
// counts with the version it started from (a clock set ahead makes such a time itself).
// Nothing when the device holds no time at all.
std::optional<qint64> latestVouchedTime(SqlConnection &connection);
// Id to the latest time (whole seconds) of a version of the record that the table holds or
// that it held and kSeenTable keeps.
QHash<qint64, qint64> latestHeld(SqlConnection &connection, const QString &table);

// Ids from here on are not carried exactly by a JSON number.
inline constexpr qint64 kIdLimit = qint64(1) << 53;
// Ids made by the clock and a tag are at least this (the clock's slot of January 1971); the
// ids stored before (1, 2, 3... on every device) are far below it.
inline constexpr qint64 kTaggedIdFloor = 31'536'000'000LL * kTagSpace;

// Whether a JSON number carries the id exactly (its magnitude is below 2^53).
bool isExactId(qint64 id);

// The id after `highest` (the greatest id below kIdLimit the table has held) for a record
// made at `nowMs` by a device with the tag: the clock's slot, or the slot after the highest
// id's when the clock does not lead it or lies past the exact ids. Nothing when no id with
// the tag is left above `highest`.
std::optional<qint64> nextId(qint64 highest, qint64 nowMs, qint64 tag);

// This database's tag, inside the caller's job; drawn and kept when it has none.
qint64 tagIn(SqlConnection &connection);
// Whether the id was made by a device with the tag (ids stored before the tags never are).
bool carriesTag(qint64 id, qint64 tag);
// Draws a tag that is neither the current one nor one of `taken` (other devices' seen in the
// account's records, where one is left), keeps it, and has the connection's new records take
// it. Inside the caller's job; gives the new tag.
qint64 redrawTagIn(SqlConnection &connection, const QSet<qint64> &taken = {});
// A new id of the table by the connection's rule (as an insert without id takes), for a
// record that must leave the id it holds.
qint64 newIdIn(SqlConnection &connection, const TableSchema &table);

// The time (whole seconds, as stored) to note for this device's removal of a record last
// updated at `updatedSeconds`: the clock's, or the record's own when that is later (an edit
// can run ahead of the clock), so that the removal always covers the version removed.
qint64 removalSeconds(const Clock &clock, qint64 updatedSeconds);

// Who removes records and so which tombstones the removal writes. This device's own removal
// notes every record removed, each at removalSeconds of the connection's clock. A removal that
// another device made and the service's log carries (pulledAt, whole seconds) notes nothing
// for the record the log names, and what goes with that record at the log's time, so that no
// removal of this device's own moves the log's entry later.
struct Removal
{
    std::optional<qint64> pulledAt;
    // Of a pulled removal: the attachments the log names on their own. Each goes by its own
    // entry, never by its owner's: the owner's time may have been moved past versions of the
    // owner alone, and an attachment written after its own removal stays.
    QSet<qint64> loggedAttachments;

    static Removal own() { return {}; }
    static Removal pulled(const QDateTime &at, const QSet<qint64> &loggedAttachments = {});
    // Whether an attachment that goes with the record removed goes too: a pulled removal
    // leaves what was written after it (an attachment added or edited on this device before
    // the removal arrived), since a removal takes only what was written before it, and what
    // the log removes by an entry of its own.
    bool takes(qint64 attachmentId, const QDateTime &recordUpdatedAt) const;
};

// Writes the tombstone of a removed record of that kind (see Removal); `top` is true for the
// record the removal names, false for one that goes with it.
void noteRemoval(SqlConnection &connection, const QString &kind, qint64 id, const QDateTime &recordUpdatedAt,
                 const Removal &removal, bool top);

// What a record from elsewhere does to a local row with the same update time (in whole
// seconds, as stored). A backup's record leaves it alone. The service's record replaces it
// when the two differ, so that two versions made in the same second on two devices end as
// the service's one everywhere.
enum class OnEqualTime { keepLocal, takeDiffering };

// Whether the columns a record from elsewhere writes hold the values the local row holds. A
// task's status that a device derives from the clock alone (overdue against in progress) does
// not tell two versions apart, nor does an empty checklist stored as NULL or as "".
bool sameVersion(const TableSchema &table, const SqlRow &incoming, const SqlRow &local);

}  // namespace SharedRecords
