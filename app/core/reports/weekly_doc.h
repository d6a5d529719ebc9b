#pragma once

#include "core/reports/gov_block.h"
#include "core/reports/weekly_material.h"
#include "core/reports/weekly_template.h"

// Assembles the weekly report document from the week's material, following the template:
// the title "工作梳理汇总", the date line, then per section its heading and its paragraphs.
// An empty section gets a placeholder paragraph ("（本期无相关记录）", "（本期无分科任务）",
// "（待补充）"). Each entry is listed once: the section of every category ("tasks_verbose")
// leaves out the categories that a module section of the same template lists (会议, 公文, 外出,
// 用章, 物资). Pure.
GovDocument buildWeeklyDoc(const WeeklyMaterial &material, const WeeklyTemplate &weeklyTemplate);
