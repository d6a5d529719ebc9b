#pragma once

#include <QDate>
#include <QString>

#include <optional>
#include <vector>

// One lunar month of the month table: the Gregorian day on which it begins, its name, its
// length and the sexagenary name of the lunar year it belongs to.
struct LunarMonthRow
{
    int gYear;
    int gMonth;
    int gDay;
    QString monthName;
    int days;
    QString yearName;

    QDate firstDay() const { return QDate(gYear, gMonth, gDay); }
};

// One solar term: the day key of the day it falls on and its name.
struct SolarTermEntry
{
    QString dayKey;
    QString name;
};

// The lunar date of one Gregorian day, with the solar term that falls on it.
struct LunarDayInfo
{
    int day = 0;  // day of the lunar month, 1..30
    QString monthName;
    QString yearName;
    std::optional<QString> term;

    // "丙午年正月初一"
    QString full() const;
    // The short text of a calendar cell: the month name on the month's first day, else the
    // solar term, else the day's name.
    QString cellText() const;

    bool operator==(const LunarDayInfo &) const = default;
};

// The next solar term after a day and how many days away it is (at least 1).
struct NextSolarTerm
{
    int days = 0;
    QString name;

    bool operator==(const NextSolarTerm &) const = default;
};

// The fixed tables: 27 consecutive lunar months from 2025-12-20 through 2028-02-24, and the
// 24 solar terms of each of 2026 and 2027 in date order.
const std::vector<LunarMonthRow> &lunarMonthTable();
const std::vector<SolarTermEntry> &solarTermTable();

// The lunar date of the day, or nothing outside the month table.
std::optional<LunarDayInfo> lunarOf(const QDate &day);
// The lunar date of the first day of a Gregorian month (for month titles).
std::optional<LunarDayInfo> lunarMonthStartOf(int year, int month);
// The Chinese name of a lunar day number: 初一..初十, 十一..十九, 二十, 廿一..廿九, 三十;
// decimal digits outside 1..30.
QString lunarDayCn(int day);
// The nearest solar term strictly after the day, or nothing when the table has none later.
std::optional<NextSolarTerm> nextTermOf(const QDate &day);
