#pragma once

#include "core/platform/ordered_json.h"

#include <QHashFunctions>
#include <QList>
#include <QString>

#include <optional>

// The user's profile as it travels between the devices of one account: one small JSON
// document (without a version key) in the app_settings row below, carried by the sync
// engine as "user_profile". Decoders never throw: bad input gives nothing or the empty value.

inline constexpr char kUserProfileSettingKey[] = "sync_kv_user_profile";

// One entry of the work history. `from` and `to` are free text ("2019.7", "2021年3月", "至今").
struct WorkRecord
{
    QString from;
    QString to;
    QString org;
    QString title;

    bool operator==(const WorkRecord &) const = default;

    // Whether the record is worth keeping: its start, employer or post is not blank. A record
    // with only an end (or nothing) is dropped; saving and reading follow this one rule, so a
    // saved record is read back on every device.
    bool isKept() const;

    OrderedJson toMap() const;
    // Nothing for a non-object, or for a record that isKept() refuses (texts trimmed).
    static std::optional<WorkRecord> fromMap(const OrderedJson &value);
};

size_t qHash(const WorkRecord &record, size_t seed = 0) noexcept;

// The optional resume of a profile. Texts are free form and stored as typed (dates are not
// parsed); works are in the user's order. A default-constructed value is the empty resume.
struct ProfileResume
{
    QString bio;
    QString birthDate;
    QString political;
    QString education;
    QString joinDate;
    QString phone;
    QString email;
    QList<WorkRecord> works;

    bool operator==(const ProfileResume &) const = default;

    // True when every text is blank after trimming and there are no works.
    bool isEmpty() const;

    OrderedJson toMap() const;
    QString encode() const;
    // The empty resume for a non-object; unusable work records are dropped.
    static ProfileResume fromMap(const OrderedJson &value);
    // Nothing for blank or unparsable text; the empty resume for JSON that is not an object.
    static std::optional<ProfileResume> decode(const QString &text);
};

size_t qHash(const ProfileResume &resume, size_t seed = 0) noexcept;

// The synchronised profile document. Deliberately without equality: profiles are compared
// by their updatedAt, never field by field.
struct UserProfileKv
{
    QString name;
    QString org;
    QString role;
    // Last change on the producing device, in epoch milliseconds.
    qint64 updatedAt = 0;
    // Base64 JPEG, or empty.
    QString avatar;
    std::optional<ProfileResume> resume;

    // Keys "name", "org", "role", "avatar", "resume" (only when there is one), "updatedAt".
    OrderedJson toJson() const;
    QString encode() const;
    // Nothing for unparsable text, a non-object, or a document without a numeric "updatedAt".
    static std::optional<UserProfileKv> decode(const QString &text);
};

// The sort key of a work record's start text: year × 100 + month, found anywhere in the text
// ("入职 2020/3" gives 202003, "2019" gives 201901); 0 when it holds no four-digit year.
int yearMonthSortKey(const QString &text);

// The records newest first by their start text; equal keys keep their input order.
QList<WorkRecord> sortWorksDesc(const QList<WorkRecord> &works);
