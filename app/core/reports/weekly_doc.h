#pragma once

#include "core/reports/gov_block.h"
#include "core/reports/weekly_material.h"
#include "core/reports/weekly_template.h"

// Assembles the weekly report document from the week's material, following the template:
// the title "工作梳理汇总", the date line, then per section its heading and its paragraphs.
// An empty section gets a placeholder paragraph ("（本期无相关记录）", "（本期无分科任务）",
// "（待补充）"). Pure.
GovDocument buildWeeklyDoc(const WeeklyMaterial &material, const WeeklyTemplate &weeklyTemplate);
