#pragma once

#include "core/rules/doc_templates.h"
#include "core/reports/gov_block.h"

#include <QByteArray>
#include <QString>

// The two Word documents the workbench exports, in the layout of Chinese official documents
// on A4: the weekly report and a filled document template.

// The weekly report: the centred title and subtitle, then each heading and paragraph of the
// blocks (title and date-line blocks are skipped: the two first paragraphs stand for them).
// Body paragraphs lose their leading ideographic spaces and are indented by the paragraph.
QByteArray buildWeeklyDocxBytes(const GovDocument &blocks, const QString &title, const QString &subtitle);

// A filled template, line by line: whole-line placeholders 标题, 编号, 单位, 日期, 签到表 and the
// multi-line 内容, 要点, 议程, 参会单位 get their own layout; every other line is filled and
// written as a heading or a body paragraph; blank results are left out. A template of the
// category "红头文件" is a red-head document: red title and a red rule under its head.
QByteArray buildTemplateDocxBytes(const QString &body, const QString &category, const QString &name,
                                  const DocPlaceholderValues &values);
