import QtQuick
import Ledra

// The editor's tool bar ("重选", "加段落", "AI 润色", "导出 Word") and its style hint.
Column {
    id: root

    signal backRequested()
    signal addRequested()
    signal polishRequested()
    signal exportRequested()

    // Narrow windows keep the four buttons on one line.
    readonly property bool compact: width < 440
    readonly property real buttonPadding: compact ? 9 : 13
    readonly property real buttonFont: compact ? 12 : 12.5

    spacing: 8
    bottomPadding: 4

    Flow {
        width: parent.width
        spacing: root.compact ? 6 : 8
        WeeklyPillButton { objectName: "weekly-back-btn"; label: "重选"; icon: "arrow_back"; sidePadding: root.buttonPadding; fontSize: root.buttonFont; onTapped: root.backRequested() }
        WeeklyPillButton { objectName: "weekly-add-btn"; label: "加段落"; icon: "post_add"; sidePadding: root.buttonPadding; fontSize: root.buttonFont; onTapped: root.addRequested() }
        WeeklyPillButton { objectName: "weekly-polish-btn"; label: "AI 润色"; icon: "auto_fix_high"; sidePadding: root.buttonPadding; fontSize: root.buttonFont; onTapped: root.polishRequested() }
        WeeklyPillButton { objectName: "weekly-export-btn"; label: "导出 Word"; icon: "description"; primary: true; sidePadding: root.buttonPadding; fontSize: root.buttonFont; onTapped: root.exportRequested() }
    }
    Text {
        width: parent.width
        text: "公文风格 · 仿宋 16pt / 首行缩进 2em / 行距 28pt · 导出按 GB/T 9704 排版"
        color: Theme.palette.inkTertiary
        font: Theme.textFont(10.5, 500)
        wrapMode: Text.Wrap
    }
}
