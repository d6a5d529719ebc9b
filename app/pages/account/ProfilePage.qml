import QtQuick
import Ledra

// The "我的" tab: the account card, three status pills, the data services, the recycle bin
// and the settings. Every entry pushes its route; the list ends 84 pixels above the bottom so
// that it scrolls clear of the floating tab bar.
AppPageBackground {
    id: root
    objectName: "profilePage"

    component StatusPill: GlassContainer {
        id: pill
        property color dot
        property string label
        property string value
        level: GlassLevel.G2
        radius: 14
        height: 58
        Column {
            x: 12
            anchors.verticalCenter: parent.verticalCenter
            spacing: 4
            Row {
                spacing: 6
                Rectangle { anchors.verticalCenter: parent.verticalCenter; width: 7; height: 7; radius: 3.5; color: pill.dot }
                Text { textFormat: Text.PlainText; text: pill.label; color: Theme.palette.inkTertiary; font: Theme.textFont(10.5, 500) }
            }
            Text { textFormat: Text.PlainText; text: pill.value; color: Theme.palette.ink; font: Theme.textFont(14, 800) }
        }
    }

    Flickable {
        id: scroller
        anchors.fill: parent
        contentHeight: column.height + 16 + 84
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        Column {
            id: column
            width: Math.min(scroller.width - 28, 640)
            x: (scroller.width - width) / 2
            y: 16
            spacing: 14

            ProfileUserCard {
                objectName: "profile-user-card"
                width: parent.width
                height: 80
                onSettingsTapped: Providers.navigator.push("/settings")
            }

            Row {
                objectName: "profile-status-pills"
                width: parent.width
                spacing: 10
                // Fixed texts: they describe the workbench, not the current state. The local
                // database is a plain file, so the first pill says where data lives.
                StatusPill { width: (parent.width - 20) / 3; dot: Theme.palette.success; label: "本地库"; value: "本机存储" }
                StatusPill { width: (parent.width - 20) / 3; dot: Theme.palette.primary; label: "多端同步"; value: "已就绪" }
                StatusPill { width: (parent.width - 20) / 3; dot: Theme.palette.warning; label: "数据权限"; value: "本单位" }
            }

            SectionHeader {
                width: parent.width
                title: "数据服务"
            }

            GlassContainer {
                width: parent.width
                height: services.height
                level: GlassLevel.G2
                radius: 16
                Column {
                    id: services
                    width: parent.width
                    SettingRow {
                        width: parent.width; icon: "bar_chart"; tint: Theme.palette.primary
                        title: "数据统计"; value: "月/年窗口 · 图表"
                        onTapped: Providers.navigator.push("/stats")
                    }
                    SettingRow {
                        width: parent.width; icon: "article"; tint: Theme.palette.success
                        title: "周报生成"; value: "素材汇集 · 导出 Word"
                        onTapped: Providers.navigator.push("/weekly")
                    }
                    SettingRow {
                        objectName: "profile-cabinet-entry"
                        width: parent.width; icon: "folder"; tint: Theme.palette.warning
                        title: "文件柜"; value: "入库文件 · 检索"
                        onTapped: Providers.navigator.push("/cabinet")
                    }
                    SettingRow {
                        objectName: "profile-knowledge-entry"
                        width: parent.width; icon: "menu_book"; tint: Theme.palette.seal
                        title: "知识库"; value: "办公知识 · 检索"; last: true
                        onTapped: Providers.navigator.push("/knowledge")
                    }
                }
            }

            BackupSection {
                width: parent.width
            }

            GlassContainer {
                width: parent.width
                height: more.height
                level: GlassLevel.G2
                radius: 16
                Column {
                    id: more
                    width: parent.width
                    SettingRow {
                        objectName: "profile-recycle-bin-entry"
                        width: parent.width; icon: "auto_delete"; tint: Theme.palette.danger
                        title: "回收站"; value: "删除 30 天内可恢复"
                        onTapped: Providers.navigator.push("/recycle-bin")
                    }
                    SettingRow {
                        width: parent.width; icon: "settings"; tint: Theme.palette.muted
                        title: "设置"; value: "账号 · 同步 · 通用 · 版本"; last: true
                        onTapped: Providers.navigator.push("/settings")
                    }
                }
            }
        }
    }
}
