import QtQuick
import Ledra

// Every design-system component on one page, for the gallery screenshots and checks.
Item {
    id: gallery

    property int taps: 0
    property int undoCount: 0
    // A picture for the avatar (Base64), set by the test.
    property string photo

    Component { id: radialMenu; RadialActionMenu {} }
    Component { id: picker; CalendarCardPicker {} }

    // The radial menu of `session` over the gallery, its disc frosting the page beneath.
    function showRadialMenu(session: RadialMenuSession): Item {
        return radialMenu.createObject(gallery, { session: session, width: gallery.width, height: gallery.height,
                                                  backdrop: galleryPage });
    }

    // The calendar card picker over the gallery, opened on `initial` with its time on.
    function showPicker(now: date, initial: date): Item {
        const shown = picker.createObject(gallery);
        shown.model.now = now;
        shown.show(initial, true, 0);
        return shown;
    }

    // The spinners held still on a plain card of the theme, the white one on the accent.
    function showSpinners(): Item {
        return spinners.createObject(gallery);
    }
    Component {
        id: spinners
        Rectangle {
            objectName: "gallerySpinners"
            width: 160
            height: 80
            color: Theme.withOpacity(Theme.palette.glass3Fill, 1)
            ReportSpinner {
                objectName: "galleryReportSpinner"
                x: 20; y: 20
                size: 40
                running: false
            }
            Rectangle {
                x: 80; y: 0
                width: 80; height: 80
                color: Theme.palette.primary
                ShareSpinner {
                    objectName: "galleryWhiteSpinner"
                    x: 20; y: 20
                    size: 40
                    tone: "white"
                    running: false
                }
            }
        }
    }

    function showUndoToast() {
        AppToast.show("已删除 1 项任务", {
            actionLabel: "撤销",
            icon: "delete_outline",
            onAction: function() { gallery.undoCount += 1; }
        });
    }

    AppPageBackground {
        id: galleryPage
        objectName: "galleryPage"
        anchors.fill: parent
        safeArea: true

        Flow {
            anchors.fill: parent
            anchors.margins: 16
            spacing: 14

            GlassContainer {
                objectName: "glassG1"
                level: GlassLevel.G1
                radius: 26
                padding: 16
                topSheen: true
                width: 340

                Column {
                    spacing: 6
                    Row {
                        spacing: 10
                        BrandMark { objectName: "brandMarkS30"; size: BrandMarkSize.S30 }
                        BrandMark { objectName: "brandMarkS36"; size: BrandMarkSize.S36 }
                        BrandMark { objectName: "brandMarkS72"; size: BrandMarkSize.S72 }
                    }
                    Text {
                        text: "g1 页头 · 今日待办 12 项"
                        color: Theme.textTheme.titleLarge.color
                        font: Theme.textFont(Theme.textTheme.titleLarge.size, Theme.textTheme.titleLarge.weight)
                    }
                }
            }

            GlassContainer {
                objectName: "glassG2"
                level: GlassLevel.G2
                radius: 15
                padding: 14
                topSheen: true
                tappable: true
                width: 340
                onTapped: gallery.taps += 1

                Column {
                    spacing: 4
                    Repeater {
                        model: ["headlineLarge", "headlineMedium", "titleLarge", "titleMedium", "bodyLarge",
                                "bodyMedium", "bodySmall", "labelLarge", "labelMedium", "labelSmall"]
                        Text {
                            required property string modelData
                            readonly property textStyle textLook: Theme.textTheme[modelData]
                            text: modelData + " 周报 0718"
                            color: textLook.color
                            font: Theme.textFont(textLook.size, textLook.weight)
                            lineHeightMode: Text.FixedHeight
                            lineHeight: textLook.linePixels
                        }
                    }
                }
            }

            GlassContainer {
                objectName: "glassG3"
                level: GlassLevel.G3
                radius: 24
                padding: 14
                width: 340

                Column {
                    spacing: 8
                    Text {
                        text: "g3 对话框 · 分类"
                        color: Theme.palette.ink
                        font: Theme.textFont(14.5, 700)
                    }
                    Flow {
                        width: 312
                        spacing: 6
                        Repeater {
                            model: ["会议", "公文", "外出", "用章", "物资", "日程", "任务", "其他"]
                            Rectangle {
                                required property string modelData
                                readonly property categoryStyle look: Theme.category(modelData)
                                width: chip.implicitWidth + 16
                                height: 26
                                radius: 13
                                color: Theme.withOpacity(look.color, 0.12)
                                Row {
                                    id: chip
                                    anchors.centerIn: parent
                                    spacing: 4
                                    AppIcon { name: parent.parent.look.icon; size: 14; color: parent.parent.look.color }
                                    Text { text: parent.parent.modelData; color: parent.parent.look.color; font: Theme.textFont(11.5, 600) }
                                }
                            }
                        }
                    }
                    Flow {
                        width: 312
                        spacing: 6
                        Repeater {
                            model: ["semSuccess", "semDanger", "semWarning", "semNeutral", "semDangerSoft", "semWarningSoft", "semMuted"]
                            Rectangle {
                                required property string modelData
                                readonly property semStyle pair: Theme.palette[modelData]
                                width: semText.implicitWidth + 12
                                height: 22
                                radius: 6
                                color: pair.bg
                                Text { id: semText; anchors.centerIn: parent; text: parent.modelData; color: parent.pair.fg; font: Theme.textFont(10.5, 600) }
                            }
                        }
                    }
                    Flow {
                        width: 312
                        spacing: 6
                        Repeater {
                            model: ["pdf", "docx", "xlsx", "pptx", "png", "m4a", "zip"]
                            Rectangle {
                                required property string modelData
                                width: 38
                                height: 22
                                radius: 6
                                color: Theme.fileTypeColor(modelData)
                                Text { anchors.centerIn: parent; text: parent.modelData; color: Theme.colorScheme.onPrimary; font: Theme.textFont(10, 700) }
                            }
                        }
                        Repeater {
                            model: [FmDueTone.Overdue, FmDueTone.Soon, FmDueTone.Done, FmDueTone.Ignored]
                            Rectangle {
                                required property int modelData
                                readonly property semStyle tone: Theme.dueTones[modelData]
                                width: 22
                                height: 22
                                radius: 11
                                color: tone.bg
                                border.color: tone.fg
                            }
                        }
                    }
                }
            }

            GlassContainer {
                objectName: "glassG2Blurred"
                level: GlassLevel.G2
                blur: true
                radius: 15
                padding: 12
                width: 165
                Text { text: "g2 模糊"; color: Theme.palette.inkSecondary; font: Theme.textFont(13, 500) }
            }

            GlassContainer {
                objectName: "glassG1Flat"
                level: GlassLevel.G1
                blur: false
                radius: 15
                padding: 12
                width: 161
                Text { text: "g1 不模糊"; color: Theme.palette.inkSecondary; font: Theme.textFont(13, 500) }
            }

            GlassContainer {
                objectName: "paletteCard"
                level: GlassLevel.G2
                radius: 15
                padding: 12
                width: 340

                Flow {
                    width: 316
                    spacing: 4
                    Repeater {
                        model: ["primary", "success", "danger", "warning", "muted", "ink", "inkSecondary", "inkTertiary",
                                "seal", "sealDeep", "haloPrimary", "haloWarm", "faintFill", "connectorLine", "hairline",
                                "controlFill", "accentGradientStart", "accentGradientEnd"]
                        Rectangle {
                            required property string modelData
                            width: 24
                            height: 24
                            radius: 6
                            color: Theme.palette[modelData]
                            border.color: Theme.palette.hairline
                        }
                    }
                    Rectangle {
                        width: 60
                        height: 24
                        radius: 12
                        color: Theme.todoPageTint
                        border.color: Theme.palette.hairline
                    }
                }
            }

            // Counts in a column, right-aligned: the figure font's digits line up.
            GlassContainer {
                objectName: "figureCard"
                level: GlassLevel.G2
                radius: 15
                padding: 12
                width: 165

                Column {
                    id: numbers
                    objectName: "figureColumn"
                    spacing: 3
                    Text {
                        text: "等宽数字"
                        color: Theme.palette.inkTertiary
                        font: Theme.textFont(10.5, 600)
                    }
                    Repeater {
                        model: ["1111 条", "8808 条", "2024-05-15", "19:05", "今日待办 12 件", "超期 7", "已选 10"]
                        Text {
                            required property string modelData
                            required property int index
                            objectName: "figureColumn-" + index
                            anchors.right: parent.right
                            text: modelData
                            color: Theme.palette.ink
                            font: Theme.figureFont(15, 600)
                        }
                    }
                }
            }

            AppPageBackgroundScope {
                objectName: "backgroundScope"
                width: 340
                height: 60

                AppPageBackground {
                    objectName: "scopedBackground"
                    anchors.fill: parent
                    safeArea: true
                    Text {
                        anchors.centerIn: parent
                        text: "外壳已画背景"
                        color: Theme.palette.inkTertiary
                        font: Theme.textFont(11.5, 500)
                    }
                }
            }

            GlassContainer {
                objectName: "pageFrameParts"
                level: GlassLevel.G1
                radius: 20
                padding: 12
                width: 340

                Column {
                    width: 316
                    spacing: 8
                    CompactTopBar {
                        objectName: "galleryTopBar"
                        width: parent.width
                        title: "任务清单 · 本周重点推进事项一览"
                        subtitle: "进行中 12 · 超期 2 · 今天 3"
                        hasBack: true
                        showSearch: true
                        showPlus: true
                        hasClose: true
                    }
                    SectionHeader {
                        objectName: "gallerySectionHeader"
                        width: parent.width
                        title: "时间线"
                        subtitle: "按办理时限分组"
                        legend: [{ color: Theme.palette.danger, label: "超期" }, { color: Theme.palette.warning, label: "今天" },
                                 { color: Theme.palette.primary, label: "后续" }, { color: Theme.palette.success, label: "办结" }]
                    }
                    SegmentedChips {
                        objectName: "galleryChips"
                        width: parent.width
                        items: [{ label: "全部", count: 18 }, { label: "会议", count: 4 }, { label: "公文", count: 7 }, { label: "外出", count: 2 }]
                        selectedIndex: 1
                    }
                    Row {
                        spacing: 12
                        AvatarBubble { objectName: "galleryAvatar"; name: "王小明"; size: 44; online: true }
                        AvatarBubble { name: ""; size: 34 }
                        AvatarBubble { objectName: "galleryAvatarPhoto"; name: "王小明"; avatar: gallery.photo; size: 54 }
                        AvatarBubble { objectName: "galleryAvatarCombined"; name: "E\u0301lise"; size: 44 }
                    }
                }
            }
        }
    }

    AppToastHost {
        anchors.fill: parent
    }
}
