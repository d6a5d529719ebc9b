import QtQuick
import Ledra

// The event card sheet of one task: the card's preview (scaled to the room there is; the
// saved picture keeps the card's own layout, 1080 pixels wide), "保存到相册" through the save
// dialog and "分享给微信好友" through the system share sheet.
ShareDialogFrame {
    id: root
    objectName: "event-share-layer"

    property real taskId: 0

    readonly property real previewWidth: Math.min(root.height * 0.27, root.width - 60, 360)

    cardWidth: Math.max(previewWidth + 32, 340)

    // Starts once the sheet's body is made: its providers, its first layout and the photos'
    // decodes (whose scaling shares Qt's painting threads) never compete with the frames that
    // make and first draw the body.
    EventShareSheetState {
        id: cardState
        taskId: root.ready ? root.taskId : 0
        services: TaskShareScreens.services
        onToastRequested: (message, icon) => {
            if (!root.isClosed)
                AppToast.show(message, { icon: icon });
        }
    }

    // The body is made by the frame's loader in this file's context, where the sheet's ids
    // resolve; Qt 6.4's linter cannot follow ids into a component held by a property.
    // qmllint disable unqualified
    body: Column {
        objectName: "event-share-sheet"
        spacing: 12

        ShareTitleRow {
            width: parent.width
            title: "分享事件卡"
            closeKey: "event-share-close"
            onCloseTapped: root.close()
        }

        Flickable {
            id: previewArea
            width: parent.width
            height: Math.min(cardView.height, root.height * 0.52)
            contentHeight: cardView.height
            clip: true
            boundsBehavior: Flickable.StopAtBounds

            Rectangle {
                id: cardClip
                x: (previewArea.width - width) / 2
                width: root.previewWidth
                height: cardView.height
                radius: 12
                color: "transparent"
                border.width: 1
                border.color: Theme.palette.hairline
                EventShareCardView {
                    id: cardView
                    objectName: "event-card-capture"
                    width: parent.width
                    height: cardState.cardHeight * width / 360
                    sheet: cardState
                    radius: 12
                }
            }
        }

        Row {
            width: parent.width
            spacing: 10
            ShareCapsuleButton {
                objectName: "event-share-save"
                width: (parent.width - 10) / 3
                label: "保存到相册"
                busy: cardState.busy
                onTapped: cardState.save()
            }
            ShareCapsuleButton {
                objectName: "event-share-wechat"
                width: (parent.width - 10) * 2 / 3
                filled: true
                label: "分享给微信好友"
                busy: cardState.busy
                onTapped: cardState.share()
            }
        }
    }
    // qmllint enable unqualified
}
