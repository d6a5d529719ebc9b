import QtQuick
import Ledra

// The editor's tool bar ("重选", "加段落", "AI 润色", "导出 Word") and its style hint.
Column {
    id: root

    signal backRequested()
    signal addRequested()
    signal polishRequested()
    signal exportRequested()

    spacing: 8
    bottomPadding: 4

    Flow {
        width: parent.width
        spacing: 8
        WeeklyPillButton { objectName: "weekly-back-btn"; label: "重选"; icon: "arrow_back"; fontSize: 12.5; onTapped: root.backRequested() }
        WeeklyPillButton { objectName: "weekly-add-btn"; label: "加段落"; icon: "post_add"; fontSize: 12.5; onTapped: root.addRequested() }
        WeeklyPillButton { objectName: "weekly-polish-btn"; label: "AI 润色"; icon: "auto_fix_high"; fontSize: 12.5; onTapped: root.polishRequested() }
        WeeklyPillButton { objectName: "weekly-export-btn"; label: "导出 Word"; icon: "description"; primary: true; fontSize: 12.5; onTapped: root.exportRequested() }
    }
    Text {
        width: parent.width
        text: "公文风格 · 仿宋 16pt / 首行缩进 2em / 行距 28pt · 导出按 GB/T 9704 排版"
        color: Theme.palette.inkTertiary
        font: Theme.textFont(10.5, 500)
        wrapMode: Text.Wrap
    }
}
